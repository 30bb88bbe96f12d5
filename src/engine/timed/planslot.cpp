#include "timed/planslot.h"

#include "actions/operatoractions.h"

namespace qv::timed {

bool PlanSlot::busy() const
{
    return id_ != 0 && sequencer_.isPending(id_);
}

PlanId PlanSlot::play(const Plan& plan, const ActionLabel& label, const QList<matrix::OutputSwitch>& switches)
{
    if (plan.isEmpty())
        return 0;
    id_ = actions_.run(plan, label, origin_, switches);
    return id_;
}

void PlanSlot::report(const Plan& plan, const ActionLabel& label)
{
    if (!plan.isEmpty())
        actions_.run(plan, label, origin_);
}

void PlanSlot::cancel()
{
    // Straight to the sequencer: a drop by the function itself is no client leaving.
    if (id_ != 0)
        sequencer_.cancel(id_);
    id_ = 0;
}

}  // namespace qv::timed
