/*
 * Fires the wall's power-on and power-off times once each, and converts stored times and the clock
 * text with the system locale. tick() takes the current time, looks at the whole seconds since the
 * last tick, and through passed() reports any target that lies in that span. plan() then turns
 * that report into power frames. A gap that runs backwards or is too long is not caught up.
 */
#include "scenes/schedule.h"

#include "link/senders.h"

#include <QLocale>
#include <QRegularExpression>

namespace qv::scenes {

namespace {

QDateTime wholeSecond(const QDateTime& t)
{
    QDateTime s = t;
    s.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return s;
}

// The system's long time format without its time zone, which would not read
// back ("07:06:05 UTC"): hours, minutes and seconds as the system writes them.
QString storedTimeFormat()
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    return QLocale::system().timeFormat(QLocale::LongFormat).replace(zone, QStringLiteral(" ")).trimmed();
}

}  // namespace

void PowerSchedule::enable(const QDateTime& now)
{
    enabled_ = true;
    // Set one second back, so a target at the very second of enabling fires at the next tick.
    last_ = wholeSecond(now).addSecs(-1);
}

void PowerSchedule::disable()
{
    enabled_ = false;
}

bool PowerSchedule::passed(QTime target, int which, const QDateTime& from, const QDateTime& to)
{
    // The target's latest occurrence at or before `to`, then whether it lies after `from`.
    QDateTime at = to;
    at.setTime(target);
    // Example: to 00:00:01 and target 23:00:00: today's 23:00 lies after to, so yesterday's 23:00
    // is taken.
    if (at > to) {
        at.setDate(to.date().addDays(-1));
        at.setTime(target);
    }
    // Remembering the last occurrence fired keeps the same time from firing twice, for example
    // when the clock is set back across it.
    if (at <= from || at > to || at == lastFired_[which])
        return false;
    lastFired_[which] = at;
    return true;
}

PowerSchedule::Due PowerSchedule::tick(const QDateTime& now)
{
    Due due;
    const QDateTime second = wholeSecond(now);
    if (!enabled_) {
        last_ = second;
        return due;
    }
    QDateTime from = last_;
    const qint64 gap = from.isValid() ? from.secsTo(second) : -1;
    // Ticks that arrive a few seconds late still catch the targets in between. A missing or
    // backward last_, or a longer gap, counts only the current second.
    if (gap < 0 || gap > kMaxCatchUpSeconds)
        from = second.addSecs(-1);  // a jump: only the second it lands on
    if (on_.isValid())
        due.powerOn = passed(on_, 0, from, second);
    if (off_.isValid())
        due.powerOff = passed(off_, 1, from, second);
    last_ = second;
    return due;
}

Plan PowerSchedule::plan(Due due, const WallLink& link)
{
    Plan p;
    // When both are due in the same second, on is sent before off.
    if (due.powerOn)
        sendPowerFrame(p, link, 1);
    if (due.powerOff)
        sendPowerFrame(p, link, 0);
    return p;
}

std::optional<QTime> parseStoredTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The stored format comes first, so text written by storedTimeText reads back. The other
    // formats are tried in order, and the first valid time wins.
    for (const QString& format : {storedTimeFormat(), QLocale::system().timeFormat(QLocale::LongFormat),
                                  QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime t = QLocale::system().toTime(trimmed, format);
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

QString storedTimeText(QTime time)
{
    return QLocale::system().toString(time, storedTimeFormat());
}

QString clockText(const QDateTime& now, int language)
{
    static const char* const english[] = {"Sun ", "Mon ", "Tue ", "Wed ", "Thur", "Fri ", "Sat "};
    static const char* const chinese[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    const QLocale system = QLocale::system();
    // Qt counts Monday as 1 through Sunday as 7, so modulo 7 puts Sunday at 0.
    const int day = now.date().dayOfWeek() % 7;  // Sunday first
    // Any language other than 0 takes the English day names.
    return system.toString(now.date(), QLocale::ShortFormat) + u' '
           + system.toString(now.time(), QLocale::LongFormat) + QStringLiteral("   ")
           + QString::fromUtf8(language != 0 ? english[day] : chinese[day]) + QStringLiteral("    ");
}

}  // namespace qv::scenes
