/*
 * A fake clock whose timers add themselves to the source when made and remove themselves when
 * destroyed. advance() fires due timers one at a time in due order: it sets the clock to each due
 * time, then moves that timer on by its interval before its tick.
 */
#include "manualtime.h"

namespace qv::test {

struct ManualTimeSource::Timer : unitsettings::RepeatingTimer {
    ManualTimeSource* source;
    std::function<void()> tick;
    int interval = 0;
    qint64 due = 0;
    bool active = false;

    Timer(ManualTimeSource* s, std::function<void()> t)
        : source(s)
        , tick(std::move(t))
    {
        source->timers_.append(this);
    }
    ~Timer() override
    {
        if (source)
            source->timers_.removeOne(this);
    }
    void start(int ms) override
    {
        interval = ms;
        due = source->now_ + ms;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
};

ManualTimeSource::~ManualTimeSource()
{
    // Timers may outlive the source, so their back pointer is cleared here and their destructors
    // skip the list.
    for (Timer* t : timers_)
        t->source = nullptr;
}

std::unique_ptr<unitsettings::RepeatingTimer> ManualTimeSource::makeTimer(std::function<void()> tick)
{
    return std::make_unique<Timer>(this, std::move(tick));
}

void ManualTimeSource::advance(qint64 ms)
{
    const qint64 end = now_ + ms;
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : timers_) {
            // Only a strictly earlier due time replaces next, so on a tie the timer made first
            // fires first. Example: a 100 ms timer started at 0 and advanced by 250 ticks at 100
            // and 200, and the clock then rests at 250.
            if (t->active && t->due <= end && (!next || t->due < next->due))
                next = t;
        }
        if (!next)
            break;
        now_ = next->due;
        // The timer is moved on before its tick, so a tick that calls start or stop overrides this
        // next due time.
        next->due += next->interval;
        next->tick();
    }
    now_ = end;
}

}  // namespace qv::test
