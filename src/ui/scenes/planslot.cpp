/*
 * Holds the id of the last plan played through the shell's command runner and asks the sequencer
 * whether that plan is still pending.
 */
#include "scenes/planslot.h"

#include "base/shellcontext.h"

namespace qv::ui {

bool PlanSlot::busy() const
{
    // An id of 0 means nothing has been played since construction or the last `cancel`.
    return id_ != 0 && context_.sequencer.isPending(id_);
}

PlanId PlanSlot::play(const Plan& plan, const ActionLabel& label)
{
    // An empty plan leaves the previous id in place and returns 0.
    if (plan.isEmpty())
        return 0;
    id_ = context_.commands->run(plan, label, origin_);
    return id_;
}

void PlanSlot::report(const Plan& plan, const ActionLabel& label)
{
    // The id is not kept, so a report never makes the slot busy and `cancel` never drops it.
    if (!plan.isEmpty())
        context_.commands->run(plan, label, origin_);
}

void PlanSlot::cancel()
{
    if (id_ != 0)
        context_.sequencer.cancel(id_);
    id_ = 0;
}

}  // namespace qv::ui
