#pragma once

// A clock that moves only when the test says so; its timers fire, in time
// order, as it passes their due times.

#include "unitsettings/timesource.h"

#include <QList>

namespace qv::test {

class ManualTimeSource : public unitsettings::TimeSource {
public:
    ~ManualTimeSource() override;
    qint64 nowMs() const override { return now_; }
    std::unique_ptr<unitsettings::RepeatingTimer> makeTimer(std::function<void()> tick) override;

    // Moves the clock forward, firing every tick that comes due on the way.
    void advance(qint64 ms);

    struct Timer;

private:
    friend struct Timer;
    qint64 now_ = 0;
    QList<Timer*> timers_;
};

}  // namespace qv::test
