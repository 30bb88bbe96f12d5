#include "scenes/planslot.h"

#include "base/shellcontext.h"

namespace qv::ui {

bool PlanSlot::busy() const
{
    return id_ != 0 && context_.sequencer.isPending(id_);
}

PlanId PlanSlot::play(const Plan& plan)
{
    if (plan.isEmpty())
        return 0;
    id_ = context_.play(plan);
    return id_;
}

void PlanSlot::cancel()
{
    if (id_ != 0)
        context_.sequencer.cancel(id_);
    id_ = 0;
}

}  // namespace qv::ui
