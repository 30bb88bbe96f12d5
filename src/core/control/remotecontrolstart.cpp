/*
 * Decides from the command-line override or the config whether to start the remote control, then
 * starts it. Each step either goes on or returns null with its reason in the refusal. Empty listen
 * text means the control is off, with an empty reason. After that come parsing, the token check,
 * and listening.
 */
#include "control/remotecontrolstart.h"

#include "config/configstore.h"

namespace qv::control {

std::unique_ptr<ControlBridge> startRemoteControl(frontends::ClientActions& clients, const ConfigStore& config,
                                                  const std::optional<QString>& listenOverride,
                                                  frontends::Refusal* refusal)
{
    frontends::Refusal ignored;
    // A reference means each step can set the reason without checking whether the caller gave a
    // refusal.
    frontends::Refusal& why = refusal ? *refusal : ignored;
    why = {};
    // A given override wins even when it is empty, so an empty `--control` turns the control off
    // whatever cfg.ini says.
    const QString listen = (listenOverride ? *listenOverride : config.get(keys::ControlListen)).trimmed();
    if (listen.isEmpty())
        return nullptr;
    QString error;
    const auto address = parseListenAddress(listen, &error);
    if (!address) {
        why = {error, QStringLiteral("“%1”不是监听地址（应为 地址:端口、[IPv6]:端口 或 localhost:端口）").arg(listen)};
        return nullptr;
    }
    // The token is trimmed before the checks, so spaces around it in cfg.ini do not count toward
    // its length.
    const QByteArray token = config.get(keys::ControlToken).trimmed().toUtf8();
    if (const auto refused = listenRefusal(*address, token)) {
        why = *refused;
        return nullptr;
    }
    auto bridge = std::make_unique<ControlBridge>(*address, token, clients);
    if (!bridge->start(&error)) {
        why = {QStringLiteral("cannot listen on %1: %2").arg(address->toString(), error),
               QStringLiteral("无法在 %1 上监听：%2").arg(address->toString(), error)};
        return nullptr;
    }
    return bridge;
}

}  // namespace qv::control
