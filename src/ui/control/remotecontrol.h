#pragma once

#include "control/controlbridge.h"

#include <QLabel>

#include <memory>
#include <optional>

namespace qv {
class ConfigStore;
struct AppState;
}  // namespace qv

namespace qv::ui {

class Notifier;

// The status bar's note that remote clients are connected, in the language of the moment.
class RemoteClientsLabel : public QLabel {
    Q_OBJECT
public:
    RemoteClientsLabel(const AppState& state, QWidget* parent = nullptr);
    void setClients(int count);
    void refresh();

private:
    const AppState& state_;
    int count_ = 0;
};

// Starts the remote control when `--control` (the override) or cfg.ini's
// [control] listen names an address; null when it is off or cannot start.
// A refusal is printed on stderr and shown to the operator once the window
// runs (its boxes have `window` behind them); the program runs without the interface.
std::unique_ptr<ControlBridge> startRemoteControl(actions::FrontEndActions& actions, const ConfigStore& config,
                                                  const AppState& state, Notifier& notifier, QWidget* window,
                                                  const std::optional<QString>& listenOverride);

}  // namespace qv::ui
