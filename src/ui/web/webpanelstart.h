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

// web::startWebPanel for the window, which says where the panel is on stdout.
// A refusal is printed on stderr and shown to the operator once the window
// runs; the program runs without the panel.
std::unique_ptr<web::WebPanel> startWebPanel(frontends::ClientActions& clients, const ConfigStore& config,
                                             const AppState& state, Notifier& notifier, QWidget* window,
                                             const std::optional<QString>& listenOverride);

}  // namespace qv::ui
