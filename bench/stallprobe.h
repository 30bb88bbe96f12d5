#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace bench {

// A 1 ms timer whose late ticks measure how long the event loop was busy.
class StallProbe {
public:
    StallProbe()
    {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longestNs_ = std::max(longestNs_, now - lastTick_ - 1000000);
            lastTick_ = now;
        });
    }
    void start()
    {
        lastTick_ = clock_.nsecsElapsed();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    double longestStallMs() const { return longestNs_ / 1e6; }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 lastTick_ = 0;
    qint64 longestNs_ = 0;
};

}  // namespace bench
