#pragma once

#include "control/controlbridge.h"

#include <memory>
#include <optional>

class QWidget;

namespace qv {
class ConfigStore;
struct AppState;
}  // namespace qv

namespace qv::ui {

class Notifier;

// control::startRemoteControl for the window: a refusal is printed on stderr
// and shown to the operator once the window runs (its box has `window` behind
// it); the program runs without the interface.
std::unique_ptr<control::ControlBridge> startRemoteControl(frontends::ClientActions& clients,
                                                           const ConfigStore& config, const AppState& state,
                                                           Notifier& notifier, QWidget* window,
                                                           const std::optional<QString>& listenOverride);

}  // namespace qv::ui
