/*
 * Backs the time interface with Qt: a monotonic clock that starts when the source is built, and
 * repeating timers that run their tick on the event loop of the thread that made them.
 */
#include "unitsettings/timesource.h"

#include <QTimer>

namespace qv::unitsettings {

namespace {

class QtRepeatingTimer : public RepeatingTimer {
public:
    explicit QtRepeatingTimer(std::function<void()> tick)
    {
        // Coarse timers may fire early; a hold is measured against whole seconds.
        timer_.setTimerType(Qt::PreciseTimer);
        // The timer is the context object, so the connection is dropped with the timer and a
        // destroyed RepeatingTimer never calls its tick.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

SystemTimeSource::SystemTimeSource()
{
    clock_.start();
}

qint64 SystemTimeSource::nowMs() const
{
    return clock_.elapsed();
}

std::unique_ptr<RepeatingTimer> SystemTimeSource::makeTimer(std::function<void()> tick)
{
    return std::make_unique<QtRepeatingTimer>(std::move(tick));
}

}  // namespace qv::unitsettings
