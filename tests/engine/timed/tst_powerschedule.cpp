// The power schedule without a window: started by a stored "开启" alone, its
// times fired once on the wall clock the test sets, and what it stores at
// once, at exit, and reports when the store fails.

#include "config/configstore.h"
#include "scenes/schedule.h"
#include "timedlayer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qv;
using Layer = qv::test::TimedLayer;

namespace {

// Parses an ISO date-time with milliseconds. Text that does not parse gives an invalid QDateTime.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

}  // namespace

class TestPowerSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aStoredSwitchRunsItWithoutAWindow();
    void aLateTickFiresBothAsOneAction();
    void offFiresNothing();
    void editsAreStoredAtOnceAndTheTimesAtExit();
    void aStoreThatFailsIsReportedAndTheScheduleRunsAllTheSame();
    void storedTimesThatAreNoTimesTakeTheDefaults();
};

void TestPowerSchedule::aStoredSwitchRunsItWithoutAWindow()
{
    // The first text holds the stored switch, and the second holds cfg.ini with only the boot
    // time.
    Layer l(QStringLiteral("schedule on=1\r\n"), QStringLiteral("[scene]\r\nBootTime=08:00:00\r\n"));
    timed::PowerScheduleRunner& schedule = l.timed->schedule();
    auto* timer = schedule.findChild<QTimer*>(QStringLiteral("Timer4"));
    // The one-second timer is already active after construction. Its ticks only matter once the
    // schedule is enabled.
    QVERIFY(timer && timer->isActive());  // from the start, before anything is loaded
    QCOMPARE(timer->interval(), 1000);
    QSignalSpy enabled(&schedule, &timed::PowerScheduleRunner::enabledChanged);
    // 0.7 seconds before the boot time, so the first check below is made before it.
    l.now = at("2026-12-10T07:59:59.300");
    l.timed->load();
    QVERIFY(schedule.enabled());
    QCOMPARE(enabled.size(), 1);
    QCOMPARE(l.timed->runningTimedFunctions(false), QStringList{"定时开关机"});
    // This first check sets the point the next one counts from. The check at 08:00:00.100 then
    // crosses the boot time and fires once.
    schedule.checkNow();
    l.now = at("2026-12-10T08:00:00.100");
    schedule.checkNow();
    schedule.checkNow();  // the same second: not again
    QVERIFY(l.waitIdle());
    QCOMPARE(l.written, QStringList{"D5 11 FF 10 01 AA"});
    QCOMPARE(l.journalLines(1), QStringList{"schedule: power on = done"});
    // A link that closes does not stop it: it sends nothing on its own between its times.
    QVERIFY(!l.timed->stopTimedSending());
    QVERIFY(schedule.enabled());
}

void TestPowerSchedule::aLateTickFiresBothAsOneAction()
{
    Layer l;
    l.timed->load();
    timed::PowerScheduleRunner& schedule = l.timed->schedule();
    l.now = at("2026-12-10T07:59:59.300");
    // Both times are the same second, so one check that passes it must fire both.
    schedule.setTimes(QTime(8, 0, 0), QTime(8, 0, 0));
    schedule.setEnabled(true);
    schedule.checkNow();
    // 59.300 + 1.900 s = 08:00:01.200. The check never landed within 08:00:00, yet both times lie
    // between the two checks.
    l.now = l.now.addMSecs(1900);  // 08:00:01.200: a late tick that skipped 08:00:00
    schedule.checkNow();
    QVERIFY(l.waitIdle());
    QCOMPARE(l.written, (QStringList{"D5 11 FF 10 01 AA", "D5 11 FF 10 00 AA"}));
    // Both switches go out as one action with one journal line.
    QCOMPARE(l.journalLines(1), QStringList{"schedule: power on, power off = done"});
}

void TestPowerSchedule::offFiresNothing()
{
    Layer l(QStringLiteral("schedule on=1\r\n"), QStringLiteral("[scene]\r\nShutdownTime=08:00:00\r\n"));
    l.now = at("2026-12-10T07:59:59.300");
    l.timed->load();
    timed::PowerScheduleRunner& schedule = l.timed->schedule();
    QSignalSpy enabled(&schedule, &timed::PowerScheduleRunner::enabledChanged);
    // The stored switch made it enabled on load. Turning it off emits enabledChanged once,
    // carrying false.
    schedule.setEnabled(false);
    QCOMPARE(enabled.size(), 1);
    QVERIFY(!enabled.first().at(0).toBool());
    // This step crosses the shutdown time of 08:00:00 but fires nothing.
    l.now = l.now.addSecs(1);
    schedule.checkNow();
    QVERIFY(l.waitIdle());
    QVERIFY(l.written.isEmpty());
    QVERIFY(l.timed->runningTimedFunctions(true).isEmpty());
}

void TestPowerSchedule::editsAreStoredAtOnceAndTheTimesAtExit()
{
    Layer l;
    l.timed->load();
    timed::PowerScheduleRunner& schedule = l.timed->schedule();
    // The off time is passed back unchanged, so only BootTime changes and is stored.
    schedule.setTimes(QTime(7, 30, 0), schedule.settings().offTime);
    ConfigStore after(l.cfg.path());
    QCOMPARE(after.get(keys::BootTime), scenes::storedTimeText(QTime(7, 30, 0)));
    QVERIFY(!after.contains(QStringLiteral("scene"), QStringLiteral("ShutdownTime")));  // only what changed
    schedule.setEnabled(true);
    // Each setEnabled stores ScheduleOn at once.
    QVERIFY(ConfigStore(l.cfg.path()).get(keys::ScheduleOn));
    schedule.setEnabled(false);
    QVERIFY(!ConfigStore(l.cfg.path()).get(keys::ScheduleOn));
    l.timed->closing();
    const ConfigStore atExit(l.cfg.path());
    QCOMPARE(atExit.get(keys::BootTime), scenes::storedTimeText(QTime(7, 30, 0)));
    // The exit writes both times. The off time is the value loaded from the defaults, untouched
    // since.
    QCOMPARE(atExit.get(keys::ShutdownTime), scenes::storedTimeText(QTime(10, 21, 15)));
}

void TestPowerSchedule::aStoreThatFailsIsReportedAndTheScheduleRunsAllTheSame()
{
    Layer l;
    l.timed->load();
    timed::PowerScheduleRunner& schedule = l.timed->schedule();
    QSignalSpy errors(l.timed.get(), &timed::TimedFunctions::errorToShow);
    // cfg.ini has become a folder: no write can succeed.
    QVERIFY(QFile::remove(l.cfg.path()));
    QVERIFY(QDir().mkdir(l.cfg.path()));
    l.now = at("2026-12-10T07:29:59.300");
    schedule.setTimes(QTime(7, 30, 0), schedule.settings().offTime);
    // Each failed store gives one error with text: one for setTimes, and one more for setEnabled
    // below.
    QCOMPARE(errors.size(), 1);
    QVERIFY(!errors.first().at(0).toString().isEmpty());
    schedule.setEnabled(true);
    QCOMPARE(errors.size(), 2);
    // The failed stores do not stop the schedule, which still fires at 07:30:00.
    QVERIFY(schedule.enabled());
    schedule.checkNow();
    l.now = l.now.addSecs(1);
    schedule.checkNow();
    QVERIFY(l.waitIdle());
    QCOMPARE(l.written, QStringList{"D5 11 FF 10 01 AA"});
}

void TestPowerSchedule::storedTimesThatAreNoTimesTakeTheDefaults()
{
    // A boot time that does not parse, and a shutdown time with a one-digit hour.
    Layer l({}, QStringLiteral("[scene]\r\nBootTime=tea time\r\nShutdownTime=6:30:00\r\n"));
    QSignalSpy errors(l.timed.get(), &timed::TimedFunctions::errorToShow);
    l.timed->load();
    // The unreadable boot time falls back to the default of 22:21:15.
    QCOMPARE(l.timed->schedule().settings().onTime, QTime(22, 21, 15));
    // The one-digit hour is read as a time.
    QCOMPARE(l.timed->schedule().settings().offTime, QTime(6, 30, 0));
    QVERIFY(!l.timed->schedule().enabled());
    // Falling back to the defaults on load is not reported as an error.
    QVERIFY(errors.isEmpty());
}

QTEST_GUILESS_MAIN(TestPowerSchedule)
#include "tst_powerschedule.moc"
