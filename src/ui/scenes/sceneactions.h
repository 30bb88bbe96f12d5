#pragma once

#include "plan/sequencer.h"

namespace qv::ui {

class ScenesPage;

// The scene operations with the window's current settings, for callers
// other than the page's buttons (a remote control): the scene list selects
// scene n first, as if the operator had picked it, then the operation runs
// as its button would. n from 1 to 16; any other n leaves no entry selected
// and sends 0.
class SceneActions {
public:
    explicit SceneActions(ScenesPage& page)
        : page_(page)
    {
    }

    PlanId save(int n);
    PlanId recall(int n);
    PlanId show(int n);

private:
    ScenesPage& page_;
};

}  // namespace qv::ui
