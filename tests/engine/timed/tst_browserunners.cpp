// The two browses without a window: their steps through the action layer,
// the interval counted in seconds of their clock, a field that is no number
// ending the browse with one report, and their keys stored when switched.

#include "config/configstore.h"
#include "timedlayer.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using Layer = qv::test::TimedLayer;

namespace {

// Matrix browse keys in [scene]. Once they are loaded, the start input reads 1 and the steps go to
// output 3, alternating inputs 1 and 2.
const QString kMatrixKeys = QStringLiteral("[scene]\r\nMatrix 1=02\r\nMatrix 2=1\r\nMatrix 3=3\r\nMatrix 4=1\r\n");

// Ticks the browse's clock n times, each step played out before the next.
bool secondsPass(Layer& l, int n)
{
    // Stops at the first tick whose step does not play out, so the caller's QVERIFY fails there.
    for (int k = 0; k < n; ++k) {
        l.timed->secondTick();
        if (!l.waitIdle())
            return false;
    }
    return true;
}

}  // namespace

// Exercises the matrix and scene browse runners of the timed layer by ticking their clock by hand.
class TestBrowseRunners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matrixBrowseStepsThroughItsInputs();
    void sceneBrowseStepsEveryIntervalAndStoresItsKeys();
    void aStepReadsTheSettingsAsTheyStand();
    void aFieldThatIsNoNumberEndsTheBrowseOnce_data();
    void aFieldThatIsNoNumberEndsTheBrowseOnce();
    void aStartThatIsNoNumberStartsAndStoresNothing();
    void aSlowStepIsNotQueuedTwiceAndAStopDropsIt();
    void rewindTakesTheStartAndReportsABadOne();
    void storeFailureIsReportedNotBoxed();
};

void TestBrowseRunners::matrixBrowseStepsThroughItsInputs()
{
    Layer l(test::kVideoMatrix, kMatrixKeys);
    l.timed->load();
    timed::MatrixBrowseRunner& browse = l.timed->matrixBrowse();
    QCOMPARE(browse.settings().text(timed::MatrixBrowseRunner::StartInput), QStringLiteral("1"));
    QSignalSpy changed(&browse, &timed::BrowseRunner::browsingChanged);
    browse.toggle();
    QVERIFY(browse.browsing());
    QCOMPARE(changed.size(), 1);
    // Three ticks give three writes, so the loaded interval is one second, and the input wraps
    // from 2 back to the start, 1.
    QVERIFY(secondsPass(l, 3));
    // Output 3 gets inputs 1, 2, 1 ("FF id 03 input output AA").
    QCOMPARE(l.written, (QStringList{"FF 01 03 01 03 AA", "FF 01 03 02 03 AA", "FF 01 03 01 03 AA"}));
    // journalLines(1) is the latest journal line only, the third step.
    QCOMPARE(l.journalLines(1), QStringList{"browse: matrix browse: send FF 01 03 01 03 AA = done"});
    // Output 3 feeds unit 3,1 of the 3 × 3 wall: it shows the input last sent.
    QCOMPARE(wall::unitFace(l.wall.knowledge(3, 1), true).text, QStringLiteral("Input 1"));
    QCOMPARE(l.wall.knowledge(3, 1).matrix, wall::MatrixState::Switched);
    // Once toggled off, two more ticks add nothing, so the count stays at 3.
    browse.toggle();
    QVERIFY(!browse.browsing());
    QVERIFY(secondsPass(l, 2));
    QCOMPARE(l.written.size(), 3);
}

// The scene browse, as loaded by default, with its fields edited before starting.
void TestBrowseRunners::sceneBrowseStepsEveryIntervalAndStoresItsKeys()
{
    Layer l;
    l.timed->load();
    timed::SceneBrowseRunner& browse = l.timed->sceneBrowse();
    QCOMPARE(browse.settings().text(timed::SceneBrowseRunner::Interval), QStringLiteral("10"));
    browse.settings().setText(timed::SceneBrowseRunner::StartScene, QStringLiteral("4"));
    browse.settings().setText(timed::SceneBrowseRunner::EndScene, QStringLiteral("5"));
    // An interval of 2 means one step for every two ticks.
    browse.settings().setText(timed::SceneBrowseRunner::Interval, QStringLiteral("2"));
    const QByteArray before = l.cfg.bytes();
    QVERIFY(secondsPass(l, 2));  // not browsing: nothing, nothing stored
    QVERIFY(l.written.isEmpty());
    QCOMPARE(l.cfg.bytes(), before);
    // Turning the browse on stores the start scene, end scene and interval at once, before any
    // tick.
    browse.toggle();
    ConfigStore after(l.cfg.path());
    QCOMPARE(after.get(keys::SceneA), QStringLiteral("4"));
    QCOMPARE(after.get(keys::SceneB), QStringLiteral("5"));
    QCOMPARE(after.get(keys::TimeC), QStringLiteral("2"));
    // Six ticks at interval 2 make three steps: scene 4, then 5, then back to 4.
    QVERIFY(secondsPass(l, 6));
    QCOMPARE(l.written, (QStringList{"D5 11 FF A1 04 AA", "D5 11 FF A1 05 AA", "D5 11 FF A1 04 AA"}));
    QCOMPARE(l.journalLines(1), QStringList{"browse: scene browse: send D5 11 FF A1 04 AA = done"});
}

// Each step reads the fields at the moment it runs. After step 1 (input 1 to output 3), output 5
// and end 3 give input 2 to output 5, then input 3 to output 5.
void TestBrowseRunners::aStepReadsTheSettingsAsTheyStand()
{
    Layer l(test::kVideoMatrix, kMatrixKeys);
    l.timed->load();
    timed::MatrixBrowseRunner& browse = l.timed->matrixBrowse();
    browse.toggle();
    QVERIFY(secondsPass(l, 1));
    browse.settings().setText(timed::MatrixBrowseRunner::Output, QStringLiteral("5"));
    browse.settings().setText(timed::MatrixBrowseRunner::EndInput, QStringLiteral("3"));
    QVERIFY(secondsPass(l, 2));
    QCOMPARE(l.written, (QStringList{"FF 01 03 01 03 AA", "FF 01 03 02 05 AA", "FF 01 03 03 05 AA"}));
}

// Rows give the field to spoil, its text and a substring of the report. "0" parses as a number but
// is refused as an interval below 1.
void TestBrowseRunners::aFieldThatIsNoNumberEndsTheBrowseOnce_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("interval") << int(timed::MatrixBrowseRunner::Interval) << "1s" << "'1s'";
    QTest::newRow("interval below 1") << int(timed::MatrixBrowseRunner::Interval) << "0" << "'0' 太短";
    QTest::newRow("end") << int(timed::MatrixBrowseRunner::EndInput) << "x" << "'x'";
    QTest::newRow("output") << int(timed::MatrixBrowseRunner::Output) << "three" << "'three'";
}

void TestBrowseRunners::aFieldThatIsNoNumberEndsTheBrowseOnce()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Layer l(test::kVideoMatrix, kMatrixKeys);
    l.timed->load();
    timed::MatrixBrowseRunner& browse = l.timed->matrixBrowse();
    QSignalSpy errors(l.actions.get(), &OperatorActions::errorToShow);
    browse.toggle();
    browse.settings().setText(field, text);
    // Over three ticks, the first bad step stops the browse, and nothing is written.
    QVERIFY(secondsPass(l, 3));
    QVERIFY(!browse.browsing());
    QTRY_COMPARE(errors.size(), 1);  // shown once the tick has returned
    // An extra 20 ms confirms that no second report follows.
    QTest::qWait(20);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().at(0).toString().contains(message), qPrintable(errors.first().at(0).toString()));
    QVERIFY(l.written.isEmpty());
    // The other browse goes on.
    QVERIFY(!l.timed->sceneBrowse().browsing());
}

// A start scene that is no integer refuses the toggle: browsingChanged stays silent and the config
// file keeps its bytes.
void TestBrowseRunners::aStartThatIsNoNumberStartsAndStoresNothing()
{
    Layer l;
    l.timed->load();
    timed::SceneBrowseRunner& browse = l.timed->sceneBrowse();
    browse.settings().setText(timed::SceneBrowseRunner::StartScene, QStringLiteral("1a"));
    QSignalSpy errors(l.actions.get(), &OperatorActions::errorToShow);
    QSignalSpy changed(&browse, &timed::BrowseRunner::browsingChanged);
    const QByteArray before = l.cfg.bytes();
    browse.toggle();
    QVERIFY(!browse.browsing());
    QVERIFY(changed.isEmpty());
    QCOMPARE(l.cfg.bytes(), before);
    QTRY_COMPARE(errors.size(), 1);
    // The report quotes the bad text and then names the field.
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("'1a' is not a valid integer value (起始预案)"));
    // Said as the window's own, as the button always did.
    QCOMPARE(l.lastEntry().origin, QStringLiteral("window"));
}

// Behind a long pause, three ticks queue only one step, and stopTimedSending drops that queued
// step.
void TestBrowseRunners::aSlowStepIsNotQueuedTwiceAndAStopDropsIt()
{
    Layer l(test::kVideoMatrix, kMatrixKeys);
    l.timed->load();
    timed::MatrixBrowseRunner& browse = l.timed->matrixBrowse();
    browse.toggle();
    l.queueLongPause();
    for (int k = 0; k < 3; ++k)
        l.timed->secondTick();
    QCOMPARE(l.sequencer.pendingPlans(), 1);  // one step behind the pause
    // Returns true while something was running or queued, and false on the second call.
    QVERIFY(l.timed->stopTimedSending());
    QCOMPARE(l.sequencer.pendingPlans(), 0);
    QVERIFY(!l.timed->stopTimedSending());  // nothing runs any more
    QVERIFY(l.waitIdle());
    QVERIFY(l.written.isEmpty());
}

void TestBrowseRunners::rewindTakesTheStartAndReportsABadOne()
{
    Layer l(test::kVideoMatrix, kMatrixKeys);
    l.timed->load();
    timed::MatrixBrowseRunner& browse = l.timed->matrixBrowse();
    browse.toggle();
    QVERIFY(secondsPass(l, 2));
    // After steps for inputs 1 and 2, a rewind that is not stopped makes the next write use input
    // 1 again.
    QVERIFY(!browse.rewind().stopped());
    QVERIFY(secondsPass(l, 1));
    QCOMPARE(l.written.value(2), QStringLiteral("FF 01 03 01 03 AA"));  // from the start again
    browse.settings().setText(timed::MatrixBrowseRunner::StartInput, QStringLiteral("x"));
    // A start that is no integer makes rewind() report stopped, yet the browse keeps running.
    QVERIFY(browse.rewind().stopped());
    QVERIFY(browse.browsing());  // the report is the caller's; the browse goes on
}

// Writing the config fails, but toggling still starts the browse and reports the failure once
// through TimedFunctions::errorToShow.
void TestBrowseRunners::storeFailureIsReportedNotBoxed()
{
    Layer l;
    l.timed->load();
    QSignalSpy errors(l.timed.get(), &timed::TimedFunctions::errorToShow);
    // cfg.ini has become a folder: no write can succeed.
    QVERIFY(QFile::remove(l.cfg.path()));
    QVERIFY(QDir().mkdir(l.cfg.path()));
    l.timed->sceneBrowse().toggle();
    QVERIFY(l.timed->sceneBrowse().browsing());  // it browses all the same
    QCOMPARE(errors.size(), 1);
    QVERIFY(!errors.first().at(0).toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestBrowseRunners)
#include "tst_browserunners.moc"
