/*
 * Starts the remote control interface for the window by handing control::startRemoteControl to
 * startAndShow. The refusal reason is filled into the box, whose English or Chinese text carries
 * it at %1.
 */
#include "control/remotecontrol.h"

#include "control/remotecontrolstart.h"
#include "frontends/refusalbox.h"

namespace qv::ui {

std::unique_ptr<control::ControlBridge> startRemoteControl(frontends::ClientActions& clients,
                                                           const ConfigStore& config, const AppState& state,
                                                           Notifier& notifier, QWidget* window,
                                                           const std::optional<QString>& listenOverride)
{
    const RefusalBox box{QStringLiteral("The remote control interface did not start: %1.\n"
                                        "The program runs without it."),
                         QStringLiteral("远程控制接口未启动：%1。\n程序不带远程控制运行。")};
    // The start lambda captures its arguments by reference and writes any refusal into why.
    return startAndShow(
        control::kRemoteControlName, box,
        [&](frontends::Refusal* why) { return control::startRemoteControl(clients, config, listenOverride, why); },
        window, state, notifier);
}

}  // namespace qv::ui
