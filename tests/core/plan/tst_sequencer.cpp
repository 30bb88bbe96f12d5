/*
 * Exercises Sequencer, which plays queued Plans of writes, pauses, log lines, stops and uncuttable
 * stretches through a PortRouter. It hands the sequencer a RecordingRouter that keeps every write
 * with its port and a nanosecond timestamp. Each test builds plans, enqueues them, waits on the
 * idle signal or polls isBusy, then compares the recorded bytes, their timing, and the planEnded,
 * progress, logLine and planStopped signals against expected lists. Several tests call back into
 * the sequencer from its own signal handlers (enqueue, stop, cut, stopWaiting) to pin down that
 * each plan ends exactly once and that later plans still play. The last test checks that the
 * firmware upgrade plan keeps all of its writes inside one uncuttable stretch.
 */
#include "plan/sequencer.h"
#include "unitsettings/settingplans.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace qv;

namespace {
// One write as the router saw it. atNs is read from the router's clock when write is called, so
// the difference between two entries is the real time between two writes.
struct Recorded {
    PortId port;
    QByteArray bytes;
    qint64 atNs;
};
// A PortRouter that only appends each write to writes. The clock starts in the constructor, so all
// timestamps share one origin and only their differences matter.
class RecordingRouter : public PortRouter {
public:
    RecordingRouter() { clock.start(); }
    void write(PortId port, const QByteArray& bytes) override { writes.append({port, bytes, clock.nsecsElapsed()}); }
    QList<Recorded> writes;
    QElapsedTimer clock;
};
// Builds count two-byte frames, each the tag followed by the index k as a raw byte, with a pause
// after each. For example, frames('a', 3, 5) writes 61 00, 61 01 and 61 02 with 5 ms after each:
// six steps and 15 ms nominal.
Plan frames(char tag, int count, int pauseMs)
{
    Plan p;
    for (int k = 0; k < count; ++k) {
        p.write(PortId::Wall, QByteArray(1, tag) + char(k));
        p.pause(pauseMs);
    }
    return p;
}
}  // namespace

class TestSequencer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plansPlayInOrderWithoutInterleaving();
    void pausesAreMinimums();
    void logsAndStopsAreReported();
    void operatorStopDropsWhatIsLeft();
    void progressCountsDownNominalTime();
    void enqueueFromASignalHandler();
    void planWithoutPausesFinishesAtOnce();
    void everyPlanEndsOnceWithItsOutcome();
    void droppingTheQueueLetsThePlanUnderWayFinish();
    void stopFromAnEndHandlerEndsNothingTwice();
    void cancelDropsOnlyAWaitingPlan();
    void aHandlerThatStopsAndQueuesEndsOnlyThePlanItStopped_data();
    void aHandlerThatStopsAndQueuesEndsOnlyThePlanItStopped();
    void aStopWaitsForTheUncuttableStretch_data();
    void aStopWaitsForTheUncuttableStretch();
    void theUpgradeCannotBeCutBetweenItsFrames_data();
    void theUpgradeCannotBeCutBetweenItsFrames();
};

void TestSequencer::plansPlayInOrderWithoutInterleaving()
{
    RecordingRouter router;
    Sequencer seq(&router);
    QSignalSpy idle(&seq, &Sequencer::idle);
    // Plan a pauses longer than plan b, so if plans were interleaved by time, b frames would
    // overtake. The expected hex list requires all of a to come first.
    seq.enqueue(frames('a', 3, 5));
    seq.enqueue(frames('b', 3, 1));
    // The first plan's pause has not run out yet, so the sequencer is still busy on return from
    // enqueue.
    QVERIFY(seq.isBusy());
    QVERIFY(idle.wait(2000));
    QStringList order;
    for (const auto& r : router.writes)
        order << QString::fromLatin1(r.bytes.toHex());
    QCOMPARE(order, (QStringList{"6100", "6101", "6102", "6200", "6201", "6202"}));
    QVERIFY(!seq.isBusy());
}

void TestSequencer::pausesAreMinimums()
{
    RecordingRouter router;
    Sequencer seq(&router);
    QSignalSpy idle(&seq, &Sequencer::idle);
    // Uneven pauses, including 1 and 3 ms ones, so that a gap shorter than its pause shows up
    // wherever it happens.
    const int pauses[] = {20, 1, 7, 50, 3, 20, 20};
    Plan p;
    for (int ms : pauses) {
        p.write(PortId::Wall, "x");
        p.pause(ms);
    }
    p.write(PortId::Wall, "end");
    seq.enqueue(p);
    QVERIFY(idle.wait(3000));
    // Seven x writes plus the closing end write.
    QCOMPARE(router.writes.size(), 8);
    for (int k = 0; k < 7; ++k) {
        const qint64 gap = router.writes[k + 1].atNs - router.writes[k].atNs;
        // Only a lower bound is checked, since timers may fire late. The next write must not come
        // before the pause has run; for example, 20 ms must give at least 20 000 000 ns.
        QVERIFY2(gap >= qint64(pauses[k]) * 1000000, qPrintable(QStringLiteral("gap %1 ns after a %2 ms pause").arg(gap).arg(pauses[k])));
    }
}

void TestSequencer::logsAndStopsAreReported()
{
    RecordingRouter router;
    Sequencer seq(&router);
    QSignalSpy logs(&seq, &Sequencer::logLine);
    QSignalSpy stops(&seq, &Sequencer::planStopped);
    QSignalSpy idle(&seq, &Sequencer::idle);
    Plan first;
    first.write(PortId::Video, "1");
    first.log(QStringLiteral("->one"));
    first.stop(QStringLiteral("'A1' is not a valid integer value (视频矩阵ID)"));
    Plan second;
    second.write(PortId::RgbDvi, "2");
    seq.enqueue(first);
    seq.enqueue(second);
    // Both plans have no pause and may finish inside enqueue. A wait started after idle was
    // already emitted would time out, so the test waits only while still busy.
    if (seq.isBusy())
        QVERIFY(idle.wait(1000));
    // One log line and one stop come from the first plan. Its write plus the second plan's write
    // make two writes.
    QCOMPARE(logs.size(), 1);
    QCOMPARE(logs[0][0].toString(), QStringLiteral("->one"));
    QCOMPARE(stops.size(), 1);
    QCOMPARE(router.writes.size(), 2);  // the next plan still plays
    QCOMPARE(router.writes[1].port, PortId::RgbDvi);
}

void TestSequencer::operatorStopDropsWhatIsLeft()
{
    RecordingRouter router;
    Sequencer seq(&router);
    seq.enqueue(frames('a', 10, 20));
    seq.enqueue(frames('b', 10, 20));
    // Waits until playback is partway through plan a before the operator stop.
    QTRY_VERIFY_WITH_TIMEOUT(router.writes.size() >= 2, 2000);
    seq.stop();
    const int written = int(router.writes.size());
    // The stop takes effect at once: not busy right after the call, and 100 ms later, longer than
    // several 20 ms pauses, no further write has arrived.
    QVERIFY(!seq.isBusy());
    QTest::qWait(100);
    QCOMPARE(router.writes.size(), written);
    // And it takes new work afterwards.
    QSignalSpy idle(&seq, &Sequencer::idle);
    seq.enqueue(frames('c', 2, 1));
    QVERIFY(idle.wait(1000));
    // The new plan's last frame is c followed by byte 1, so neither stopped plan left frames
    // queued behind it.
    QCOMPARE(router.writes.back().bytes, QByteArray("c\x01"));
}

void TestSequencer::progressCountsDownNominalTime()
{
    RecordingRouter router;
    Sequencer seq(&router);
    QSignalSpy progress(&seq, &Sequencer::progress);
    QSignalSpy idle(&seq, &Sequencer::idle);
    seq.enqueue(frames('a', 3, 10));  // 6 steps, 30 ms
    QVERIFY(idle.wait(1000));
    // There is one progress signal per pause. The first reads 2 of 6 steps with 30 ms left,
    // counting the pause just begun. The third reads 10 ms left of 30 ms in all, so time left
    // follows the nominal pauses, not measured time.
    QCOMPARE(progress.size(), 3);
    QCOMPARE(progress[0][0].toInt(), 2);
    QCOMPARE(progress[0][1].toInt(), 6);
    QCOMPARE(progress[0][2].toLongLong(), 30);
    QCOMPARE(progress[2][2].toLongLong(), 10);
    QCOMPARE(progress[2][3].toLongLong(), 30);
}

void TestSequencer::enqueueFromASignalHandler()
{
    RecordingRouter router;
    Sequencer seq(&router);
    QSignalSpy idle(&seq, &Sequencer::idle);
    bool once = false;
    // Enqueues from inside the logLine emission, which happens within the outer enqueue. The once
    // flag keeps later log lines from queuing again.
    connect(&seq, &Sequencer::logLine, &seq, [&] {
        if (!once) {
            once = true;
            Plan p;
            p.write(PortId::Wall, "late");
            seq.enqueue(p);
        }
    });
    Plan p;
    p.log(QStringLiteral("x"));
    p.write(PortId::Wall, "first");
    p.pause(2);
    p.write(PortId::Wall, "second");
    seq.enqueue(p);
    QVERIFY(idle.wait(1000));
    QCOMPARE(router.writes.size(), 3);
    // The late plan waits its turn: it plays after both writes of the running plan, not between
    // them.
    QCOMPARE(router.writes[2].bytes, QByteArray("late"));
}

void TestSequencer::planWithoutPausesFinishesAtOnce()
{
    RecordingRouter router;
    Sequencer seq(&router);
    Plan p;
    p.write(PortId::Wall, "a");
    p.write(PortId::Video, "b");
    seq.enqueue(p);
    // With no pause the whole plan plays inside enqueue, so the sequencer is idle again on return.
    QVERIFY(!seq.isBusy());
    QCOMPARE(router.writes.size(), 2);
}

namespace {
// Records every planEnded in emission order, so tests check both the outcomes and the order in
// which plans ended.
struct Ends {
    QList<QPair<PlanId, PlanOutcome>> list;
    explicit Ends(Sequencer& seq)
    {
        QObject::connect(&seq, &Sequencer::planEnded, &seq, [this](PlanId id, PlanOutcome o) { list.append({id, o}); });
    }
};
// A one-write plan that ends in a stop step, which gives the Stopped outcome.
Plan stopping()
{
    Plan p;
    p.write(PortId::Wall, "s");
    p.stop(QStringLiteral("no number"));
    return p;
}
}  // namespace

void TestSequencer::everyPlanEndsOnceWithItsOutcome()
{
    RecordingRouter router;
    Sequencer seq(&router);
    Ends ends(seq);
    QSignalSpy idle(&seq, &Sequencer::idle);
    const PlanId played = seq.enqueue(frames('a', 2, 5));
    const PlanId stopped = seq.enqueue(stopping());
    const PlanId last = seq.enqueue(frames('b', 1, 1));
    // Ids are nonzero and distinct; zero is what currentPlan reports when nothing plays.
    QVERIFY(played != 0 && played != stopped && stopped != last);
    QVERIFY(seq.isPending(last));
    QVERIFY(idle.wait(1000));
    // An id stops being pending once its plan has ended, whatever the outcome.
    QVERIFY(!seq.isPending(played) && !seq.isPending(last));
    const QList<QPair<PlanId, PlanOutcome>> want{
        {played, PlanOutcome::Played}, {stopped, PlanOutcome::Stopped}, {last, PlanOutcome::Played}};
    QCOMPARE(ends.list, want);

    // The operator's stop ends the plan under way and the queued ones as dropped.
    ends.list.clear();
    const PlanId long1 = seq.enqueue(frames('c', 10, 20));
    const PlanId long2 = seq.enqueue(frames('d', 10, 20));
    // The first long plan starts on enqueue and sits in its first 20 ms pause, while the second
    // waits.
    QCOMPARE(seq.currentPlan(), long1);
    seq.stop();
    const QList<QPair<PlanId, PlanOutcome>> dropped{{long1, PlanOutcome::Dropped}, {long2, PlanOutcome::Dropped}};
    // The operator stop reports the plan under way as Dropped too, ahead of the queued one.
    QCOMPARE(ends.list, dropped);
    QCOMPARE(seq.currentPlan(), PlanId(0));
}

void TestSequencer::droppingTheQueueLetsThePlanUnderWayFinish()
{
    RecordingRouter router;
    Sequencer seq(&router);
    Ends ends(seq);
    QSignalSpy idle(&seq, &Sequencer::idle);
    const PlanId first = seq.enqueue(frames('a', 3, 10));
    const PlanId second = seq.enqueue(frames('b', 3, 10));
    // dropQueued ends only queued plans. The one under way keeps playing, so it ends after the
    // dropped one.
    seq.dropQueued();
    QVERIFY(seq.isPending(first));
    QVERIFY(!seq.isPending(second));
    QVERIFY(idle.wait(1000));
    // Only plan a's three frames went out.
    QCOMPARE(router.writes.size(), 3);
    const QList<QPair<PlanId, PlanOutcome>> want{{second, PlanOutcome::Dropped}, {first, PlanOutcome::Played}};
    QCOMPARE(ends.list, want);
}

void TestSequencer::stopFromAnEndHandlerEndsNothingTwice()
{
    RecordingRouter router;
    Sequencer seq(&router);
    Ends ends(seq);
    // Stops from inside the first plan's planEnded. The second plan must still end once, as
    // Dropped, and the first must not be reported again.
    connect(&seq, &Sequencer::planEnded, &seq, [&](PlanId, PlanOutcome o) {
        if (o == PlanOutcome::Played)
            seq.stop();
    });
    QSignalSpy idle(&seq, &Sequencer::idle);
    const PlanId first = seq.enqueue(frames('a', 1, 5));
    const PlanId second = seq.enqueue(frames('b', 1, 5));
    QVERIFY(idle.wait(1000));
    const QList<QPair<PlanId, PlanOutcome>> want{{first, PlanOutcome::Played}, {second, PlanOutcome::Dropped}};
    QCOMPARE(ends.list, want);
    QVERIFY(!seq.isBusy());
}

void TestSequencer::cancelDropsOnlyAWaitingPlan()
{
    RecordingRouter router;
    Sequencer seq(&router);
    Ends ends(seq);
    QSignalSpy idle(&seq, &Sequencer::idle);
    const PlanId first = seq.enqueue(frames('a', 2, 10));
    const PlanId second = seq.enqueue(frames('b', 2, 10));
    const PlanId third = seq.enqueue(frames('c', 1, 10));
    QVERIFY(!seq.cancel(first));  // under way: it finishes
    QVERIFY(seq.cancel(second));
    QVERIFY(!seq.cancel(second));  // ended once only
    QVERIFY(!seq.isPending(second));
    QVERIFY(idle.wait(1000));
    QCOMPARE(router.writes.size(), 3);
    // The third write is c with byte 0, the third plan's only frame, so nothing of the cancelled
    // plan b went out.
    QCOMPARE(router.writes[2].bytes, QByteArray("c") + char(0));
    const QList<QPair<PlanId, PlanOutcome>> want{
        {second, PlanOutcome::Dropped}, {first, PlanOutcome::Played}, {third, PlanOutcome::Played}};
    // The cancelled plan ends first, at the cancel call, before the plan under way finishes.
    QCOMPARE(ends.list, want);
}

void TestSequencer::aHandlerThatStopsAndQueuesEndsOnlyThePlanItStopped_data()
{
    // Which signal of the first plan the handler runs in: a message box opened
    // there runs its own event loop, in which a remote "stop" and new actions arrive.
    QTest::addColumn<QString>("during");
    // Each row's tag selects one of the connect branches below.
    QTest::newRow("its error") << "stop";
    QTest::newRow("its log line") << "log";
    QTest::newRow("its step") << "step";
    QTest::newRow("its end") << "end";
}

void TestSequencer::aHandlerThatStopsAndQueuesEndsOnlyThePlanItStopped()
{
    QFETCH(QString, during);
    RecordingRouter router;
    Sequencer seq(&router);
    Ends ends(seq);
    Plan first;
    first.write(PortId::Wall, "a");
    first.log(QStringLiteral("first"));
    first.stop(QStringLiteral("no number"));
    // Ids of the plans the handler queues; they stay zero until it runs.
    PlanId second = 0, third = 0;
    bool done = false;
    const auto stopAndQueue = [&] {
        // std::exchange lets the handler act only once, although planEnded and the other signals
        // also fire for the later plans.
        if (std::exchange(done, true))
            return;
        // In the end row the first plan has already ended, so it needs no stop. In the other rows
        // the stop cuts the first plan midway.
        if (during != u"end")
            seq.stop();
        Plan p;
        p.write(PortId::Wall, "b");
        second = seq.enqueue(p);
        p = Plan();
        p.write(PortId::Wall, "c");
        third = seq.enqueue(p);
    };
    if (during == u"stop")
        connect(&seq, &Sequencer::planStopped, &seq, stopAndQueue);
    else if (during == u"log")
        connect(&seq, &Sequencer::logLine, &seq, stopAndQueue);
    else if (during == u"step")
        connect(&seq, &Sequencer::stepStarted, &seq, [&](const Step& s) {
            // Only the first plan's log step triggers, which is the same moment as the log row but
            // seen through stepStarted.
            if (s.kind == Step::Kind::Log)
                stopAndQueue();
        });
    else
        connect(&seq, &Sequencer::planEnded, &seq, stopAndQueue);
    const PlanId id = seq.enqueue(first);
    // Plans may finish inside enqueue or later, so polling isBusy avoids a wait on an idle signal
    // that may already have been emitted.
    QTRY_VERIFY(!seq.isBusy());
    // Both later plans went out whole and ended once each as played.
    QStringList sent;
    for (const Recorded& r : router.writes)
        sent << QString::fromLatin1(r.bytes);
    // The first entry is the first plan's a; b and c must follow whole.
    QCOMPARE(sent.mid(1), (QStringList{"b", "c"}));
    QCOMPARE(ends.list.size(), 3);
    QCOMPARE(ends.list[0].first, id);
    // The first plan ends as Stopped or Dropped depending on the moment of the handler, but never
    // as Played.
    QVERIFY(ends.list[0].second != PlanOutcome::Played);
    const QList<QPair<PlanId, PlanOutcome>> later{{second, PlanOutcome::Played}, {third, PlanOutcome::Played}};
    QCOMPARE(ends.list.mid(1), later);
}

void TestSequencer::aStopWaitsForTheUncuttableStretch_data()
{
    QTest::addColumn<QByteArray>("at");  // the write whose start the stop comes at
    QTest::addColumn<bool>("cut");       // the link is gone: the stretch is no shelter
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("waited");
    // A plan queued after the stop ("later") plays once the stop has taken effect.
    QTest::newRow("before the stretch") << QByteArray("a0") << false << QStringList{"later"} << false;
    // A stop at or inside the stretch is held until c2 has gone out, and only then does later
    // play.
    QTest::newRow("at its first frame") << QByteArray("c0") << false << QStringList{"a0", "c0", "c1", "c2", "later"} << true;
    QTest::newRow("inside it") << QByteArray("c1") << false << QStringList{"a0", "c0", "c1", "c2", "later"} << true;
    QTest::newRow("at its last frame") << QByteArray("c2") << false << QStringList{"a0", "c0", "c1", "c2", "later"} << true;
    // After the stretch, the stop acts at once and z never goes out.
    QTest::newRow("after it") << QByteArray("z") << false << QStringList{"a0", "c0", "c1", "c2", "later"} << false;
    // A cut ends the plan even inside the stretch, so c1 never goes out.
    QTest::newRow("link lost inside it") << QByteArray("c1") << true << QStringList{"a0", "c0", "later"} << false;
}

void TestSequencer::aStopWaitsForTheUncuttableStretch()
{
    QFETCH(QByteArray, at);
    QFETCH(bool, cut);
    QFETCH(QStringList, written);
    QFETCH(bool, waited);
    RecordingRouter router;
    Sequencer seq(&router);
    Ends ends(seq);
    QSignalSpy idle(&seq, &Sequencer::idle);
    QSignalSpy stretchEnded(&seq, &Sequencer::uncuttableEnded);
    Plan upgrade;
    upgrade.pause(1);  // both plans are queued before anything plays
    upgrade.write(PortId::Wall, "a0");
    upgrade.pause(1);
    // Opens the stretch with a Chinese label and an English one; seq.uncuttable() exposes the
    // English one to the handler.
    upgrade.beginUncuttable(QStringLiteral("单元 1,1"), QStringLiteral("unit 1,1"));
    for (const char* frame : {"c0", "c1", "c2"}) {
        upgrade.write(PortId::Wall, frame);
        upgrade.pause(3);
    }
    upgrade.endUncuttable();
    upgrade.write(PortId::Wall, "z");
    upgrade.pause(1);
    upgrade.write(PortId::Wall, "zz");
    Plan waiting;
    waiting.write(PortId::Wall, "queued");
    Plan later;
    later.write(PortId::Wall, "later");

    bool stopReturned = true;
    bool waitingShown = false;
    QString stretchShown;
    // Acts at the start of the write whose bytes equal at, before those bytes go out. This is why
    // the a0 row writes only later.
    connect(&seq, &Sequencer::stepStarted, &seq, [&](const Step& step) {
        if (step.bytes != at)
            return;
        // uncuttable() is non-null only while the stretch is playing, so stretchShown stays empty
        // in the a0 and z rows.
        if (const Step* u = seq.uncuttable())
            stretchShown = u->english;
        if (cut)
            seq.cut();
        else
            stopReturned = seq.stop();
        // stopWaiting reports a held stop; the final check shows it clears once the stop has taken
        // effect.
        waitingShown = seq.stopWaiting();
        seq.enqueue(later);
    });
    const PlanId first = seq.enqueue(upgrade);
    const PlanId second = seq.enqueue(waiting);
    QVERIFY(idle.wait(2000));

    QStringList sent;
    for (const auto& r : router.writes)
        sent << QString::fromLatin1(r.bytes);
    QCOMPARE(sent, written);
    QCOMPARE(stopReturned, !waited);
    QCOMPARE(waitingShown, waited);
    QCOMPARE(stretchShown, at.startsWith('c') ? QStringLiteral("unit 1,1") : QString());
    // uncuttableEnded fires when the stretch plays out to its end: when the stop waited, or when
    // the stop came at z, after c2. It does not fire when the stop or cut came before the stretch
    // ended.
    QCOMPARE(stretchEnded.size(), waited || at == "z" ? 1 : 0);
    // The waiting plan went with the stop at once; the upgrade ended once, dropped.
    using End = QPair<PlanId, PlanOutcome>;
    // When the stop is held, the waiting plan is dropped at once and the upgrade only after its
    // stretch, so the first two ends swap order.
    QCOMPARE(ends.list.value(0), (End{waited ? second : first, PlanOutcome::Dropped}));
    QCOMPARE(ends.list.value(1), (End{waited ? first : second, PlanOutcome::Dropped}));
    QCOMPARE(ends.list.size(), 3);
    QCOMPARE(ends.list.value(2).second, PlanOutcome::Played);
    QVERIFY(!seq.stopWaiting());
}

void TestSequencer::theUpgradeCannotBeCutBetweenItsFrames_data()
{
    QTest::addColumn<std::optional<wall::Model>>("model");
    QTest::newRow("three steps") << std::optional<wall::Model>();
    QTest::newRow("EBONY: one step") << std::optional(wall::Model::Ebony);
}

void TestSequencer::theUpgradeCannotBeCutBetweenItsFrames()
{
    QFETCH(std::optional<wall::Model>, model);
    Addressing a;
    a.selection = Selection{1, 1, 2, 2};
    // Builds the upgrade plan for a 2 by 2 selection starting at unit 1,1, with a default link.
    const Plan plan = unitsettings::firmwareUpgradePlan(WallLink{}, a, model);
    const auto& steps = plan.steps();
    qsizetype begin = -1, end = -1, firstWrite = -1, lastWrite = -1;
    // Records the last begin and end markers and the first and last write.
    for (qsizetype k = 0; k < steps.size(); ++k) {
        if (steps[k].kind == Step::Kind::UncutBegin)
            begin = k;
        if (steps[k].kind == Step::Kind::UncutEnd)
            end = k;
        if (steps[k].kind == Step::Kind::Write) {
            lastWrite = k;
            if (firstWrite < 0)
                firstWrite = k;
        }
    }
    // Every write must lie between the begin and end markers.
    QVERIFY(begin >= 0 && begin < firstWrite);
    QVERIFY(end > lastWrite);
    // The final frame differs by one byte between the plan with no model and the Ebony plan.
    QCOMPARE(steps[lastWrite].bytes.toHex(' ').toUpper(), model ? QByteArray("D5 11 22 C0 00 AA") : QByteArray("D5 11 22 C0 02 AA"));
    // Both labels give the selected range and the unit count, which for 2 by 2 units is 4.
    QCOMPARE(steps[begin].text, QStringLiteral("单元 1,1 - 2,2（共 4 个）"));
    QCOMPARE(steps[begin].english, QStringLiteral("units 1,1 - 2,2 (4 units)"));
}

// Runs the tests without a GUI application; the moc include supplies the slot metadata.
QTEST_GUILESS_MAIN(TestSequencer)
#include "tst_sequencer.moc"
