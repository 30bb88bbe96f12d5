/*
 * Starts the server's two front ends, the remote control and the web panel. Each is started
 * through its own module's start function. A refusal with a reason goes through the given Say, and
 * the address a started front end listens on goes to stdout. It also reads the cfg.ini values each
 * front end depends on, for the server to compare at reload.
 */
#include "frontends.h"

#include "config/configstore.h"
#include "control/remotecontrolstart.h"

#include <cstdio>

namespace qv::server {

namespace {

void announce(const QString& text)
{
    std::fputs(qPrintable(QStringLiteral("quorvane-server: %1\n").arg(text)), stdout);
    std::fflush(stdout);
}

}  // namespace

std::unique_ptr<control::ControlBridge> startRemoteControl(frontends::ClientActions& clients, const ConfigStore& config,
                                                           const std::optional<QString>& listenOverride, const Say& say)
{
    frontends::Refusal why;
    auto bridge = control::startRemoteControl(clients, config, listenOverride, &why);
    // A refusal with an empty reason gives null without any message.
    if (!bridge) {
        if (!why.isEmpty())
            say(QStringLiteral("remote control not started: %1").arg(why.english));
        return nullptr;
    }
    // Said with the port it took, for an address that asked for any (port 0).
    const QString listen = (listenOverride ? *listenOverride : config.get(keys::ControlListen)).trimmed();
    QString error;
    if (auto address = control::parseListenAddress(listen, &error)) {
        address->port = bridge->port();
        announce(QStringLiteral("remote control at %1").arg(address->toString()));
    }
    return bridge;
}

std::unique_ptr<web::WebPanel> startWebPanel(frontends::ClientActions& clients, const ConfigStore& config,
                                             const std::optional<QString>& listenOverride, const Say& say)
{
    web::WebRefusal why;
    auto panel = web::startWebPanel(clients, config, listenOverride, &why);
    if (!panel) {
        if (!why.isEmpty())
            say(QStringLiteral("web panel not started: %1").arg(why.english));
        return nullptr;
    }
    announce(QStringLiteral("web panel at %1").arg(panel->url().toString()));
    return panel;
}

QStringList remoteControlSettings(const ConfigStore& config)
{
    // Compared as an ordered list at reload, so a change to either value counts.
    return {config.get(keys::ControlListen), config.get(keys::ControlToken)};
}

QStringList webPanelSettings(const ConfigStore& config)
{
    // The listen address, token, certificate and key: a change to any of the four restarts the
    // panel.
    return {config.get(keys::WebListen), config.get(keys::WebToken), config.get(keys::WebCertificate),
            config.get(keys::WebKey)};
}

}  // namespace qv::server
