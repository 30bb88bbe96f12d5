#pragma once

#include "actions/windowroles.h"
#include "common/lazywindow.h"
#include "config/systemconfigdialog.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPixmap>

#include <functional>

namespace qv {
class ConfigStore;
struct AppState;
struct CommSettings;
namespace matrix {
class OutputMaps;
struct MatrixSettings;
}  // namespace matrix
}  // namespace qv

namespace qv::ui {

class AboutDialog;
class CommSettingsDialog;
class ConsoleWindow;
class FileDialogs;
class ImageAdjustWindow;
class RenameDialog;
class SubtitleWindow;
struct ShellContext;

struct SecondaryWindowsDeps {
    AppState& state;
    ConfigStore& config;
    FileDialogs& files;
    CommSettings& comm;
    std::function<QStringList()> listPorts;  // "刷新端口"'s scan
    matrix::MatrixSettings& matrixSettings;
    matrix::OutputMaps& maps;
    ShellContext& context;
    QString programFolder;
    QString executablePath;
    QWidget* parent = nullptr;  // the main window
};

// The windows the main window opens that are not shown at start. Each is
// made the first time it is asked for and kept from then on; until then this
// keeps what the start-up load would have put into it, so that it opens as
// if it had been made at start.
class SecondaryWindows : public QObject {
    Q_OBJECT
public:
    explicit SecondaryWindows(SecondaryWindowsDeps deps);
    ~SecondaryWindows() override;

    CommSettingsDialog& commSettings();
    SystemConfigDialog& systemConfig();
    ConsoleWindow& console();
    AboutDialog& about();
    RenameDialog& channelNames();
    SubtitleWindow& subtitles();
    ImageAdjustWindow& imageAdjust();
    ImageAdjustWindow* imageAdjustIfMade() const { return imageAdjust_.ifBuilt(); }

    // Shows a window on top, with the focus.
    static void open(QWidget& window);

    // The start-up load's values for the communication settings, the about
    // box and the system configuration.
    void showCommSettings();
    void setAboutLines(const QString& user, const QString& title);
    void setWallName(const QString& name);
    QString wallName() const;
    void setRowsAndColumns(int rows, int columns);
    void setPreview(const QPixmap& picture);
    void setModelIndex(int index);
    void setTemporaryFieldVisible(bool visible);
    void showMatrixSettings();  // the shared matrix settings into the window's controls
    void showManualFlags();     // the maps' manual flags into its check boxes

    // "确定" of the system configuration; a window never opened writes the
    // keys from what the start-up load gave it (no picture was chosen).

    // A block the serial ports received: the console shows it, also when it
    // is opened later.
    void addReceivedBlock(const QByteArray& block);

Q_SIGNALS:
    void portsAccepted();
    void userInterfaceSaved(const qv::ui::UserInterfaceValues& values);
    void consoleBytes(const QByteArray& bytes);
    void channelRenamed(const QString& name);

private:
    // What the "用户界面" tab and the model selector hold until the window is made.
    struct SystemTab {
        QString name;
        int rows = 9, columns = 9;  // as its lists give them back: 0 for no entry
        QPixmap preview;
        int modelIndex = -1;
        bool temporaryField = false;
    };

    SecondaryWindowsDeps d_;
    SystemTab systemTab_;
    QList<QByteArray> receivedBeforeConsole_;
    QString aboutUser_, aboutTitle_;

    LazyWindow<CommSettingsDialog> comm_;
    LazyWindow<SystemConfigDialog> system_;
    LazyWindow<ConsoleWindow> console_;
    LazyWindow<AboutDialog> about_;
    LazyWindow<RenameDialog> channelNames_;
    LazyWindow<SubtitleWindow> subtitles_;
    LazyWindow<ImageAdjustWindow> imageAdjust_;
};

}  // namespace qv::ui
