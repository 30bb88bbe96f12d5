#pragma once

#include "actions/actionlabel.h"
#include "actions/origin.h"
#include "link/frames.h"
#include "link/senders.h"
#include "matrix/switchcontext.h"
#include "plan/sequencer.h"
#include "wall/unitmodels.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QWidget;

namespace qv {
class ConfigStore;
class LinkController;
struct AppState;
struct CommSettings;
}  // namespace qv

namespace qv::unitsettings {
class TimeSource;
}

namespace qv::ui {

class Notifier;
class OperatorActions;
class RightsPolicy;

// The three "矩阵联动" switches: the main window's and the two of "通讯配置".
struct LinkageSwitches {
    bool main = false;
    bool video = false;
    bool rgbDvi = false;
};

// What a page of the main window or a secondary window is handed to reach the
// rest of the program. Everything a plan builder reads comes from here as a
// snapshot taken at the moment of the action; nobody reaches into the main window.
struct ShellContext {
    ShellContext(AppState& s, ConfigStore& c, Notifier& n, Sequencer& q, RightsPolicy& p, QWidget* w)
        : state(s), config(c), notifier(n), sequencer(q), policy(p), window(w)
    {
    }

    AppState& state;
    ConfigStore& config;
    Notifier& notifier;
    Sequencer& sequencer;
    RightsPolicy& policy;
    // Parent of message boxes.
    QWidget* window = nullptr;

    // The action layer every action goes through.
    OperatorActions* actions = nullptr;
    // Plays a plan after whatever is queued; the id follows it to its end.
    std::function<PlanId(const Plan&)> play;
    // The same, named for the journal and the progress display, with who asked for it.
    std::function<PlanId(const Plan&, const ActionLabel&, actions::Origin)> run;
    // A unit command to the selection, with the shared addressing rules
    // (front-end addressing, the one-shot override flag), played at once.
    std::function<void(int command, int value)> sendToSelection;

    std::function<WallLink()> wallLink;         // with the super-administrator echo as it is now
    std::function<Selection()> selection;       // the wall grid's
    std::function<Addressing()> addressing;     // the selection with the shared flags
    // Hands back the override flag a builder consumed.
    std::function<void(const Addressing&)> addressingUsed;
    std::function<matrix::SwitchContext()> switchContext;
    std::function<LinkageSwitches()> linkage;
    std::function<std::optional<wall::Model>()> selectedModel;  // the model selector's entry
    std::function<std::optional<wall::Model>()> startupModel;
    // The wall clock the status bar and the power schedule read; tests set their own.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The clock of the hold-to-repeat buttons and the query answers' wait; null: the system's.
    unitsettings::TimeSource* holdTime = nullptr;
    // What the lines receive (LinkController::received), for the query buttons' answers.
    const LinkController* link = nullptr;

    // "Model changed": the selected model's show and hide decisions and its signal list again.
    std::function<void()> reapplyModel;
    // Panel 1 of the status bar, the rights display.
    std::function<void(const QString&)> setRightsStatus;
    // The temporary-window field of the matrix settings, offered to the super administrator.
    std::function<void(bool)> setTemporaryFieldVisible;
};

}  // namespace qv::ui
