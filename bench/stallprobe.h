#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace bench {

// A 1 ms timer whose late ticks measure how long the event loop was busy.
// For the longest one it also keeps how much of it the thread spent on the
// CPU: a stall the thread slept through was the machine's, not the program's.
class StallProbe {
public:
    StallProbe()
    {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (now - lastTick_ - 1000000 > longestNs_) {
                longestNs_ = now - lastTick_ - 1000000;
                longestCpuNs_ = cpu - lastCpu_;
            }
            lastTick_ = now;
            lastCpu_ = cpu;
        });
    }
    void start()
    {
        lastTick_ = clock_.nsecsElapsed();
        lastCpu_ = threadCpuNs();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    double longestStallMs() const { return longestNs_ / 1e6; }
    // The thread's CPU time within that stall.
    double longestStallCpuMs() const { return longestCpuNs_ / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    QElapsedTimer clock_;
    QTimer timer_;
    qint64 lastTick_ = 0;
    qint64 lastCpu_ = 0;
    qint64 longestNs_ = 0;
    qint64 longestCpuNs_ = 0;
};

}  // namespace bench
