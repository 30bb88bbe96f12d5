#pragma once

#include "plan/sequencer.h"

namespace qv::ui {

struct ShellContext;

// The one plan a timed function may have queued or playing. A tick that
// comes while it is still pending is skipped, so a slow plan never builds a
// backlog; a stop drops it if it has not started.
class PlanSlot {
public:
    explicit PlanSlot(ShellContext& context)
        : context_(context)
    {
    }

    bool busy() const;
    PlanId play(const Plan& plan);
    // Drops the plan if it is still waiting; one already playing finishes.
    void cancel();

private:
    ShellContext& context_;
    PlanId id_ = 0;
};

}  // namespace qv::ui
