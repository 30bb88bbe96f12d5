// The timed functions switched by a front end: the runners the pages switch,
// refusals that say why, and a journal line for every switch.

#include "timed/frontendtimed.h"
#include "timedlayer.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace qv;
using actions::TimedFunction;
using Layer = qv::test::TimedLayer;

// Registering TimedFunction as a metatype lets QTest use it as a data column and QFETCH read it
// back.
Q_DECLARE_METATYPE(qv::actions::TimedFunction)

class TestFrontEndTimed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchesWhatThePagesSwitch_data();
    void switchesWhatThePagesSwitch();
    void offStopsAndAgainChangesNothing();
    void aStoreFailureIsToldAsTheClients();
};

void TestFrontEndTimed::switchesWhatThePagesSwitch_data()
{
    QTest::addColumn<TimedFunction>("function");
    QTest::addColumn<bool>("linkOpen");
    QTest::addColumn<QString>("browseStart");  // the browse pages' start box
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("runs");

    // Builds one row. An empty reason means the switch is expected to succeed.
    const auto row = [](const char* name, TimedFunction f, bool open, const char* start, const char* why, bool runs) {
        QTest::newRow(name) << f << open << QString::fromUtf8(start) << QString::fromUtf8(why) << runs;
    };
    row("matrix browse", TimedFunction::MatrixBrowse, true, "1", "", true);
    row("scene browse", TimedFunction::SceneBrowse, true, "1", "", true);
    row("matrix cycle", TimedFunction::MatrixCycle, true, "1", "", true);
    row("scene cycle", TimedFunction::SceneCycle, true, "1", "", true);
    row("schedule", TimedFunction::PowerSchedule, true, "1", "", true);
    // An unreadable start box makes each browse refuse, and the refusal gives its reason.
    row("matrix browse, no number", TimedFunction::MatrixBrowse, true, "x", "its settings hold no usable number", false);
    row("scene browse, no number", TimedFunction::SceneBrowse, true, "x", "its settings hold no usable number", false);
    // A closed link refuses the browses and the cycles.
    row("matrix browse, link closed", TimedFunction::MatrixBrowse, false, "1", "link closed", false);
    row("scene cycle, link closed", TimedFunction::SceneCycle, false, "1", "link closed", false);
    // The schedule sends nothing between its times, so it switches on even with the link closed.
    row("schedule, link closed", TimedFunction::PowerSchedule, false, "1", "", true);
}

void TestFrontEndTimed::switchesWhatThePagesSwitch()
{
    QFETCH(TimedFunction, function);
    QFETCH(bool, linkOpen);
    QFETCH(QString, browseStart);
    QFETCH(QString, why);
    QFETCH(bool, runs);
    Layer l;
    l.timed->load();
    if (!linkOpen)
        l.link.close();
    // Valid texts let the matrix cycle start: inputs 1..2, outputs 1..1, every 5 seconds.
    l.timed->matrixCycle().settings().texts = {"1", "2", "1", "1", "5"};
    // Both browses share the BrowseRunner base, so one loop sets the start box of each through its
    // own startField.
    for (timed::BrowseRunner* browse : {static_cast<timed::BrowseRunner*>(&l.timed->matrixBrowse()),
                                        static_cast<timed::BrowseRunner*>(&l.timed->sceneBrowse())})
        browse->settings().setText(browse->startField(), browseStart);
    timed::FrontEndTimed timed(*l.timed, *l.actions);

    // setRunning returns the refusal reason, or an empty string when the switch went through.
    QCOMPARE(timed.setRunning(function, true, actions::Origin::Remote), why);
    QCOMPARE(timed.running(function), runs);
    // Switching one function must start no other. A failure names the one that is running.
    for (const TimedFunction other : actions::kTimedFunctions) {
        if (other != function)
            QVERIFY2(!timed.running(other), qPrintable(actions::timedFunctionName(other)));
    }
    // Gives e.g. "remote: <name> on = refused: link closed" for a refused row and "… on = done"
    // otherwise.
    const QString outcome = why.isEmpty() ? QStringLiteral("done") : QStringLiteral("refused: ") + why;
    QCOMPARE(l.journalLines(1), QStringList{QStringLiteral("remote: %1 on = %2")
                                                .arg(actions::timedFunctionName(function), outcome)});
    // Stops whatever the row started before the layer is destroyed.
    l.timed->stopTimedSending();
}

void TestFrontEndTimed::offStopsAndAgainChangesNothing()
{
    Layer l;
    l.timed->load();
    timed::FrontEndTimed timed(*l.timed, *l.actions);
    QCOMPARE(timed.setRunning(TimedFunction::SceneBrowse, true, actions::Origin::Remote), QString());
    // A second "on" is still "done" and journaled, but it leaves the browse on, unlike a page's
    // toggle.
    QCOMPARE(timed.setRunning(TimedFunction::SceneBrowse, true, actions::Origin::Remote), QString());
    QVERIFY(l.timed->sceneBrowse().browsing());  // a second "on" did not toggle it off
    QCOMPARE(timed.setRunning(TimedFunction::SceneBrowse, false, actions::Origin::Remote), QString());
    QVERIFY(!l.timed->sceneBrowse().browsing());
    // Off needs no link: closing it first stops nothing it should not.
    QCOMPARE(timed.setRunning(TimedFunction::PowerSchedule, true, actions::Origin::Remote), QString());
    // The link closes while the schedule is on. The "off" that follows must still succeed.
    l.link.close();
    QCOMPARE(timed.setRunning(TimedFunction::PowerSchedule, false, actions::Origin::Remote), QString());
    QVERIFY(!l.timed->schedule().enabled());
    // Every call is journaled, repeats included, so there are five lines for five calls.
    QCOMPARE(l.journalLines(5),
             (QStringList{"remote: scene-browse on = done", "remote: scene-browse on = done",
                          "remote: scene-browse off = done", "remote: schedule on = done", "remote: schedule off = done"}));
}

void TestFrontEndTimed::aStoreFailureIsToldAsTheClients()
{
    Layer l;
    l.timed->load();
    timed::FrontEndTimed timed(*l.timed, *l.actions);
    QList<actions::Origin> askers;
    // askedBy is read at the moment of each error, which records who asked for the store that
    // failed.
    connect(l.timed.get(), &timed::TimedFunctions::errorToShow, this,
            [&](const QString&) { askers << l.timed->askedBy(); });
    // cfg.ini has become a folder: no write can succeed.
    QVERIFY(QFile::remove(l.cfg.path()));
    QVERIFY(QDir().mkdir(l.cfg.path()));
    // The store fails, but the switch is not refused: the failure goes to errorToShow and the
    // returned reason stays empty.
    QCOMPARE(timed.setRunning(TimedFunction::SceneBrowse, true, actions::Origin::Remote), QString());
    l.timed->sceneBrowse().toggle();  // the page's own press
    // The window boxes only its own press's error; the client's is a notice there.
    QCOMPARE(askers, (QList<actions::Origin>{actions::Origin::Remote, actions::Origin::Window}));
}

QTEST_MAIN(TestFrontEndTimed)
#include "tst_frontendtimed.moc"
