#pragma once

#include "link/senders.h"

#include "plan/plan.h"

#include <QDateTime>
#include <QTime>

namespace qv::scenes {

// The daily power-on and power-off times. A tick fires a time when the clock
// has passed its second since the previous tick, so a late tick or one that
// skips the second still fires it once, and a second tick in the same second
// fires nothing. A jump of more than a minute (the clock set by hand, a
// resume from suspend) fires only the second it lands on.
class PowerSchedule {
public:
    static constexpr qint64 kMaxCatchUpSeconds = 60;

    struct Due {
        bool powerOn = false;
        bool powerOff = false;
    };

    void setTimes(QTime on, QTime off)
    {
        on_ = on;
        off_ = off;
    }
    QTime onTime() const { return on_; }
    QTime offTime() const { return off_; }

    // "启动" checked: the second under way counts as not yet passed.
    void enable(const QDateTime& now);
    void disable();
    bool enabled() const { return enabled_; }

    Due tick(const QDateTime& now);

    // The plan of the due commands: power on, then power off, each over the
    // link in use (the wall's serial port, or one network message).
    static Plan plan(Due due, const WallLink& link);

private:
    bool passed(QTime target, int which, const QDateTime& from, const QDateTime& to);

    QTime on_{22, 21, 15};
    QTime off_{10, 21, 15};
    bool enabled_ = false;
    QDateTime last_;          // the second of the previous tick
    QDateTime lastFired_[2];  // the second each time last fired
};

// A stored time of day: written in the system's long time format less its
// time zone; read in that, the full long format, then plain H:mm:ss;
// nullopt when none fits.
std::optional<QTime> parseStoredTime(const QString& text);
QString storedTimeText(QTime time);

// Panel 2 of the status bar: date, time, three blanks, the weekday, four blanks.
QString clockText(const QDateTime& now, int language);

}  // namespace qv::scenes
