#pragma once

#include <QMainWindow>
#include <QPixmap>

#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class QToolButton;

namespace qv {
class ConfigStore;
class Engine;
class LinkController;
class Sequencer;
struct AppState;
struct CommSettings;
struct LinkSettings;
namespace matrix {
class OutputMaps;
struct MatrixSettings;
}  // namespace matrix
namespace wall {
class WallCells;
}
}  // namespace qv

namespace qv {
class OperatorActions;
}

namespace qv::timed {
class TimedFunctions;
}

namespace qv::ui {

class AboutDialog;
class RenameDialog;
class ClosingSequence;
class CommandLog;
class CommSettingsDialog;
class ConsoleWindow;
class EventListWindow;
class FileDialogs;
class ImageAdjustWindow;
class LinkSession;
class LinkStatePlace;
class MainMenus;
class NoticeBar;
class Notifier;
class OperatorRights;
class PageHost;
class ProgressDisplay;
class RightsPolicy;
class SecondaryWindows;
class SourcePanel;
class StatusClock;
class StatusNotePlace;
class SubtitleWindow;
class SystemConfigDialog;
class WallArea;
class WallCommandButtons;
class WallGridWidget;
class ShellCommands;
struct ShellContext;
struct UserInterfaceValues;

// What the main window is handed; it owns none of these.
struct MainWindowDeps {
    AppState& state;
    ConfigStore& config;
    CommSettings& comm;
    matrix::OutputMaps& maps;
    matrix::MatrixSettings& matrixSettings;
    Notifier& notifier;
    Sequencer& sequencer;
    LinkController& link;
    OperatorActions& actions;
    wall::WallCells& wall;
    Engine& engine;  // the session and the stored system configuration
    FileDialogs& files;
    QString programFolder;   // where cfg.ini and the folder "picture" live
    QString executablePath;
    std::function<QStringList()> listPorts;  // the system's serial ports, scanned again
};

// TForm1, a shell: it makes its parts (the wall area, the source panel and
// the unit command buttons, the link session, the pages, the command log,
// the status bar's displays, the menus), places them, wires them to each
// other and runs the show steps in their order. The parts hold the logic.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowDeps deps, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Windows made the first time they are opened (asking for one makes it).
    CommSettingsDialog& commSettings();
    AboutDialog& about();
    RenameDialog& channelNames();
    SystemConfigDialog& systemConfig();
    ConsoleWindow& console();
    SubtitleWindow& subtitles();
    // "事件列表": the journal's last lines, made when first opened.
    EventListWindow& eventList();
    EventListWindow* eventListIfMade() const { return eventList_.get(); }
    void openEventList();
    OperatorRights& rights() const { return *rights_; }
    // "图像调整": the image adjustment window, made when first opened.
    void openImageAdjust();
    ImageAdjustWindow* imageAdjustWindow() const;

    WallGridWidget* grid() const;
    RightsPolicy& policy() const { return *policy_; }
    PageHost& pages() const { return *pageHost_; }
    ShellContext& context() const { return *context_; }
    LinkSession& linkSession() const { return *linkSession_; }
    // Errors nobody at the window asked for (other front ends, the timed
    // functions, a lost link), and boxes asked for while another is open.
    NoticeBar& notice() const { return *notice_; }
    // The browses, cycles and the power schedule the pages show and edit.
    // Enables, disables, shows and hides by the link state and the rights.
    void updateControls();

    // "退出": nothing is written, nothing is sent.
    void exitAtOnce();
    bool closingDone() const;
    bool isClosing() const;

Q_SIGNALS:
    void closingFinished();
    // "退出": the program ends at once (the executable connects this to its quit).
    void exitRequested();
    // The language toggle stored a new interface language.
    void languageChanged(int language);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void makeParts();
    void placeParts();
    void connectParts();
    void everyShowSteps();
    void firstShowSteps();
    void laterShowSteps();
    void applyLanguage();
    void toggleLanguage();
    void toggleDipHints();
    void showCommSettings();
    void openSubtitles();
    void userInterfaceSaved(const UserInterfaceValues& values);
    void writeSettingsAtExit();

    MainWindowDeps d_;

    // Made here until the engine owns them; first, so that they outlive the parts that show them.
    std::unique_ptr<RightsPolicy> policy_;
    std::unique_ptr<ShellCommands> commands_;
    std::unique_ptr<ShellContext> context_;
    std::unique_ptr<MainMenus> menus_;
    WallArea* wallArea_ = nullptr;
    SourcePanel* sourcePanel_ = nullptr;
    std::unique_ptr<WallCommandButtons> wallButtons_;
    std::unique_ptr<LinkSession> linkSession_;
    QTabWidget* pageTabs_ = nullptr;
    std::unique_ptr<PageHost> pageHost_;
    CommandLog* commandLog_ = nullptr;
    LinkStatePlace* linkPlace_ = nullptr;  // status bar panel 0: the link's state, and nothing else
    StatusNotePlace* notePlace_ = nullptr;  // beside it: the notes
    NoticeBar* notice_ = nullptr;
    QLabel* rightsStatus_ = nullptr;  // panel 1
    QLabel* clockPanel_ = nullptr;    // panel 2
    QLabel* scheduleStatus_ = nullptr;  // shown while the power schedule is on
    ProgressDisplay* progress_ = nullptr;
    QToolButton* eventListButton_ = nullptr;
    StatusClock* clock_ = nullptr;    // Timer1
    std::unique_ptr<OperatorRights> rights_;
    std::unique_ptr<ClosingSequence> closing_;
    // Last, so that they go before the context they were handed.
    std::unique_ptr<SecondaryWindows> windows_;
    std::unique_ptr<EventListWindow> eventList_;
};

}  // namespace qv::ui
