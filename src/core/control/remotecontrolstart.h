#pragma once

#include "control/controlbridge.h"
#include "frontends/refusal.h"

#include <memory>
#include <optional>

namespace qv {
class ConfigStore;
}

namespace qv::control {

// How the terminal names it.
inline const QString kRemoteControlName = QStringLiteral("remote control");

// Starts the remote control when `--control` (the override) or cfg.ini's
// [control] listen names an address. Null when it is off (the refusal stays
// empty) or cannot start (the refusal says why; the program runs without it).
std::unique_ptr<ControlBridge> startRemoteControl(frontends::ClientActions& clients, const ConfigStore& config,
                                                  const std::optional<QString>& listenOverride,
                                                  frontends::Refusal* refusal);

}  // namespace qv::control
