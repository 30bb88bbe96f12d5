#pragma once

#include "link/frames.h"
#include "plan/sequencer.h"
#include "wall/loopthrough.h"
#include "wall/signalcodes.h"
#include "wall/unitmodels.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qv {
class ConfigStore;
class LinkController;
class Plan;
struct LinkSettings;
struct AppState;
struct CommSettings;
namespace matrix {
class OutputMaps;
struct MatrixSettings;
}
}  // namespace qv

namespace qv::ui {

class AboutDialog;
class RenameDialog;
class FileDialogs;
class OperatorRights;
class SubtitleWindow;
class PageHost;
class SecondaryWindows;
class PlanProgress;
class RightsPolicy;
class StatusClock;
struct ShellContext;
class CommSettingsDialog;
class ConsoleWindow;
class ImageAdjustWindow;
class Notifier;
class SystemConfigDialog;
class WallGridWidget;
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
    FileDialogs& files;
    QString programFolder;   // where cfg.ini and the folder "picture" live
    QString executablePath;
    std::function<QStringList()> listPorts;  // the system's serial ports, scanned again
};

// TForm1: the wall grid, the source panel, the pages of unit settings, the
// command log and the status bar.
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
    OperatorRights& rights() const { return *rights_; }

    WallGridWidget* grid() const { return grid_; }
    // Appends a line to the command log.
    void addLogLine(const QString& line);
    // Enables, disables, shows and hides by the link state and the rights.
    void updateControls();
    RightsPolicy& policy() const { return *policy_; }
    PageHost& pages() const { return *pageHost_; }
    // What pages and secondary windows are handed.
    ShellContext& context() const { return *context_; }
    // Plays a plan after whatever is already queued.
    PlanId play(const Plan& plan);
    // A unit command to the selection, with the shared addressing flags.
    void sendToSelection(int command, int value);
    // The execute of "执行" for a caller other than its button (the remote
    // control): selects the block, picks the signal type (matched without
    // case) and the channel's entry (from 1) as the operator would, then runs
    // as the button does. None when the signal-type box has no such entry.
    std::optional<PlanId> executeFor(const Selection& selection, const QString& signalType, int channel);
    // The stop of the progress display: what plays and what waits.
    void stopActions();
    // "图像调整": the image adjustment window, made when first opened.
    void openImageAdjust();
    ImageAdjustWindow* imageAdjustWindow() const;

    // "退出": nothing is written, nothing is sent.
    void exitAtOnce();
    bool closingDone() const { return closingDone_; }
    // From the close request on: nothing new may be queued before the closing sequence.
    bool isClosing() const { return closing_ || closingDone_ || exiting_; }

Q_SIGNALS:
    void closingFinished();
    // "退出": the program ends at once (the executable connects this to its quit).
    void exitRequested();
    // The language toggle stored a new interface language.
    void languageChanged(int language);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout, one function per area (mainwindow_layout.cpp).
    void buildMenus();
    void buildRightPanel();
    void buildPages();
    void buildBottom();
    void buildPopup();
    void fillToolbarChannels();
    void buildStatusBar();

    // Models and source switching (mainwindow_sources.cpp).
    void modelStartup();
    void modelChanged();
    void signalTypeChanged();
    void refreshMatrixModelDisplay(bool withSdi);
    void normalSignalChanged(int position);
    void mainChannelChanged(int position);
    void normalChannelChanged(int position);
    void loopSignalChanged();
    PlanId execute(wall::ExecuteOrigin origin, const QString& toolbarCaption = QString());
    void pickLoopThroughNode();
    void executeLoopThrough();
    void renameChannel(const QString& name);
    void unitDisplay();
    void saveSystemConfiguration();

    // Show steps.
    void everyShowSteps();
    void firstShowSteps();
    void laterShowSteps();

    void applyLanguage();
    void openLink();
    void closeLink();
    // What plays and waits, and the timed functions, stop with the link.
    void stopSending(bool lost);
    void linkOpenChanged(bool open);
    void showCommSettings();
    void toggleDipHints();
    void openSubtitles();
    void userInterfaceSaved(const UserInterfaceValues& values);
    void matrixLinkageClicked();
    void fillChannelBoxes();
    void loadChannelNames();
    void sendPowerOnWhenReady();
    void finishClosing();
    void switchOffAndFinish();
    // Runs `then` once the plan has ended (at once when it is not pending).
    void afterPlan(PlanId id, std::function<void()> then);
    QPixmap loadLogo(const QString& pictureName) const;
    LinkSettings linkSettings() const;
    QString systemDialogName() const;


    AppState& state_;
    ConfigStore& config_;
    CommSettings& comm_;
    matrix::OutputMaps& maps_;
    matrix::MatrixSettings& matrixSettings_;
    Notifier& notifier_;
    Sequencer& sequencer_;
    LinkController& link_;
    QString programFolder_;
    QString executablePath_;


    wall::ModelViews models_;
    wall::SignalCodes codes_{std::nullopt};
    wall::ChosenUnit chosen_;
    QString startupModelText_;
    bool closingDone_ = false;
    bool closing_ = false;
    bool exiting_ = false;
    bool powerOnPending_ = false;

    // Menus.
    QMenu* fileMenu_ = nullptr;
    QMenu* settingMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* adminAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* commAction_ = nullptr;
    QAction* systemAction_ = nullptr;
    QAction* imageAction_ = nullptr;
    QAction* subtitleAction_ = nullptr;
    QAction* languageAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* consoleAction_ = nullptr;
    QAction* dipAction_ = nullptr;

    // Wall area.
    QWidget* panel1_ = nullptr;
    WallGridWidget* grid_ = nullptr;
    QLabel* wallTitle_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* dipLegend_ = nullptr;

    // Source panel.
    QWidget* panel4_ = nullptr;
    QGroupBox* matrixModelGroup_ = nullptr;
    QLabel* matrixModel_ = nullptr;
    QLabel* signalLabel_ = nullptr;
    QComboBox* signalBox_ = nullptr;
    QLabel* channelLabel_ = nullptr;
    QComboBox* channelBoxes_[4] = {};
    QLabel* quadLabels_[4] = {};
    QCheckBox* linkage_ = nullptr;
    QPushButton* execute_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* imageButton_ = nullptr;
    QPushButton* powerOn_ = nullptr;
    QPushButton* powerOff_ = nullptr;
    QPushButton* localSave_ = nullptr;
    QPushButton* unitDisplay_ = nullptr;
    QPushButton* freeze_ = nullptr;
    QPushButton* subtitleButton_ = nullptr;
    QPushButton* subtitleSync_ = nullptr;
    QTabWidget* loopPages_ = nullptr;
    QWidget* normalPage_ = nullptr;
    QWidget* loopPage_ = nullptr;
    QComboBox* normalSignal_ = nullptr;
    QComboBox* normalChannel_ = nullptr;
    QLabel* normalChannelLabel_ = nullptr;
    QPushButton* normalExecute_ = nullptr;
    QLabel* loopNode_ = nullptr;
    QPushButton* pickNode_ = nullptr;
    QComboBox* loopSignal_ = nullptr;
    QComboBox* loopChannel_ = nullptr;
    QPushButton* loopExecute_ = nullptr;

    // Toolbar popup of the grid.
    QMenu* popup_ = nullptr;
    QComboBox* popupChannel_ = nullptr;
    QAction* popupChannelAction_ = nullptr;
    QList<QAction*> popupSignals_;

    // Pages.
    QTabWidget* pages_ = nullptr;
    std::unique_ptr<PageHost> pageHost_;
    std::unique_ptr<RightsPolicy> policy_;
    std::unique_ptr<ShellContext> context_;
    std::unique_ptr<OperatorRights> rights_;
    void makeContext();
    void registerRules();
    std::optional<wall::Model> selectedModel() const;
    QWidget* makePage(const char* name);
    QWidget* page(const char* name) const;
    void setPageVisible(const char* name, bool visible);

    // Bottom and status.
    QWidget* panel3_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPushButton* clearLog_ = nullptr;
    QLabel* status_[3] = {};
    StatusClock* clock_ = nullptr;       // Timer1
    PlanProgress* progress_ = nullptr;   // a long plan under way

    // Last, so that they go before the context they were handed.
    std::unique_ptr<SecondaryWindows> windows_;
};

}  // namespace qv::ui
