#pragma once

// How the unit-setting pages and the image adjustment window send: every
// plan is built with the shared addressing as it stands at the click, and the
// override flag it used up goes back to the shared state.

#include "actions/actionlabel.h"
#include "link/senders.h"
#include "plan/sequencer.h"
#include "unitsettings/holdrepeat.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace qv::unitsettings {
struct SettingControl;
}

namespace qv::ui {

struct ShellContext;

// Plays the plan; 0 when there is nothing to play.
PlanId playPlan(ShellContext& context, const Plan& plan);
// Unnamed plans are named by what they send.
PlanId playAddressed(ShellContext& context, const std::function<Plan(const WallLink&, Addressing&)>& build,
                     const std::optional<ActionLabel>& label = std::nullopt);

// The setting listed for a control's key (see settingcontrols.h), looked up
// once as its page builds it: what a control sends never depends on the name
// its widget carries later.
const unitsettings::SettingControl* settingFor(const char* page, const char* control);

// Sends the setting; item is the position chosen beside the control, for
// controls that take one.
PlanId sendSetting(ShellContext& context, const unitsettings::SettingControl* setting, int item = -1);

// A click sends the setting; `item` reads the chosen item at the moment of the click.
void connectSetting(QAbstractButton* button, ShellContext& context, const unitsettings::SettingControl* setting,
                    std::function<int()> item = {});

// The step buttons of one window: a click sends one step; a button bound with
// repeat sends more while held, at most one step of it on its way at a time.
class StepButtons {
public:
    explicit StepButtons(ShellContext& context);
    ~StepButtons();

    void bind(QAbstractButton* button, std::function<PlanId()> step, bool repeats);
    // Ends any hold, as when the window is shown again.
    void release();

    const unitsettings::HoldRepeat& hold() const { return *repeat_; }

private:
    std::unique_ptr<unitsettings::TimeSource> ownTime_;
    std::unique_ptr<unitsettings::HoldRepeat> repeat_;
    // What watches the buttons for the end of a hold; it goes with the repeat.
    QList<QPointer<QObject>> holdEnds_;
};

}  // namespace qv::ui
