#pragma once

#include "actions/actionjournal.h"
#include "actions/operatoractions.h"
#include "common/filedialogs.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "i18n/qttranslations.h"
#include "link/commsettings.h"
#include "link/linkcontroller.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "plan/sequencer.h"
#include "wall/wallcells.h"

#include <future>
#include <memory>
#include <optional>

namespace qv::ui {

class AboutDialog;
class CommSettingsDialog;
class ConsoleWindow;
class ControlBridge;
class MainWindow;
class RenameDialog;
class SystemConfigDialog;
}  // namespace qv::ui

namespace qv::web {
class WebPanel;
}

namespace qv::ui {

struct ProgramOptions {
    QString configPath;        // cfg.ini; its folder also holds "picture"
    QString executablePath;
    QStringList extraPorts;    // port names the system does not list
    Notifier* notifier = nullptr;    // null: message boxes
    FileDialogs* files = nullptr;    // null: the system's dialogs
    LinkController* link = nullptr;  // null: the program makes its own
    // The remote control's listen address (--control); unset: cfg.ini's, empty: off.
    std::optional<QString> controlListen;
    // The web panel's listen address (--web); unset: cfg.ini's, empty: off.
    std::optional<QString> webListen;
};

// The whole program: the shared state, the store, the link, the sequencer
// and every window, made in the documented order and alive until exit.
class Program {
public:
    explicit Program(ProgramOptions options);
    ~Program();

    MainWindow& mainWindow() const { return *main_; }
    CommSettingsDialog& commSettings() const;
    SystemConfigDialog& systemConfig() const;
    // Made when first asked for, as when first opened.
    AboutDialog& about() const;
    ConsoleWindow& console() const;
    RenameDialog& channelNames() const;
    const QtTranslations& qtTranslations() const { return qtTranslations_; }
    AppState& state() { return state_; }
    ConfigStore& config() { return config_; }
    LinkController& link() const { return *link_; }
    Sequencer& sequencer() { return sequencer_; }
    matrix::OutputMaps& maps() { return maps_; }
    matrix::MatrixSettings& matrixSettings() { return matrixSettings_; }
    OperatorActions& actions() { return *actions_; }
    wall::WallCells& wall() { return wall_; }
    actions::ActionJournal& journal() { return journal_; }
    // Null while the remote control is off.
    ControlBridge* remoteControl() const { return remoteControl_.get(); }
    // Null while the web panel is off.
    web::WebPanel* webPanel() const { return webPanel_.get(); }

private:
    ProgramOptions options_;
    // The system's serial ports, listed on a second thread while the main
    // window is built; the settings window's first "刷新端口" takes them.
    std::future<QStringList> portScan_;
    MessageBoxNotifier boxes_;
    SystemFileDialogs dialogs_;
    QtTranslations qtTranslations_;
    AppState state_;
    ConfigStore config_;
    CommSettings commSettings_;
    matrix::OutputMaps maps_;
    matrix::MatrixSettings matrixSettings_;
    std::unique_ptr<LinkController> ownLink_;
    LinkController* link_;
    Sequencer sequencer_;
    wall::WallCells wall_;
    actions::ActionJournal journal_;
    std::unique_ptr<OperatorActions> actions_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ControlBridge> remoteControl_;
    std::unique_ptr<web::WebPanel> webPanel_;
};

}  // namespace qv::ui
