#pragma once

#include "actions/actionlabel.h"
#include "actions/origin.h"
#include "link/frames.h"
#include "link/senders.h"
#include "matrix/switchcontext.h"
#include "plan/sequencer.h"
#include "wall/unitmodels.h"

#include <optional>

namespace qv::ui {

// The three "矩阵联动" switches: the main window's and the two of "通讯配置".
struct LinkageSwitches {
    bool main = false;
    bool video = false;
    bool rgbDvi = false;
};

// What pages and windows send through: the action layer, with the grid's
// selection and the window's settings as they stand at the moment of the
// action. Plan builders read their inputs here; nobody reaches into the
// main window.
class WallCommands {
public:
    virtual ~WallCommands() = default;

    // Plays a plan after whatever is queued, named for the journal and the
    // progress display, with who asked for it; the id follows it to its end.
    virtual PlanId run(const Plan& plan, const ActionLabel& label, actions::Origin origin) = 0;
    // The operator's plan without a name of its own.
    PlanId play(const Plan& plan) { return run(plan, describePlan(plan), actions::Origin::Window); }
    // A unit command to the selection, with the shared addressing rules
    // (front-end addressing, the one-shot override flag), played at once.
    virtual void sendToSelection(int command, int value) = 0;

    virtual WallLink wallLink() const = 0;  // with the super-administrator echo as it is now
    virtual Selection selection() const = 0;
    virtual Addressing addressing() const = 0;  // the selection with the shared flags
    // Hands back the override flag a builder consumed.
    virtual void addressingUsed(const Addressing& used) = 0;
    // With the signal type of the last execute, for the matrix switch, browse and cycle.
    virtual matrix::SwitchContext switchContext() const = 0;
    // With the signal type the main window's list shows, for the scene presets.
    virtual matrix::SwitchContext sceneSwitchContext() const = 0;
    virtual LinkageSwitches linkage() const = 0;
};

// The unit model as the window's selector and its start-up choice have it.
class ModelChoice {
public:
    virtual ~ModelChoice() = default;
    virtual std::optional<wall::Model> selectedModel() const = 0;
    virtual std::optional<wall::Model> startupModel() const = 0;
    // "Model changed": the selected model's show and hide decisions and its signal list again.
    virtual void reapplyModel() = 0;
};

}  // namespace qv::ui
