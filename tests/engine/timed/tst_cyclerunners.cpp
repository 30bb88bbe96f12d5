// The matrix and scene cycles without a window: their steps through the
// action layer, what they store and when, the scene on the wall and the
// seconds to the next one on a clock the test moves, and a value that is
// no number ending a cycle with one report.

#include "config/configstore.h"
#include "manualtime.h"
#include "timedlayer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qv;
using Layer = qv::test::TimedLayer;

namespace {

// The schedule section given as cfg.ini text. Its five keys load into the matrix cycle's five text
// boxes in the order MatrixStart, MatrixEnd, PanelStart, PanelEnd, Sec, so the first test reads
// them back as "5", "6", "1", "3", "2".
const QString kCycleKeys = QStringLiteral("[schedule]\r\nMatrixStart=5\r\nMatrixEnd=6\r\nPanelStart=1\r\nPanelEnd=3\r\nSec=2\r\n");

// Collects the first argument of each emitted signal as an int, in the order the signals came, so
// a spy's whole history compares as one list. An empty spy gives an empty list.
QList<int> ints(const QSignalSpy& spy)
{
    QList<int> out;
    for (const auto& args : spy)
        out << args.first().toInt();
    return out;
}

}  // namespace

class TestCycleRunners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matrixCycleRunsWhatItStartedWithAndStoresIt();
    void matrixCycleWithAnIdThatIsNoNumberDoesNotStart();
    void sceneCycleRecallsInTurnAndShowsEachOnceOnTheWall();
    void sceneCycleWithoutATimerRunsUntilStopped();
    void sceneCycleStopDropsAWaitingRecall();
    void sceneCycleCountsTheSecondsOnItsClock();
    void sceneCycleStartOrStepThatIsNoNumber_data();
    void sceneCycleStartOrStepThatIsNoNumber();
};

void TestCycleRunners::matrixCycleRunsWhatItStartedWithAndStoresIt()
{
    Layer l(test::kVideoMatrix, kCycleKeys);
    l.timed->load();
    timed::MatrixCycleRunner& cycle = l.timed->matrixCycle();
    QCOMPARE(cycle.settings().texts, (std::array<QString, 5>{"5", "6", "1", "3", "2"}));
    // The PanelEnd box changes from 3 to 2 before the start. The stored PanelEnd then shows that
    // start stores what was typed, not what was loaded.
    cycle.settings().texts[3] = QStringLiteral("2");
    QSignalSpy started(&cycle, &timed::MatrixCycleRunner::started);
    cycle.start();
    QCOMPARE(started.size(), 1);
    auto* timer = cycle.findChild<QTimer*>(QStringLiteral("Timer2"));
    QVERIFY(timer && timer->isActive());
    // The interval comes from Sec: 2 seconds gives 2 × 1000 = 2000 ms.
    QCOMPARE(timer->interval(), 2000);
    // Stored at once, not only at exit.
    QCOMPARE(ConfigStore(l.cfg.path()).get(keys::PanelEnd), 2);
    // The start itself sends the first step, so its frames must be out before the ticks add more.
    QVERIFY(l.waitIdle());
    cycle.tick();  // the inputs wrap at once: nothing this tick
    cycle.tick();
    QVERIFY(l.waitIdle());
    // The start's pair of frames comes first, and then the second tick's pair. The first tick adds
    // nothing.
    QCOMPARE(l.written, (QStringList{"FF 01 03 05 01 AA", "FF 01 03 06 02 AA", "FF 01 03 05 01 AA", "FF 01 03 06 02 AA"}));
    // The whole step is one journal line. It names the first frame and marks the rest with an
    // ellipsis.
    QCOMPARE(l.journalLines(1), QStringList{"cycle: matrix cycle: send FF 01 03 05 01 AA … = done"});
    // The units that outputs 1 and 2 feed show the inputs last sent to them (no unit frame yet: no signal type).
    QCOMPARE(wall::unitFace(l.wall.knowledge(1, 1), true).text, QStringLiteral("Input 5"));
    QCOMPARE(wall::unitFace(l.wall.knowledge(2, 1), true).text, QStringLiteral("Input 6"));
    // The third unit is fed by no output in the 1..2 range, so it knows of no matrix state.
    QCOMPARE(l.wall.knowledge(3, 1).matrix, wall::MatrixState::None);
    // This returns true because a running cycle was stopped.
    QVERIFY(l.timed->stopTimedSending());
    QVERIFY(!cycle.running());
    // Typed but not started: the exit stores what it started with.
    cycle.settings().texts[2] = QStringLiteral("9");
    l.timed->closing();
    const ConfigStore after(l.cfg.path());
    QCOMPARE(after.get(keys::PanelStart), 1);
    QCOMPARE(after.get(keys::PanelEnd), 2);
    QCOMPARE(after.get(keys::Sec), 2);
}

void TestCycleRunners::matrixCycleWithAnIdThatIsNoNumberDoesNotStart()
{
    // A matrix id that is no number. The start must refuse before it stores or sends anything.
    Layer l(QStringLiteral("videomux=7\r\nvideo_id=zz\r\n"), kCycleKeys);
    l.timed->load();
    timed::MatrixCycleRunner& cycle = l.timed->matrixCycle();
    QSignalSpy started(&cycle, &timed::MatrixCycleRunner::started);
    QSignalSpy errors(l.actions.get(), &OperatorActions::errorToShow);
    const QByteArray before = l.cfg.bytes();
    cycle.start();
    QVERIFY(!cycle.running());
    QVERIFY(started.isEmpty());
    // The cfg.ini bytes are unchanged, which shows that a refused start stores nothing.
    QCOMPARE(l.cfg.bytes(), before);
    // QTRY_COMPARE runs the event loop until the report arrives, so the error may be delivered
    // after start has returned.
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY2(errors.first().at(0).toString().contains(QStringLiteral("zz")), qPrintable(errors.first().at(0).toString()));
    QVERIFY(l.written.isEmpty());
}

void TestCycleRunners::sceneCycleRecallsInTurnAndShowsEachOnceOnTheWall()
{
    Layer l;
    timed::SceneCycleRunner& cycle = l.timed->sceneCycle();
    // Only the end is set, so the start scene and the step seconds keep the runner's own values.
    // That is where the 10000 ms interval comes from.
    cycle.settings().end = QStringLiteral("3");
    QSignalSpy entries(&cycle, &timed::SceneCycleRunner::entryChosen);
    QSignalSpy chosen(l.actions.get(), &OperatorActions::sceneChosen);
    cycle.start();
    QVERIFY(cycle.running());
    auto* timer = cycle.findChild<QTimer*>(QStringLiteral("Timer3"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 10000);
    // The start emits entry 0 while onWall is still 0: the scene is chosen but nothing has been
    // recalled yet.
    QCOMPARE(ints(entries), QList<int>{0});  // the start's entry at once
    QCOMPARE(cycle.onWall(), 0);
    QList<int> onWall;
    // Four ticks over scenes 1..3 show the wrap: 1, 2, 3 and then 1 again.
    for (int k = 0; k < 4; ++k) {
        cycle.tick();
        QVERIFY(l.waitIdle());
        onWall << cycle.onWall();
    }
    QCOMPARE(l.written, (QStringList{"D5 11 FF A1 01 AA", "D5 11 FF A1 02 AA", "D5 11 FF A1 03 AA", "D5 11 FF A1 01 AA"}));
    QCOMPARE(onWall, (QList<int>{1, 2, 3, 1}));
    // Entries are zero-based, one below the scene number: scene 1 is entry 0, and scene 3 is entry
    // 2. The start's own 0 comes first.
    QCOMPARE(ints(entries), (QList<int>{0, 0, 1, 2, 0}));
    // The other front ends follow.
    QCOMPARE(ints(chosen), (QList<int>{1, 2, 3, 1}));
    QCOMPARE(l.journalLines(1), QStringList{"cycle: scene recall 1 = done"});
}

void TestCycleRunners::sceneCycleWithoutATimerRunsUntilStopped()
{
    Layer l;
    timed::SceneCycleRunner& cycle = l.timed->sceneCycle();
    // Start and end are the same scene, so there is nothing to step to.
    cycle.settings().start = QStringLiteral("4");
    cycle.settings().end = QStringLiteral("4");
    QSignalSpy stopped(&cycle, &timed::SceneCycleRunner::stopped);
    cycle.start();
    // It counts as running and is listed by name, but no timer runs, so there are no seconds to
    // the next scene.
    QVERIFY(cycle.running() && !cycle.timerRunning());
    QCOMPARE(cycle.secondsToNext(), std::nullopt);
    QCOMPARE(l.timed->runningTimedFunctions(true), QStringList{"Scene cycle"});
    QVERIFY(l.timed->stopTimedSending());
    QVERIFY(!cycle.running());
    QCOMPARE(stopped.size(), 1);
    // Stopping a one-scene cycle sends nothing.
    QVERIFY(l.written.isEmpty());
}

void TestCycleRunners::sceneCycleStopDropsAWaitingRecall()
{
    Layer l;
    timed::SceneCycleRunner& cycle = l.timed->sceneCycle();
    cycle.settings().end = QStringLiteral("3");
    cycle.start();
    // The spy is made after the start, so the start's own entry 0 is not counted.
    QSignalSpy entries(&cycle, &timed::SceneCycleRunner::entryChosen);
    // The long pause holds the first recall in the sequencer, so the ticks that follow find it
    // still waiting.
    l.queueLongPause();
    cycle.tick();
    cycle.tick();  // the first recall still waits: no second one
    QCOMPARE(l.sequencer.pendingPlans(), 1);
    // The counter still advanced on each tick, even though no second plan was queued.
    QCOMPARE(cycle.machine().counter(), 2);
    cycle.stop();
    // Stopping the cycle removes the waiting plan from the sequencer.
    QCOMPARE(l.sequencer.pendingPlans(), 0);
    QVERIFY(l.waitIdle());
    // Dropped before it went out: the wall did not change.
    QVERIFY(l.written.isEmpty());
    QVERIFY(entries.isEmpty());
    QCOMPARE(cycle.onWall(), 0);
}

void TestCycleRunners::sceneCycleCountsTheSecondsOnItsClock()
{
    test::ManualTimeSource clock;
    Layer l;
    timed::SceneCycleRunner& cycle = l.timed->sceneCycle();
    // With the test's clock the seconds to the next scene follow only clock.advance, never real
    // time.
    cycle.useClock(clock);
    cycle.settings() = {QStringLiteral("2"), QStringLiteral("4"), 25};
    // Setting the counter to 2 makes the tick recall scene 2, as onWall shows.
    cycle.machine().setCounter(2);
    QSignalSpy progress(&cycle, &timed::SceneCycleRunner::progressChanged);
    cycle.start();
    QCOMPARE(cycle.secondsToNext(), 25);
    clock.advance(4000);
    QCOMPARE(cycle.secondsToNext(), 21);
    // After 4400 ms, 25 − 4.4 = 20.6 seconds remain, which rounds up to 21.
    clock.advance(400);
    QCOMPARE(cycle.secondsToNext(), 21);  // whole seconds, rounded up
    cycle.tick();
    QCOMPARE(cycle.secondsToNext(), 25);  // counted from the tick
    QVERIFY(l.waitIdle());
    QCOMPARE(cycle.onWall(), 2);
    QCOMPARE(progress.size(), 2);  // the tick, and the recall on the wall
    // 30 seconds passes the 25-second step, and the count stops at 0 rather than going below it.
    clock.advance(30000);
    QCOMPARE(cycle.secondsToNext(), 0);
}

void TestCycleRunners::sceneCycleStartOrStepThatIsNoNumber_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("origin");  // who the report is journaled as
    // An end that is no number is refused at start, so the report comes from the window's press.
    QTest::newRow("an end that is no number") << test::kVideoMatrix << "x" << false << "'x'" << "window";
    // An unreadable response time lets the cycle start. The first tick fails, stops it and reports
    // it as the cycle.
    QTest::newRow("a response time that is no number")
        << QStringLiteral("mux_delay1=soon\r\n") << "3" << true << "'soon'" << "cycle";
}

void TestCycleRunners::sceneCycleStartOrStepThatIsNoNumber()
{
    QFETCH(QString, settings);
    QFETCH(QString, end);
    QFETCH(bool, starts);
    QFETCH(QString, message);
    QFETCH(QString, origin);
    // The row's text becomes the settings of the layer.
    Layer l(settings);
    // With the link set, the tick's recall needs the response time, so an unreadable mux_delay1
    // fails on the tick and not at the start.
    l.comm.videoLinkage = true;  // the recall waits the response time after the matrices
    timed::SceneCycleRunner& cycle = l.timed->sceneCycle();
    cycle.settings().end = end;
    QSignalSpy errors(l.actions.get(), &OperatorActions::errorToShow);
    QSignalSpy stopped(&cycle, &timed::SceneCycleRunner::stopped);
    cycle.start();
    QCOMPARE(cycle.running(), starts);
    if (starts) {
        cycle.tick();
        QVERIFY(!cycle.running());
        QVERIFY(l.waitIdle());
    }
    QVERIFY(!cycle.running());
    // A refused start emits no stopped signal. A failed tick emits exactly one.
    QCOMPARE(stopped.size(), starts ? 1 : 0);
    QTRY_COMPARE(errors.size(), 1);
    // The extra wait shows that no second report comes later for the same failure.
    QTest::qWait(20);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().at(0).toString().contains(message), qPrintable(errors.first().at(0).toString()));
    QCOMPARE(l.lastEntry().origin, origin);
}

QTEST_GUILESS_MAIN(TestCycleRunners)
#include "tst_cyclerunners.moc"
