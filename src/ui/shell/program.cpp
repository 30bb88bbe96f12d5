/*
 * Builds the whole program in a fixed order: a serial-port scan on a second thread, the notifier
 * and file dialogs, the Qt translations, the engine, the main window, and then the optional remote
 * control and web panel with their status-bar client counts. Each front end is handed the same
 * shared client action queue and the engine's state, config and notifier. Language changes reach
 * the translations, the count labels and the web panel's menu entry through the main window's
 * languageChanged signal. The destructor takes the parts down in the reverse order, front ends
 * first and the main window last.
 */
#include "shell/program.h"

#include "common/renamedialog.h"
#include "config/systemconfigdialog.h"
#include "control/remotecontrol.h"
#include "frontends/clientcountlabel.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "shell/aboutdialog.h"
#include "common/noticebar.h"
#include "shell/mainwindow.h"
#include "web/webpanelstart.h"
#include "web/webpanelwindow.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QFileInfo>

namespace qv::ui {

// The scan lambda copies extraPorts rather than referring to options_, so it does not depend on
// options_ while it runs on the other thread; options_ is declared before portScan_, so it is
// already set when the copy is made.
Program::Program(ProgramOptions options)
    : options_(std::move(options))
    , portScan_(std::async(std::launch::async, [extra = options_.extraPorts] { return serialPortNames(extra); }))
    , oneBox_(options_.notifier ? *options_.notifier : boxes_)
    , engine_(EngineOptions{options_.configPath, options_.link})
{
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    Notifier& notifier = oneBox_;
    FileDialogs& files = options_.files ? *options_.files : dialogs_;
    // The folder of the configuration file, handed to the main window as the program folder.
    const QString folder = QFileInfo(options_.configPath).absolutePath();
    // Before any window exists, so that no window has to be told of the change.
    qtTranslations_.apply(engine_.config().get(keys::Language));
    // The main window first; it opens nothing else before the others exist.
    const QStringList extra = options_.extraPorts;
    Engine& e = engine_;
    main_ = std::make_unique<MainWindow>(MainWindowDeps{e.state(), e.config(), e.comm(), e.maps(), e.matrixSettings(),
                                                        notifier, e.sequencer(), e.link(), e.actions(), e.wall(), e,
                                                        files, folder, options_.executablePath,
                                                        [extra] { return serialPortNames(extra); }});
    // The communication settings window's first step, "刷新端口", taken here
    // whether the window is made now or when first opened: it finds the scan
    // that ran while the main window was built.
    e.comm().takePortList(portScan_.get());
    // A notice that would have opened a second box goes to the main window's notice bar instead;
    // the check keeps a notice from being posted once main_ has been reset in the destructor.
    oneBox_.setOverflow([this](const QString& text) {
        if (main_)
            main_->notice().post(text);
    });
    QObject::connect(main_.get(), &MainWindow::languageChanged, main_.get(),
                     [this](int language) { qtTranslations_.apply(language); });
    clientActions_ = std::make_unique<frontends::ClientActions>(e.actions());
    // Makes a client count label, adds it to the right of the status bar and refreshes its texts
    // on each language change; used only for the front ends that start.
    const auto countLabel = [this, &e](const ClientCountLabel::Texts& texts) {
        auto* label = new ClientCountLabel(e.state(), texts);
        main_->statusBar()->addPermanentWidget(label);
        QObject::connect(main_.get(), &MainWindow::languageChanged, label, &ClientCountLabel::refresh);
        return label;
    };
    // A null result means the remote control is off, so no count label is made for it.
    remoteControl_ =
        startRemoteControl(*clientActions_, e.config(), e.state(), notifier, main_.get(), options_.controlListen);
    if (remoteControl_) {
        remoteControl_->setTimedCommands(&e.frontEndTimed());
        QObject::connect(remoteControl_.get(), &control::ControlBridge::clientCountChanged,
                         countLabel(ClientCountLabel::kRemoteClients), &ClientCountLabel::setCount);
    }
    // Same as above for the web panel: no label, link commands or window while it is off.
    webPanel_ = startWebPanel(*clientActions_, e.config(), e.state(), notifier, main_.get(), options_.webListen);
    if (webPanel_) {
        QObject::connect(webPanel_.get(), &web::WebPanel::sessionCountChanged,
                         countLabel(ClientCountLabel::kWebSessions), &ClientCountLabel::setCount);
        webPanel_->setLinkCommands(&e.frontEndLink());
        addWebPanelWindow(notifier);
    }
}

void Program::addWebPanelWindow(Notifier& notifier)
{
    webPanelWindow_ = std::make_unique<WebPanelWindow>(*webPanel_, engine_.state(), notifier, main_.get());
    // The menu is looked up by object name; without it the window is still made but has no menu
    // entry to open it.
    auto* settings = main_->menuBar()->findChild<QMenu*>(QStringLiteral("SETTING1"));
    if (!settings)
        return;
    QAction* entry = settings->addAction(QStringLiteral("网页面板"));
    entry->setObjectName(QStringLiteral("WebPanel1"));
    // The window is the connection's context, so the entry stops opening it once the window is
    // gone.
    QObject::connect(entry, &QAction::triggered, webPanelWindow_.get(), [w = webPanelWindow_.get()] {
        w->show();
        w->raise();
        w->activateWindow();
    });
    // Sets the entry's caption for the current language and retranslates the window; run once now
    // and again on every language change.
    const auto caption = [this, entry] {
        entry->setText(engine_.state().english() ? QStringLiteral("Web panel") : QStringLiteral("网页面板"));
        webPanelWindow_->retranslate();
    };
    caption();
    QObject::connect(main_.get(), &MainWindow::languageChanged, entry, caption);
}

// These forward to the main window, which makes each window when it is first asked for.
CommSettingsDialog& Program::commSettings() const
{
    return main_->commSettings();
}

SystemConfigDialog& Program::systemConfig() const
{
    return main_->systemConfig();
}

ConsoleWindow& Program::console() const
{
    return main_->console();
}

AboutDialog& Program::about() const
{
    return main_->about();
}

RenameDialog& Program::channelNames() const
{
    return main_->channelNames();
}

Program::~Program()
{
    // Nobody reaches the windows from outside once they start going.
    webPanelWindow_.reset();
    // The web panel and remote control go before the client actions they were handed, and after
    // the web panel window that refers to the web panel.
    webPanel_.reset();
    remoteControl_.reset();
    clientActions_.reset();
    // Windows go before the engine they show.
    main_.reset();
}

}  // namespace qv::ui
