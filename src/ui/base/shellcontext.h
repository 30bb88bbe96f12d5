#pragma once

#include "base/wallcommands.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QWidget;

namespace qv {
class ConfigStore;
class LinkController;
struct AppState;
}  // namespace qv

namespace qv::unitsettings {
class TimeSource;
}

namespace qv {
class OperatorActions;
}

namespace qv::timed {
class TimedFunctions;
}

namespace qv::ui {

class Notifier;
class RightsPolicy;

// What a page of the main window or a secondary window is handed to reach the
// rest of the program: what it sends through, the unit model, and the
// program's services (state, store, boxes, rights, clock).
struct ShellContext {
    ShellContext(AppState& s, ConfigStore& c, Notifier& n, Sequencer& q, RightsPolicy& p, WallCommands& w,
                 ModelChoice& m, QWidget* parent)
        : state(s), config(c), notifier(n), sequencer(q), policy(p), commands(&w), models(&m), window(parent)
    {
    }

    AppState& state;
    ConfigStore& config;
    Notifier& notifier;
    Sequencer& sequencer;  // whose plan started and ended, for those that wait on their own
    RightsPolicy& policy;
    // Never null; a test may put a recorder in front of the window's own.
    WallCommands* commands;
    ModelChoice* models;
    // Parent of message boxes.
    QWidget* window = nullptr;

    // The action layer, for the scene page's own actions; null without one.
    OperatorActions* actions = nullptr;
    // The browses, cycles and the power schedule the scene pages show and edit; null without them.
    timed::TimedFunctions* timed = nullptr;
    // The wall clock the status bar and the power schedule read; tests set their own.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // The clock of the hold-to-repeat buttons and the query answers' wait; null: the system's.
    unitsettings::TimeSource* holdTime = nullptr;
    // What the lines receive (LinkController::received), for the query buttons' answers.
    const LinkController* link = nullptr;
    // Panel 1 of the status bar, the rights display.
    std::function<void(const QString&)> setRightsStatus;
    // The temporary-window field of the matrix settings, offered to the super administrator.
    std::function<void(bool)> setTemporaryFieldVisible;
};

}  // namespace qv::ui
