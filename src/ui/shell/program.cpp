#include "shell/program.h"

#include "config/systemconfigdialog.h"
#include "control/remotecontrol.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "shell/aboutdialog.h"
#include "shell/mainwindow.h"
#include "wall/channelnamedialog.h"

#include <QApplication>
#include <QFileInfo>

namespace qv::ui {

Program::Program(ProgramOptions options)
    : options_(std::move(options))
    , portScan_(std::async(std::launch::async, [extra = options_.extraPorts] { return serialPortNames(extra); }))
    , config_(options_.configPath)
    , ownLink_(options_.link ? nullptr : std::make_unique<LinkController>())
    , link_(options_.link ? options_.link : ownLink_.get())
    , sequencer_(link_)
{
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    state_.config = &config_;
    Notifier& notifier = options_.notifier ? *options_.notifier : boxes_;
    FileDialogs& files = options_.files ? *options_.files : dialogs_;
    const QString folder = QFileInfo(options_.configPath).absolutePath();

    // The main window first; it opens nothing else before the others exist.
    main_ = std::make_unique<MainWindow>(MainWindowDeps{state_, config_, commSettings_, maps_, matrixSettings_, notifier, sequencer_,
                                                        *link_, folder, options_.executablePath});
    const QStringList extra = options_.extraPorts;
    auto listPorts = [this, extra] { return portScan_.valid() ? portScan_.get() : serialPortNames(extra); };
    comm_ = std::make_unique<CommSettingsDialog>(commSettings_, config_, state_, listPorts, main_.get());
    system_ = std::make_unique<SystemConfigDialog>(config_, state_, files, folder, matrixSettings_, maps_, main_.get());
    about_ = std::make_unique<AboutDialog>(state_, options_.executablePath, main_.get());
    console_ = std::make_unique<ConsoleWindow>(state_, main_.get());
    channelNames_ = std::make_unique<ChannelNameDialog>(state_, main_.get());
    main_->attachWindows(comm_.get(), system_.get(), about_.get(), console_.get(), channelNames_.get());
    remoteControl_ = startRemoteControl(*main_, config_, state_, notifier, options_.controlListen);
}

Program::~Program()
{
    // Nobody reaches the windows from outside once they start going.
    remoteControl_.reset();
    // Windows go before the link and the sequencer they use.
    channelNames_.reset();
    console_.reset();
    about_.reset();
    system_.reset();
    comm_.reset();
    main_.reset();
}

}  // namespace qv::ui
