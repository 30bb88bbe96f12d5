// The action layer on its own, without a window.

#include "actionlayer.h"

#include "actions/visibletext.h"
#include "frontends/clientactions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Selection is used as a data column type in refusalsQueueNothing_data, which needs this
// declaration.
Q_DECLARE_METATYPE(qv::Selection)

using namespace qv;
using actions::Origin;
using Layer = qv::test::ActionLayer;

// Each slot builds its own Layer, so no queue, journal or wall state carries over from one test to
// the next.
class TestOperatorActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frontEndExecuteRunsTheButtonsPlan();
    void refusalsQueueNothing_data();
    void refusalsQueueNothing();
    void cellsShowWhatWasSent();
    void aPlansOwnErrorIsReportedOnceWhenQueued();
    void stopJournalsWhoStoppedWhat();
    void cancelDropsOnlyAWaitingAction();
    void powerAndFreezeShowInTheUnits();
    void aJournalThatCannotBeWrittenChangesNoResult();
    void refusedLoginsAreJournaledAndLogged();
    void journalLinesNameThePlanAndTheClient_data();
    void journalLinesNameThePlanAndTheClient();
    void sourceGivesEachTypesChannelNames();
    void queueingBehindAnotherIsToldAsProgress();
    void wholeWallPowerFromAnyPlanShowsInTheUnits_data();
    void wholeWallPowerFromAnyPlanShowsInTheUnits();
    void sceneChosenWhateverTheOrigin_data();
    void sceneChosenWhateverTheOrigin();
};

void TestOperatorActions::frontEndExecuteRunsTheButtonsPlan()
{
    Layer l;
    QSignalSpy executed(l.actions.get(), &OperatorActions::executed);
    // The lower-case "rgb" is accepted, and the journal line below records it as "RGB".
    const actions::Queued q = l.actions->execute(Selection{1, 1, 2, 2}, QStringLiteral("rgb"), 3, Origin::Remote);
    QVERIFY2(q.ok(), qPrintable(q.error));
    QVERIFY(l.waitIdle());
    // RGB's signal code to the block 1,1:2,2, as the window's button sends it.
    QCOMPARE(l.written, QStringList{QStringLiteral("D5 11 22 20 02 AA")});
    QCOMPARE(l.system.saves, 1);  // the execute saves the system configuration once
    QCOMPARE(executed.size(), 1);
    const auto request = executed.first().at(0).value<ExecuteRequest>();
    // Positions count from zero: RGB sits at position 1 of the signal types, and channel 3 is at
    // position 2.
    QCOMPARE(request.signalPosition, 1);
    QCOMPARE(request.channelPosition, 2);
    QCOMPARE(executed.first().at(1).value<Origin>(), Origin::Remote);
    const actions::JournalEntry e = l.lastEntry();
    QCOMPARE(e.origin, QStringLiteral("remote"));
    QCOMPARE(e.action, QStringLiteral("execute 1,1:2,2 RGB 3"));
    QCOMPARE(e.outcome, QStringLiteral("done"));
    // The journal on disk holds the same line.
    QCOMPARE(actions::ActionJournal::readTail(l.journal.path(), 1).value(0), e);
}

void TestOperatorActions::refusalsQueueNothing_data()
{
    QTest::addColumn<bool>("linkOpen");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("channel");
    QTest::addColumn<Selection>("block");
    QTest::addColumn<QString>("error");
    const Selection onWall{1, 1, 3, 3};
    QTest::newRow("link closed") << false << false << "RGB" << 1 << onWall << "link closed";
    QTest::newRow("closing") << true << true << "RGB" << 1 << onWall << "program closing";
    QTest::newRow("unknown type") << true << false << "XYZ" << 1 << onWall << "unknown signal type XYZ";
    // Channels start at 1, so 0 is refused, just as 100 is refused at the top end.
    QTest::newRow("channel 0") << true << false << "RGB" << 0 << onWall << "bad channel 0";
    QTest::newRow("channel 100") << true << false << "RGB" << 100 << onWall << "bad channel 100";
    // Selection{1, 1, 4, 1} reaches a fourth unit on a 3 by 3 wall.
    QTest::newRow("off the wall") << true << false << "RGB" << 1 << Selection{1, 1, 4, 1}
                                  << "selection 1,1:4,1 off the wall";
}

void TestOperatorActions::refusalsQueueNothing()
{
    QFETCH(bool, linkOpen);
    QFETCH(bool, closing);
    QFETCH(QString, signal);
    QFETCH(int, channel);
    QFETCH(Selection, block);
    QFETCH(QString, error);
    Layer l;
    l.setLinkOpen(linkOpen);
    l.actions->setClosing(closing);
    const actions::Queued q = l.actions->execute(block, signal, channel, Origin::Web);
    // Plan id 0 marks a request that never queued.
    QCOMPARE(q.id, PlanId(0));
    QCOMPARE(q.error, error);
    QVERIFY(!l.sequencer.isBusy());
    QVERIFY(l.written.isEmpty());
    QCOMPARE(l.system.saves, 0);
    // A refusal is still journaled under the origin that asked for it, with "refused: " put before
    // the error text.
    QCOMPARE(l.lastEntry().origin, QStringLiteral("web"));
    QCOMPARE(l.lastEntry().outcome, QStringLiteral("refused: ") + error);
}

void TestOperatorActions::cellsShowWhatWasSent()
{
    // Matrix first with a response time that is no number: the plan stops
    // before its unit frames, so the cells keep what the wall shows.
    Layer stopping(QStringLiteral("comm_send_cfg=1\r\nmux_delay1=x\r\n"));
    // With linkage on, the matrix commands go before the unit frames, so the bad response time
    // stops the plan first.
    stopping.source.linkage = true;
    stopping.wall.setTexts({{1, 1, QStringLiteral("OLD")}});
    QVERIFY(stopping.actions->execute(Selection{1, 1, 1, 1}, QStringLiteral("RGB"), 1, Origin::Remote).ok());
    QVERIFY(stopping.waitIdle());
    QCOMPARE(stopping.wall.text(1, 1), QStringLiteral("OLD"));

    // Queued behind a long plan: nothing changes until the unit frame goes out.
    Layer waiting;
    waiting.wall.setTexts({{1, 1, QStringLiteral("OLD")}});
    waiting.queueLongPause();
    QVERIFY(waiting.actions->execute(Selection{1, 1, 1, 1}, QStringLiteral("RGB"), 1, Origin::Remote).ok());
    // Checked right after execute returns: the plan is still waiting behind the pause, so the cell
    // is unchanged.
    QCOMPARE(waiting.wall.text(1, 1), QStringLiteral("OLD"));
    QVERIFY(waiting.waitIdle());
    // Only the start is checked, because the stored cell text holds more lines after the signal
    // type.
    QVERIFY(waiting.wall.text(1, 1).startsWith(QStringLiteral("RGB")));

    // Stopped while waiting: it never went out, so the cell stays.
    Layer dropped;
    dropped.wall.setTexts({{1, 1, QStringLiteral("OLD")}});
    dropped.queueLongPause();
    QVERIFY(dropped.actions->execute(Selection{1, 1, 1, 1}, QStringLiteral("RGB"), 1, Origin::Remote).ok());
    // Stopping while the execute still waits drops it before any unit frame goes out.
    dropped.actions->stop(Origin::Window);
    QVERIFY(dropped.waitIdle());
    QCOMPARE(dropped.wall.text(1, 1), QStringLiteral("OLD"));
}

void TestOperatorActions::aPlansOwnErrorIsReportedOnceWhenQueued()
{
    Layer l(QStringLiteral("comm_send_cfg=1\r\nmux_delay1=x\r\n"));
    l.source.linkage = true;
    QSignalSpy shown(l.actions.get(), &OperatorActions::errorToShow);
    l.queueLongPause();
    QVERIFY(l.actions->execute(Selection{1, 1, 1, 1}, QStringLiteral("RGB"), 1, Origin::Remote).ok());
    QCOMPARE(shown.size(), 0);  // never inside the handler that queued it
    // The report arrives later from the event loop, so QTRY_COMPARE waits for it.
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY(l.sequencer.isBusy());  // reported while it still waits
    // The message names the value that is not a number.
    QVERIFY(shown.first().first().toString().contains(QStringLiteral("x")));
    // Dropped before it reached its error: no second report, and the journal says why it ended.
    l.actions->stop(Origin::Window);
    QTest::qWait(20);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(l.lastEntry().outcome, QStringLiteral("stopped: stop pressed"));

    // Played to its error: the journal names it.
    QVERIFY(l.actions->execute(Selection{1, 1, 1, 1}, QStringLiteral("RGB"), 1, Origin::Remote).ok());
    QVERIFY(l.waitIdle());
    QVERIFY2(l.lastEntry().outcome.startsWith(QStringLiteral("error: ")), qPrintable(l.lastEntry().outcome));
    // The second report is also delivered later, so it is awaited as well.
    QTRY_COMPARE(shown.size(), 2);
}

void TestOperatorActions::stopJournalsWhoStoppedWhat()
{
    Layer l;
    QSignalSpy stopped(l.actions.get(), &OperatorActions::stopped);
    l.queueLongPause();
    // The power-on queues behind the long pause, under the schedule's origin.
    QVERIFY(l.actions->power(true, Origin::Schedule).ok());
    l.actions->stop(Origin::Remote);
    // The oldest entry comes first: the pause that was playing, then the waiting power-on. A
    // single stop ends both, and each line names the origin that pressed it.
    const QList<actions::JournalEntry> tail = l.actions->journalTail(2);
    QCOMPARE(tail.size(), 2);
    QCOMPARE(tail[0].outcome, QStringLiteral("stopped: stop pressed (remote)"));
    QCOMPARE(tail[1].origin, QStringLiteral("schedule"));
    QCOMPARE(tail[1].action, QStringLiteral("power on"));
    QCOMPARE(tail[1].outcome, QStringLiteral("stopped: stop pressed (remote)"));
    QCOMPARE(stopped.size(), 1);
    QVERIFY(stopped.first().first().toString().startsWith(QStringLiteral("已停止")));
    // Neither plan reached a write, so no frame went out.
    QVERIFY(l.written.isEmpty());
}

void TestOperatorActions::cancelDropsOnlyAWaitingAction()
{
    Layer l;
    const PlanId playing = l.queueLongPause();
    const actions::Queued waiting = l.actions->power(false, Origin::Remote);
    // A plan that is already playing cannot be cancelled; only a waiting one can.
    QVERIFY(!l.actions->cancel(playing));
    QVERIFY(l.actions->cancel(waiting.id));
    QCOMPARE(l.lastEntry().outcome, QStringLiteral("stopped: its client left"));
    QVERIFY(l.waitIdle());
    QVERIFY(l.written.isEmpty());
    // The long pause plays to its end and is journaled as done.
    QCOMPARE(l.lastEntry().action, QStringLiteral("pause"));
    QCOMPARE(l.lastEntry().outcome, QStringLiteral("done"));
}

void TestOperatorActions::powerAndFreezeShowInTheUnits()
{
    Layer l;
    QVERIFY(l.actions->power(false, Origin::Web).ok());
    QVERIFY(l.waitIdle());
    QCOMPARE(l.written, QStringList{QStringLiteral("D5 11 FF 10 00 AA")});
    const actions::WallView off = l.actions->wall();
    // The layer's wall has 3 by 3 units, and after the whole-wall power-off every one of them
    // reads off.
    QCOMPARE(off.units.size(), 9);
    for (const actions::UnitView& u : off.units)
        QVERIFY(u.poweredOff);
    // The freeze is queued together with the power-on, which ends it when it plays.
    QVERIFY(l.actions->unitCommand(Selection{2, 2, 2, 2}, cmd::Freeze, 1, Origin::Web).ok());
    QVERIFY(l.actions->power(true, Origin::Web).ok());
    QVERIFY(l.waitIdle());
    QVERIFY(!l.wall.poweredOff(2, 2));
    QVERIFY(!l.wall.frozen(2, 2));  // the power command ended the freeze
    QVERIFY(l.actions->unitCommand(Selection{2, 2, 2, 2}, cmd::Freeze, 1, Origin::Web).ok());
    QVERIFY(l.waitIdle());
    QVERIFY(l.wall.frozen(2, 2));
    // Only the selected unit is frozen.
    QVERIFY(!l.wall.frozen(1, 1));
    QVERIFY(l.actions->execute(Selection{2, 2, 2, 2}, QStringLiteral("VIDEO"), 1, Origin::Web).ok());
    QVERIFY(l.waitIdle());
    QVERIFY(!l.wall.frozen(2, 2));  // a new source ends it too
}

void TestOperatorActions::aJournalThatCannotBeWrittenChangesNoResult()
{
    QTemporaryDir dir;
    // A plain file named "blocked" sits where the journal path needs a folder, so every journal
    // write fails.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Layer l({}, dir.filePath(QStringLiteral("blocked/quorvane-actions.log")));
    QSignalSpy warnings(l.actions.get(), &OperatorActions::logLine);
    QSignalSpy ended(l.actions.get(), &OperatorActions::actionEnded);
    QVERIFY(l.actions->power(true, Origin::Remote).ok());
    QVERIFY(l.actions->power(false, Origin::Remote).ok());
    QVERIFY(l.waitIdle());
    // The frames still go out in order: failing to journal does not hold an action back.
    QCOMPARE(l.written, (QStringList{QStringLiteral("D5 11 FF 10 01 AA"), QStringLiteral("D5 11 FF 10 00 AA")}));
    QCOMPARE(ended.size(), 2);
    for (const auto& e : ended)
        QCOMPARE(e.at(1).value<PlanOutcome>(), PlanOutcome::Played);
    QCOMPARE(warnings.size(), 1);  // one warning, not one per action
    // The in-memory tail keeps both entries although the disk has none.
    QCOMPARE(l.actions->journalTail(2).size(), 2);  // the views still have them
}

void TestOperatorActions::refusedLoginsAreJournaledAndLogged()
{
    Layer l;
    QSignalSpy log(l.actions.get(), &OperatorActions::logLine);
    // Without a count, one refusal gives one line naming the address.
    l.actions->loginRefused(Origin::Web, QStringLiteral("192.0.2.7"));
    const actions::JournalEntry e = l.lastEntry();
    QCOMPARE(e.origin, QStringLiteral("web"));
    QCOMPARE(e.action, QStringLiteral("auth"));
    QCOMPARE(e.outcome, QStringLiteral("refused: wrong token from 192.0.2.7"));
    QCOMPARE(actions::ActionJournal::readTail(l.journal.path(), 1).value(0), e);
    QCOMPARE(log.size(), 1);
    QVERIFY(log.first().at(0).toString().contains(QStringLiteral("192.0.2.7")));
    QCOMPARE(e.client.address, QStringLiteral("192.0.2.7"));
    // The rest of a minute's guessing from one address: one line with the count.
    l.actions->loginRefused(Origin::Remote, QStringLiteral("192.0.2.7"), 37);
    QCOMPARE(l.lastEntry().outcome, QStringLiteral("refused: 37 wrong tokens from 192.0.2.7 within a minute"));
    QCOMPARE(log.size(), 2);
    QVERIFY(log.last().at(0).toString().contains(QStringLiteral("37")));
}

void TestOperatorActions::journalLinesNameThePlanAndTheClient_data()
{
    QTest::addColumn<bool>("throughAFrontEnd");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("the window's own") << false << "" << "" << "RGB" << "done";
    QTest::newRow("a remote client") << true << "192.0.2.7" << "" << "RGB" << "done";
    QTest::newRow("a web session") << true << "2001:db8::5" << "lobby tablet" << "RGB" << "done";
    // Refused before a plan: no plan id; the client's own text shows, its hidden characters written out.
    QTest::newRow("a refusal with hidden characters")
        << true << "192.0.2.7" << QStringLiteral("pad\u200B") << QStringLiteral("R\u202EGB")
        << QStringLiteral("refused: unknown signal type R\\u202EGB");
}

void TestOperatorActions::journalLinesNameThePlanAndTheClient()
{
    QFETCH(bool, throughAFrontEnd);
    QFETCH(QString, address);
    QFETCH(QString, device);
    QFETCH(QString, signal);
    QFETCH(QString, outcome);
    Layer l;
    frontends::ClientActions clients(*l.actions);
    const auto execute = [&] { return l.actions->execute(Selection{1, 1, 1, 1}, signal, 1, Origin::Remote); };
    // Through the front end, the execute runs inside take, which attaches the client's address and
    // device to whatever it queues.
    const actions::Queued q = throughAFrontEnd
                                  ? clients.take({frontends::FrontEnd::Remote, "1", 1, 0, {address, device}}, execute).queued
                                  : execute();
    QVERIFY(l.waitIdle());
    const actions::JournalEntry e = l.lastEntry();
    QCOMPARE(e.outcome, outcome);
    // For a refusal both ids are 0, so the journal line names no plan.
    QCOMPARE(e.plan, q.id);
    QCOMPARE(e.client.address, address);
    // The device is compared after visibleText, the same escaping the journal applies to it.
    QCOMPARE(e.client.device, actions::visibleText(device));
    QCOMPARE(actions::ActionJournal::readTail(l.journal.path(), 1).value(0), e);
    // The client's request is over: what comes next is nobody's.
    QVERIFY(l.actions->askingClient().isEmpty());
    QVERIFY(l.actions->power(true, Origin::Window).ok());
    QVERIFY(l.waitIdle());
    QVERIFY(l.lastEntry().client.isEmpty());
    // Plan ids grow, so the later power-on gets a larger id than the earlier request.
    QVERIFY(l.lastEntry().plan > q.id);
}

void TestOperatorActions::sourceGivesEachTypesChannelNames()
{
    Layer l;
    l.source.signalType = QStringLiteral("RGB");
    l.source.names.insert(QStringLiteral("VIDEO"), {QStringLiteral("Camera 1"), QStringLiteral("Camera 2")});
    l.source.names.insert(QStringLiteral("RGB"), {QStringLiteral("Desk PC")});
    const actions::SourceView v = l.actions->source();
    QCOMPARE(v.signalTypes, test::kSignals);
    QCOMPARE(v.channelsByType.size(), v.signalTypes.size());
    // A page that picks another type shows that type's names, not the box's.
    QCOMPARE(v.channelsByType[0].mid(0, 3), (QStringList{"Camera 1", "Camera 2", "3"}));
    // The source's current type is RGB, so its list matches the plain channels list.
    QCOMPARE(v.channelsByType[1], v.channels);
    QCOMPARE(v.channelsByType[1].first(), QStringLiteral("Desk PC"));
    // A type with no names inserted gets the plain channel numbers.
    QCOMPARE(v.channelsByType[2], test::channelNumbers());
}

void TestOperatorActions::queueingBehindAnotherIsToldAsProgress()
{
    Layer l;
    QSignalSpy progress(l.actions.get(), &OperatorActions::progressChanged);
    l.queueLongPause();
    // The playing pause makes the layer busy but counts as nothing queued.
    QVERIFY(l.actions->progress().busy);
    QCOMPARE(l.actions->progress().queued, 0);
    progress.clear();
    // Nothing starts or ends here, yet what a page shows ("1 waiting") changed.
    const actions::Queued waiting = l.actions->power(true, Origin::Remote);
    QVERIFY(waiting.ok());
    QCOMPARE(l.actions->progress().queued, 1);
    // At least one signal is expected, not exactly one, since the count may change more than once.
    QVERIFY(progress.size() >= 1);
    progress.clear();
    QVERIFY(l.actions->cancel(waiting.id));
    QCOMPARE(l.actions->progress().queued, 0);
    QVERIFY(progress.size() >= 1);
    l.actions->stop(Origin::Window);
    QVERIFY(l.waitIdle());
}

void TestOperatorActions::wholeWallPowerFromAnyPlanShowsInTheUnits_data()
{
    QTest::addColumn<QList<int>>("powerFrames");  // values of D5 11 FF 10 v AA, in order
    QTest::addColumn<bool>("serialOnly");         // the schedule's frame, with no pause after it
    QTest::addColumn<int>("origin");
    QTest::addColumn<bool>("offAfter");
    QTest::newRow("the schedule switches off") << QList<int>{0} << true << int(Origin::Schedule) << true;
    // Both frames play in order, 1 and then 0, so the units end up off.
    QTest::newRow("the schedule, both due: the last one stands") << QList<int>{1, 0} << true << int(Origin::Schedule) << true;
    QTest::newRow("the light-up at start") << QList<int>{1} << false << int(Origin::Window) << false;
    QTest::newRow("the switch-off at exit") << QList<int>{0} << false << int(Origin::Window) << true;
}

void TestOperatorActions::wholeWallPowerFromAnyPlanShowsInTheUnits()
{
    QFETCH(QList<int>, powerFrames);
    QFETCH(bool, serialOnly);
    QFETCH(int, origin);
    QFETCH(bool, offAfter);
    Layer l;
    // Every unit the other way round first, so that a change that never came shows.
    QVERIFY(l.actions->power(offAfter, Origin::Window).ok());
    QVERIFY(l.waitIdle());
    QSignalSpy changed(l.actions.get(), &OperatorActions::wallChanged);
    Plan plan;
    for (const int v : powerFrames) {
        // The schedule's helper and a plain six-byte unit frame to the whole wall must both update
        // the units.
        if (serialOnly)
            sendPowerFrame(plan, l.actions->wallLink(), v);
        else
            sendSixBytes(plan, l.actions->wallLink(), unitFrame(kWholeWall, cmd::Power, v));
    }
    QVERIFY(l.actions->run(plan, {QStringLiteral("power"), QStringLiteral("电源"), QStringLiteral("Power")},
                           Origin(origin)));
    QVERIFY(l.waitIdle());
    // Whatever the origin, a whole-wall power frame updates the unit views.
    QVERIFY(changed.size() >= 1);
    for (const actions::UnitView& u : l.actions->wall().units)
        QCOMPARE(u.poweredOff, offAfter);
}

void TestOperatorActions::sceneChosenWhateverTheOrigin_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("scene");
    QTest::addColumn<QList<int>>("told");
    QTest::newRow("the window's recall") << int(Origin::Window) << 5 << QList<int>{5};
    QTest::newRow("a remote recall") << int(Origin::Remote) << 16 << QList<int>{16};
    QTest::newRow("a page's recall") << int(Origin::Web) << 1 << QList<int>{1};
    // A remote recall of scene 0 is still reported, with the value 0.
    QTest::newRow("a remote scene 0 clears the list") << int(Origin::Remote) << 0 << QList<int>{0};
    // The window's recall of scene 0 is not reported at all.
    QTest::newRow("a name typed into the list") << int(Origin::Window) << 0 << QList<int>{};
}

void TestOperatorActions::sceneChosenWhateverTheOrigin()
{
    QFETCH(int, origin);
    QFETCH(int, scene);
    QFETCH(QList<int>, told);
    Layer l;
    QSignalSpy spy(l.actions.get(), &OperatorActions::sceneChosen);
    QVERIFY(l.actions->runScene(actions::SceneOp::Recall, scene, Origin(origin)));
    QList<int> chosen;
    // Collects the scene number from each emission, in order.
    for (const auto& args : spy)
        chosen << args.first().toInt();
    QCOMPARE(chosen, told);
    // Waits for the recall's plan to finish before the layer is torn down.
    QVERIFY(l.waitIdle());
}

// Creates an application object, which the QTRY checks and waitIdle need in order to run the event
// loop.
QTEST_MAIN(TestOperatorActions)
#include "tst_operatoractions.moc"
