#pragma once

#include "webpanel.h"

#include <memory>
#include <optional>

class QWidget;

namespace qv {
struct AppState;
}

namespace qv::ui {

class Notifier;

// Starts the web panel when `--web` (the override) or cfg.ini's [web] listen
// names an address, and says where it is on stdout; null when it is off or
// cannot start. A refusal is printed on stderr and shown to the operator once
// the window runs; the program runs without the panel.
std::unique_ptr<web::WebPanel> startWebPanel(actions::FrontEndActions& actions, const ConfigStore& config,
                                             const AppState& state, Notifier& notifier, QWidget* window,
                                             const std::optional<QString>& listenOverride);

}  // namespace qv::ui
