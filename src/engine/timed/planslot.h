#pragma once

#include "actions/actionlabel.h"
#include "actions/origin.h"
#include "matrix/switchcontext.h"
#include "plan/sequencer.h"

namespace qv {
class OperatorActions;
}

namespace qv::timed {

// The one plan a timed function may have queued or playing. A tick that
// comes while it is still pending is skipped, so a slow plan never builds a
// backlog; a stop drops it if it has not started. Its plans go to the action
// layer as the timed function's own (browse, cycle), not the window's.
class PlanSlot {
public:
    PlanSlot(OperatorActions& actions, Sequencer& sequencer, actions::Origin origin)
        : actions_(actions)
        , sequencer_(sequencer)
        , origin_(origin)
    {
    }

    bool busy() const;
    // `switches`: the matrix outputs the plan switches, for the units they feed.
    PlanId play(const Plan& plan, const ActionLabel& label, const QList<matrix::OutputSwitch>& switches = {});
    // A plan that only reports (a field that is no number): played, not held.
    void report(const Plan& plan, const ActionLabel& label);
    // Drops the plan if it is still waiting; one already playing finishes.
    void cancel();

private:
    OperatorActions& actions_;
    Sequencer& sequencer_;
    actions::Origin origin_;
    PlanId id_ = 0;
};

}  // namespace qv::timed
