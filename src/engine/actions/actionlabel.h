#pragma once

#include "actions/frontendactions.h"

#include <QString>

namespace qv {
class Plan;
}

namespace qv {

// What an action is called: in the journal (English, with its arguments:
// "execute 1,1:3,2 RGB 1") and on the progress display, in both languages
// ("执行 3 × 2" / "Run 3 × 2").
struct ActionLabel {
    QString journal;
    QString chinese;
    QString english;

    QString shown(bool english) const { return english ? this->english : chinese; }
};

// A plan without a name of its own, named by what it sends first:
// "send D5 11 33 5C 01 AA" (and "…" when more follows).
ActionLabel describePlan(const Plan& plan);

// A timed function's step, named by the function and what it sends:
// "matrix browse: send D5 …", shown as "矩阵浏览" / "Matrix browse".
ActionLabel timedLabel(const char* journal, const char* chinese, const char* english, const Plan& plan);

ActionLabel sceneLabel(actions::SceneOp op, int n);
ActionLabel powerLabel(bool on);
// A unit-setting control's command: "unit-setting TabSheet4 Button1 0".
ActionLabel settingLabel(const char* page, const char* control, int item);

}  // namespace qv
