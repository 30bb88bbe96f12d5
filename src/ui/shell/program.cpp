#include "shell/program.h"

#include "common/renamedialog.h"
#include "config/systemconfigdialog.h"
#include "control/remotecontrol.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "shell/aboutdialog.h"
#include "shell/mainwindow.h"
#include "web/webpanelstart.h"
#include "web/websessionslabel.h"

#include <QApplication>
#include <QStatusBar>
#include <QFileInfo>

namespace qv::ui {

Program::Program(ProgramOptions options)
    : options_(std::move(options))
    , portScan_(std::async(std::launch::async, [extra = options_.extraPorts] { return serialPortNames(extra); }))
    , config_(options_.configPath)
    , ownLink_(options_.link ? nullptr : std::make_unique<LinkController>())
    , link_(options_.link ? options_.link : ownLink_.get())
    , sequencer_(link_)
    , journal_(actions::ActionJournal::pathBeside(options_.configPath))
{
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    Notifier& notifier = options_.notifier ? *options_.notifier : boxes_;
    FileDialogs& files = options_.files ? *options_.files : dialogs_;
    const QString folder = QFileInfo(options_.configPath).absolutePath();
    // Before any window exists, so that no window has to be told of the change.
    qtTranslations_.apply(config_.get(keys::Language));

    actions_ = std::make_unique<OperatorActions>(OperatorActionsDeps{sequencer_, *link_, state_, config_, commSettings_,
                                                                     matrixSettings_, maps_, wall_, &journal_});
    // The main window first; it opens nothing else before the others exist.
    const QStringList extra = options_.extraPorts;
    main_ = std::make_unique<MainWindow>(MainWindowDeps{state_, config_, commSettings_, maps_, matrixSettings_, notifier,
                                                        sequencer_, *link_, *actions_, wall_, files, folder,
                                                        options_.executablePath,
                                                        [extra] { return serialPortNames(extra); }});
    // The communication settings window's first step, "刷新端口", taken here
    // whether the window is made now or when first opened: it finds the scan
    // that ran while the main window was built.
    commSettings_.takePortList(portScan_.get());
    QObject::connect(main_.get(), &MainWindow::languageChanged, main_.get(),
                     [this](int language) { qtTranslations_.apply(language); });
    remoteControl_ = startRemoteControl(*actions_, config_, state_, notifier, main_.get(), options_.controlListen);
    if (remoteControl_) {
        auto* label = new RemoteClientsLabel(state_);
        main_->statusBar()->addPermanentWidget(label);
        QObject::connect(remoteControl_.get(), &ControlBridge::clientCountChanged, label, &RemoteClientsLabel::setClients);
        QObject::connect(main_.get(), &MainWindow::languageChanged, label, &RemoteClientsLabel::refresh);
    }
    webPanel_ = startWebPanel(*actions_, config_, state_, notifier, main_.get(), options_.webListen);
    if (webPanel_) {
        auto* label = new WebSessionsLabel(state_);
        main_->statusBar()->addPermanentWidget(label);
        QObject::connect(webPanel_.get(), &web::WebPanel::sessionCountChanged, label, &WebSessionsLabel::setSessions);
        QObject::connect(main_.get(), &MainWindow::languageChanged, label, &WebSessionsLabel::refresh);
    }
}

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
    webPanel_.reset();
    remoteControl_.reset();
    // Windows go before the link and the sequencer they use.
    main_.reset();
    actions_.reset();
}

}  // namespace qv::ui
