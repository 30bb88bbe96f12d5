// The timed functions together: what runs, by name in the order of their
// pages, what the link's end stops, and the clock of seconds that steps both
// browses.

#include "timedlayer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qv;
using Layer = qv::test::TimedLayer;

class TestTimedFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whatRunsIsNamedInPageOrder_data();
    void whatRunsIsNamedInPageOrder();
    void theLinksEndStopsAllButTheSchedule();
    void oneClockOfSecondsStepsBothBrowses();
};

void TestTimedFunctions::whatRunsIsNamedInPageOrder_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("names");
    // The names come in page order whatever the start order, in the language the flag picks.
    QTest::newRow("Chinese") << false << QStringList{"预案循环调入", "矩阵浏览", "预案浏览", "矩阵循环", "定时开关机"};
    QTest::newRow("English") << true
                             << QStringList{"Scene cycle", "Matrix browse", "Scene browse", "Matrix cycle", "Power schedule"};
}

void TestTimedFunctions::whatRunsIsNamedInPageOrder()
{
    QFETCH(bool, english);
    QFETCH(QStringList, names);
    Layer l;
    l.timed->load();
    QVERIFY(l.timed->runningTimedFunctions(english).isEmpty());
    // Started in another order than their pages'.
    l.timed->schedule().setEnabled(true);
    // Valid texts are needed, or the matrix cycle would refuse to start.
    l.timed->matrixCycle().settings().texts = {"1", "2", "1", "1", "5"};
    l.timed->matrixCycle().start();
    l.timed->sceneBrowse().toggle();
    l.timed->matrixBrowse().toggle();
    l.timed->sceneCycle().start();
    QCOMPARE(l.timed->runningTimedFunctions(english), names);
    // Stops what was started before the layer is destroyed.
    l.timed->stopTimedSending();
}

void TestTimedFunctions::theLinksEndStopsAllButTheSchedule()
{
    Layer l;
    l.timed->load();
    // With nothing running, the call returns false.
    QVERIFY(!l.timed->stopTimedSending());
    l.timed->schedule().setEnabled(true);
    // The schedule is never stopped here and does not count as stopped.
    QVERIFY(!l.timed->stopTimedSending());  // the schedule alone: nothing stopped
    l.timed->matrixCycle().settings().texts = {"1", "2", "1", "1", "5"};
    l.timed->matrixCycle().start();
    l.timed->sceneBrowse().toggle();
    l.timed->sceneCycle().start();
    // The spies start after the starts, so each counts only what stopTimedSending does.
    QSignalSpy browse(&l.timed->sceneBrowse(), &timed::BrowseRunner::browsingChanged);
    QSignalSpy cycle(&l.timed->sceneCycle(), &timed::SceneCycleRunner::stopped);
    QVERIFY(l.timed->stopTimedSending());
    // Only the schedule is still running afterwards.
    QCOMPARE(l.timed->runningTimedFunctions(true), QStringList{"Power schedule"});
    QCOMPARE(browse.size(), 1);
    QCOMPARE(cycle.size(), 1);
    // The cycles' timers must be stopped as well, not only marked as stopped.
    QVERIFY(!l.timed->matrixCycle().findChild<QTimer*>(QStringLiteral("Timer2"))->isActive());
    QVERIFY(!l.timed->sceneCycle().findChild<QTimer*>(QStringLiteral("Timer3"))->isActive());
}

void TestTimedFunctions::oneClockOfSecondsStepsBothBrowses()
{
    Layer l(test::kVideoMatrix,
            QStringLiteral("[scene]\r\nMatrix 1=02\r\nMatrix 2=1\r\nMatrix 3=3\r\nMatrix 4=1\r\nscene A=7\r\nTime C=1\r\n"));
    l.timed->load();
    // Both browses step from this one one-second timer on the timed functions, not from timers of
    // their own.
    auto* clock = l.timed->findChild<QTimer*>(QStringLiteral("BrowseClock"));
    QVERIFY(clock && clock->isActive());
    QCOMPARE(clock->interval(), 1000);
    l.timed->matrixBrowse().toggle();
    l.timed->sceneBrowse().toggle();
    // One second tick steps both browses, the matrix browse first, as the order of the frames
    // shows.
    l.timed->secondTick();
    QVERIFY(l.waitIdle());
    QCOMPARE(l.written, (QStringList{"FF 01 03 01 03 AA", "D5 11 FF A1 07 AA"}));
}

QTEST_GUILESS_MAIN(TestTimedFunctions)
#include "tst_timedfunctions.moc"
