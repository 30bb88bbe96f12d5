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

namespace qv::ui {

struct ShellContext;

// Plays the plan; 0 when there is nothing to play.
PlanId playPlan(ShellContext& context, const Plan& plan);
// Unnamed plans are named by what they send.
PlanId playAddressed(ShellContext& context, const std::function<Plan(const WallLink&, Addressing&)>& build,
                     const std::optional<ActionLabel>& label = std::nullopt);

// The control's own unit setting (see settingcontrols.h); item is the
// position chosen beside it, for controls that take one.
PlanId sendSetting(ShellContext& context, const char* page, const char* control, int item = -1);

// A click sends the setting of the button's name on that page; `item` reads
// the chosen item at the moment of the click.
void connectSetting(QAbstractButton* button, ShellContext& context, const char* page,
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
