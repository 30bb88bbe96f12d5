#pragma once

#include "control/controlbridge.h"
#include "frontends/clientactions.h"
#include "webpanel.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qv {
class ConfigStore;
}

namespace qv::server {

// Where the server's messages go (stderr and the journal).
using Say = std::function<void(const QString&)>;

// The remote control as `--control` (the override) or cfg.ini's [control]
// asks; null when off or refused, the refusal said. Its address goes to stdout.
std::unique_ptr<control::ControlBridge> startRemoteControl(frontends::ClientActions& clients, const ConfigStore& config,
                                                           const std::optional<QString>& listenOverride, const Say& say);

// The web panel the same way, with `--web` and [web].
std::unique_ptr<web::WebPanel> startWebPanel(frontends::ClientActions& clients, const ConfigStore& config,
                                             const std::optional<QString>& listenOverride, const Say& say);

// The cfg.ini values each front end starts from, so that a reload starts
// again only the one whose values changed.
QStringList remoteControlSettings(const ConfigStore& config);
QStringList webPanelSettings(const ConfigStore& config);

}  // namespace qv::server
