#include "unitsettings/holdrepeat.h"

namespace qv::unitsettings {

HoldRepeat::HoldRepeat(TimeSource& time, Pending pending)
    : time_(time)
    , pending_(std::move(pending))
    , check_(time.makeTimer([this] { checkTick(); }))
    , repeat_(time.makeTimer([this] { repeatTick(); }))
{
}

HoldRepeat::~HoldRepeat() = default;

void HoldRepeat::press(const QString& button, Step step)
{
    held_ = true;
    button_ = button;
    step_ = std::move(step);
    pressedAt_ = time_.nowMs();
    repeat_->stop();
    check_->start(kCheckMs);
}

void HoldRepeat::release()
{
    held_ = false;
    button_.clear();
    step_ = {};
    check_->stop();
    repeat_->stop();
}

void HoldRepeat::click(const QString& button, const Step& step)
{
    if (step)
        lastStep_[button] = step();
}

void HoldRepeat::checkTick()
{
    // A tick that comes late (a busy window) still starts the repeat; only a
    // hold shorter than a whole second waits for the next check.
    if ((time_.nowMs() - pressedAt_) / 1000 >= 1) {
        check_->stop();
        repeat_->start(kRepeatMs);
    }
}

void HoldRepeat::repeatTick()
{
    check_->stop();
    if (!held_ || !step_)
        return;
    const PlanId last = lastStep_.value(button_);
    if (last && pending_ && pending_(last))
        return;  // the previous step has not left yet: this one is skipped, not queued
    // The step may end the hold, and with it step_: call a copy.
    const QString button = button_;
    const Step step = step_;
    lastStep_[button] = step();
}

}  // namespace qv::unitsettings
