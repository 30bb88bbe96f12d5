#pragma once

// Press and hold on a step button: the step is sent again every 200 ms once
// the button has been held for a second, and once more by the button's own
// click on release. A step is sent only while the previous step of the same
// button has left, so a slow link never builds a backlog behind a held button.

#include "plan/sequencer.h"
#include "unitsettings/timesource.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace qv::unitsettings {

class HoldRepeat {
public:
    // Sends one step; returns the id of its plan (0 when nothing was queued).
    using Step = std::function<PlanId()>;
    // Whether a plan is still queued or playing.
    using Pending = std::function<bool(PlanId)>;

    static constexpr int kCheckMs = 1000;
    static constexpr int kRepeatMs = 200;

    HoldRepeat(TimeSource& time, Pending pending);
    ~HoldRepeat();

    // Mouse down on a button: the hold starts.
    void press(const QString& button, Step step);
    // Mouse up: the hold ends; the click that follows is sent by click().
    void release();
    // The button's ordinary click: always sent, it is the operator's own.
    void click(const QString& button, const Step& step);

    bool isHeld() const { return held_; }
    const QString& heldButton() const { return button_; }

private:
    void checkTick();
    void repeatTick();

    TimeSource& time_;
    Pending pending_;
    std::unique_ptr<RepeatingTimer> check_;
    std::unique_ptr<RepeatingTimer> repeat_;
    bool held_ = false;
    QString button_;
    Step step_;
    qint64 pressedAt_ = 0;
    QHash<QString, PlanId> lastStep_;  // per button
};

}  // namespace qv::unitsettings
