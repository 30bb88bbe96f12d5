#pragma once

// Time and repeating timers as an interface, so that what depends on how long
// a button is held can be driven by a clock that tests control.

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace qv::unitsettings {

class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    // Calls the tick every intervalMs from now on; starting again restarts it.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Milliseconds on a clock that never goes back.
    virtual qint64 nowMs() const = 0;
    virtual std::unique_ptr<RepeatingTimer> makeTimer(std::function<void()> tick) = 0;
};

// The monotonic clock and precise Qt timers on the calling thread's event loop.
class SystemTimeSource : public TimeSource {
public:
    SystemTimeSource();
    qint64 nowMs() const override;
    std::unique_ptr<RepeatingTimer> makeTimer(std::function<void()> tick) override;

private:
    QElapsedTimer clock_;
};

}  // namespace qv::unitsettings
