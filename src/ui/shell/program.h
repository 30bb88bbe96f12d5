#pragma once

#include "common/filedialogs.h"
#include "common/notifier.h"
#include "common/oneboxatatime.h"
#include "engine.h"
#include "frontends/clientactions.h"
#include "i18n/qttranslations.h"

#include <future>
#include <memory>
#include <optional>

namespace qv::ui {

class AboutDialog;
class CommSettingsDialog;
class ConsoleWindow;
class MainWindow;
class RenameDialog;
class SystemConfigDialog;
class WebPanelWindow;
}  // namespace qv::ui

namespace qv::control {
class ControlBridge;
}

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

// The whole program: the engine and every window, made in the documented
// order and alive until exit.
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
    Engine& engine() { return engine_; }
    AppState& state() { return engine_.state(); }
    ConfigStore& config() { return engine_.config(); }
    LinkController& link() const { return engine_.link(); }
    Sequencer& sequencer() { return engine_.sequencer(); }
    matrix::OutputMaps& maps() { return engine_.maps(); }
    matrix::MatrixSettings& matrixSettings() { return engine_.matrixSettings(); }
    OperatorActions& actions() { return engine_.actions(); }
    OperatorSession& session() { return engine_.session(); }
    wall::WallCells& wall() { return engine_.wall(); }
    actions::ActionJournal& journal() { return engine_.journal(); }
    // Null while the remote control is off.
    control::ControlBridge* remoteControl() const { return remoteControl_.get(); }
    // Null while the web panel is off.
    web::WebPanel* webPanel() const { return webPanel_.get(); }
    // "网页面板" (pairing, sessions); null while the web panel is off.
    WebPanelWindow* webPanelWindow() const { return webPanelWindow_.get(); }

private:
    void addWebPanelWindow(Notifier& notifier);

    ProgramOptions options_;
    // The system's serial ports, listed on a second thread while the main
    // window is built; the settings window's first "刷新端口" takes them.
    std::future<QStringList> portScan_;
    MessageBoxNotifier boxes_;
    // Every window's boxes go through it: never one inside another.
    OneBoxAtATime oneBox_;
    SystemFileDialogs dialogs_;
    QtTranslations qtTranslations_;
    Engine engine_;
    std::unique_ptr<MainWindow> main_;
    // What the remote control's and the web panel's clients have queued, together.
    std::unique_ptr<frontends::ClientActions> clientActions_;
    std::unique_ptr<control::ControlBridge> remoteControl_;
    std::unique_ptr<web::WebPanel> webPanel_;
    std::unique_ptr<WebPanelWindow> webPanelWindow_;
};

}  // namespace qv::ui
