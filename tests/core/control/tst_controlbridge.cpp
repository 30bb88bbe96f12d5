// The remote control's bridge with stand-ins for the window's actions and the
// real sequencer: replies and their order, the end of every action, refusals.

#include "control/controlbridge.h"
#include "control/linebuffer.h"
#include "link/senders.h"
#include "lineclient.h"

#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace qv;
using namespace qv::control;

namespace {

// Stands in for the port router. It ignores the port and records each write as upper-case hex with
// spaces, so tests compare frames such as "D5 11 FF 10 01 AA".
class RecordingRouter : public PortRouter {
public:
    void write(PortId, const QByteArray& bytes) override { writes << bytes.toHex(' ').toUpper(); }
    QList<QByteArray> writes;
};

using Client = test::LineClient;

// Takes hex text, writes its bytes to the wall port, then pauses for pauseMs. The plan therefore
// keeps the sequencer busy about that long and holds every plan queued behind it.
Plan paced(const QByteArray& bytes, int pauseMs)
{
    Plan p;
    p.write(PortId::Wall, QByteArray::fromHex(bytes));
    p.pause(pauseMs);
    return p;
}

// The operator's actions as a front end reaches them, over the real sequencer.
class FakeActions : public actions::FrontEndActions {
public:
    // Each planEnded from the real sequencer is sent on as actionEnded with no message, for every
    // plan, the operator's included.
    explicit FakeActions(Sequencer& sequencer)
        : sequencer_(sequencer)
    {
        connect(&sequencer_, &Sequencer::planEnded, this,
                [this](PlanId id, PlanOutcome outcome) { Q_EMIT actionEnded(id, outcome, QString()); });
    }

    // While this is false, every action that queues a plan is refused through refusal() before it
    // logs or queues anything.
    bool linkOpen = true;
    // Log of calls made, which tests compare. power, unitCommand and cancel add nothing to it.
    QStringList calls;

    // Logs the selection as left,top:right,bottom. "BOGUS" returns id 0 with a message that the
    // client receives as an error line. "BAD" queues a plan that stops at once. Any other signal
    // queues a 300 ms plan that writes EE.
    actions::Queued execute(const Selection& s, const QString& signal, int channel, actions::Origin) override
    {
        if (auto refused = refusal())
            return *refused;
        calls << QStringLiteral("execute %1,%2:%3,%4 %5 %6").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom).arg(signal).arg(channel);
        if (signal == u"BOGUS")
            return {0, QStringLiteral("unknown signal type BOGUS")};
        if (signal == u"BAD") {
            Plan p;
            p.stop(QStringLiteral("not a number"));  // a plan that ends at once at its own error
            return {sequencer_.enqueue(p), {}};
        }
        return {sequencer_.enqueue(paced("EE", 300)), {}};
    }
    // The operation is logged as its int, so "scene recall 12" logs "scene 1 12". Each scene
    // action queues a 20 ms plan that writes 5C.
    actions::Queued scene(actions::SceneOp op, int n, actions::Origin) override
    {
        if (auto refused = refusal())
            return *refused;
        calls << QStringLiteral("scene %1 %2").arg(int(op)).arg(n);
        return {sequencer_.enqueue(paced("5C", 20)), {}};
    }
    // Builds one six-byte frame for the whole wall with the real senders. "power on" writes D5 11
    // FF 10 01 AA and "power off" ends in 00 AA.
    actions::Queued power(bool on, actions::Origin) override
    {
        if (auto refused = refusal())
            return *refused;
        Plan p;
        sendSixBytes(p, WallLink{}, unitFrame(kWholeWall, cmd::Power, on ? 1 : 0));
        return {sequencer_.enqueue(p), {}};
    }
    // Frames come from the real senders for each unit of the selection. For "frame 3,2:1,1 0x20 2"
    // the router records the single frame D5 11 32 20 02 AA.
    actions::Queued unitCommand(const Selection& s, int command, int value, actions::Origin) override
    {
        if (auto refused = refusal())
            return *refused;
        Addressing a;
        a.selection = s;
        Plan p;
        sendToSelection(p, WallLink{}, a, command, value);
        return {sequencer_.enqueue(p), {}};
    }
    // This runs even with the link closed, because it never calls refusal(). It is therefore the
    // only entry logged in linkClosedRefusesEveryAction.
    void stop(actions::Origin) override
    {
        calls << QStringLiteral("stop");
        sequencer_.stop();
    }
    bool cancel(PlanId id) override { return sequencer_.cancel(id); }
    // Logs the origin's name and the peer, adding " xN" only when times is above 1. No token is
    // passed here, which wrongTokensAreReportedWithoutTheToken checks.
    void loginRefused(actions::Origin origin, const QString& peer, int times = 1) override
    {
        calls << QStringLiteral("refused %1 %2%3").arg(actions::originName(origin), peer,
                                                         times > 1 ? QStringLiteral(" x%1").arg(times) : QString());
    }
    // A fixed 3 by 3 wall, which status replies show as rows=3 cols=3.
    actions::WallView wall() const override { return {3, 3, {}}; }
    WallSize wallSize() const override { return {3, 3}; }
    actions::SourceView source() const override { return {}; }
    QStringList sceneNames() const override { return {}; }
    actions::LinkState linkState() const override
    {
        return linkOpen ? actions::LinkState::Open : actions::LinkState::Closed;
    }
    // busy and queued are read from the live sequencer, so status replies follow the real queue.
    actions::ProgressView progress() const override
    {
        actions::ProgressView p;
        p.busy = sequencer_.isBusy();
        p.queued = sequencer_.pendingPlans();
        return p;
    }
    QList<actions::JournalEntry> journalTail(int) const override { return {}; }
    int language() const override { return 0; }

private:
    // The one link check shared by the queuing actions. It gives id 0 together with the reason.
    std::optional<actions::Queued> refusal() const
    {
        if (!linkOpen)
            return actions::Queued{0, QStringLiteral("link closed")};
        return std::nullopt;
    }
    Sequencer& sequencer_;
};

// Timed functions that run as asked unless told why not.
class FakeTimed : public actions::TimedCommands {
public:
    // When this is not empty, setRunning still logs the call, but it changes nothing and returns
    // this text as the refusal.
    QString refuseWith;
    QSet<actions::TimedFunction> runs;
    QStringList calls;

    // run is logged through its int conversion, e.g. "matrix-cycle 1 remote". true inserts the
    // function into runs and false removes it.
    QString setRunning(actions::TimedFunction f, bool run, actions::Origin origin) override
    {
        calls << QStringLiteral("%1 %2 %3").arg(actions::timedFunctionName(f)).arg(run).arg(actions::originName(origin));
        if (!refuseWith.isEmpty())
            return refuseWith;
        run ? (void)runs.insert(f) : (void)runs.remove(f);
        return {};
    }
    bool running(actions::TimedFunction f) const override { return runs.contains(f); }
};

// Members are built in declaration order: the router before the sequencer that writes to it, the
// sequencer before the actions that queue on it, and the actions before clients. The bridge is
// made last in the constructor body and destroyed first. linkOpen and calls are references into
// actions to keep tests short.
struct Fixture {
    RecordingRouter router;
    Sequencer sequencer{&router};
    FakeActions actions{sequencer};
    bool& linkOpen = actions.linkOpen;
    QStringList& calls = actions.calls;
    frontends::ClientActions clients{actions};
    std::unique_ptr<ControlBridge> bridge;

    // Port 0 on localhost lets the system pick a free port, which tests read back through port().
    // If listening fails, qFatal ends the whole run.
    explicit Fixture(const QByteArray& token = {})
    {
        bridge = std::make_unique<ControlBridge>(control::ListenAddress{QHostAddress(QHostAddress::LocalHost), 0},
                                                 token, clients);
        QString error;
        if (!bridge->start(&error))
            qFatal("cannot listen: %s", qPrintable(error));
    }
};

}  // namespace

// Each test builds its own Fixture and talks to the bridge through test::LineClient connections to
// its port.
class TestControlBridge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionsAnswerOkThenTheirEnd_data();
    void actionsAnswerOkThenTheirEnd();
    void planEndingAtOnceStillAnswersOkFirst();
    void planEndingAfterABoxStillReachesItsClient();
    void unknownSignalTypeIsRefused();
    void stopEndsEveryClientsActions();
    void linkClosedRefusesEveryAction();
    void statusTellsTheQueue();
    void atMostSixteenActionsWaitPerClient();
    void operatorsPlansAreNobodysBusiness();
    void aDepartedClientsWaitingActionsGoWithIt();
    void remoteClientsTogetherKeepABoundedBacklog();
    void wrongTokensAreReportedWithoutTheToken();
    void timedFunctionsSwitchAndTell_data();
    void timedFunctionsSwitchAndTell();
};

// Columns: the line sent, the hex the router must record, and the expected log entry. The entry is
// empty for power and frame, whose actions do not log.
void TestControlBridge::actionsAnswerOkThenTheirEnd_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("call");
    QTest::newRow("power on: the whole wall") << QByteArray("power on") << QByteArray("D5 11 FF 10 01 AA") << "";
    QTest::newRow("power off") << QByteArray("power off") << QByteArray("D5 11 FF 10 00 AA") << "";
    QTest::newRow("frame to the given block") << QByteArray("frame 3,2:1,1 0x20 2") << QByteArray("D5 11 32 20 02 AA") << "";
    QTest::newRow("scene recall") << QByteArray("scene recall 12") << QByteArray("5C") << "scene 1 12";
    QTest::newRow("execute") << QByteArray("execute 1,1:2,2 video 3") << QByteArray("EE") << "execute 1,1:2,2 video 3";
}

// In a fresh fixture the first plan gets id 1. The client hears "ok 1" at once and "done 1" when
// the plan ends.
void TestControlBridge::actionsAnswerOkThenTheirEnd()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, written);
    QFETCH(QString, call);
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    c.sendLine(line);
    QCOMPARE(c.line(), QByteArray("ok 1"));
    QCOMPARE(c.line(), QByteArray("done 1"));
    QCOMPARE(f.router.writes, QList<QByteArray>{written});
    QCOMPARE(f.calls, call.isEmpty() ? QStringList() : QStringList{call});
}

void TestControlBridge::planEndingAtOnceStillAnswersOkFirst()
{
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    // The BAD plan ends at its own error, yet "ok 1" must still come before "stopped 1". Status
    // then shows nothing of it queued.
    c.sendLine("execute 1,1:1,1 BAD 1");
    QCOMPARE(c.line(), QByteArray("ok 1"));
    QCOMPARE(c.line(), QByteArray("stopped 1"));
    c.sendLine("status");  // nothing of that plan is left waiting
    QCOMPARE(c.line(), QByteArray("status link=open busy=0 queued=0 rows=3 cols=3"));
}

void TestControlBridge::planEndingAfterABoxStillReachesItsClient()
{
    // The window shows a plan's own error in a modal box, whose event loop
    // handles another client's command before the plan has ended.
    Fixture f;
    Client a;
    Client b;
    QVERIFY(a.connectTo(f.bridge->port()));
    QVERIFY(b.connectTo(f.bridge->port()));
    // The sequencer is the context object. While a's plan stops, b sends a command and waits for
    // its reply inside the handler, a nested event loop like a modal box's. a must still get
    // "stopped 1" and b "done 2".
    QObject::connect(&f.sequencer, &Sequencer::planStopped, &f.sequencer, [&] {
        b.sendLine("power on");
        QCOMPARE(b.line(), QByteArray("ok 2"));
    });
    a.sendLine("execute 1,1:1,1 BAD 1");
    QCOMPARE(a.line(), QByteArray("ok 1"));
    QCOMPARE(a.line(), QByteArray("stopped 1"));
    QCOMPARE(b.line(), QByteArray("done 2"));
}

void TestControlBridge::unknownSignalTypeIsRefused()
{
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    // An action refused by FrontEndActions gives its message as the error and queues nothing.
    c.sendLine("execute 1,1:1,1 BOGUS 1");
    QCOMPARE(c.line(), QByteArray("error unknown signal type BOGUS"));
    QVERIFY(f.router.writes.isEmpty());
}

void TestControlBridge::stopEndsEveryClientsActions()
{
    Fixture f;
    Client a;
    Client b;
    QVERIFY(a.connectTo(f.bridge->port()));
    QVERIFY(b.connectTo(f.bridge->port()));
    // a's 300 ms plan runs while b's power plan waits behind it. b's stop answers b's "stopped 2"
    // before "ok stop", then a gets "stopped 1". Only EE was written.
    a.sendLine("execute 1,1:1,1 VIDEO 1");
    QCOMPARE(a.line(), QByteArray("ok 1"));
    b.sendLine("power on");
    QCOMPARE(b.line(), QByteArray("ok 2"));
    b.sendLine("stop");
    QCOMPARE(b.line(), QByteArray("stopped 2"));
    QCOMPARE(b.line(), QByteArray("ok stop"));
    QCOMPARE(a.line(), QByteArray("stopped 1"));
    QCOMPARE(f.router.writes, QList<QByteArray>{"EE"});  // the power frame never went out
}

void TestControlBridge::linkClosedRefusesEveryAction()
{
    Fixture f;
    f.linkOpen = false;
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    // Each of these actions, the scene ones included, gets the link refusal. status and stop still
    // answer.
    for (const char* line : {"scene save 1", "scene recall 1", "scene show 1", "execute 1,1:1,1 VIDEO 1", "power on",
                             "power off", "frame 1,1:1,1 0x20 1"}) {
        c.sendLine(line);
        QCOMPARE(c.line(), QByteArray("error link closed"));
    }
    c.sendLine("status");
    QCOMPARE(c.line(), QByteArray("status link=closed busy=0 queued=0 rows=3 cols=3"));
    c.sendLine("stop");
    QCOMPARE(c.line(), QByteArray("ok stop"));
    QCOMPARE(f.calls, QStringList{QStringLiteral("stop")});
    QVERIFY(f.router.writes.isEmpty());
}

void TestControlBridge::statusTellsTheQueue()
{
    Fixture f;
    // This is the operator's plan, id 1, so the client's power plan is id 2. Status taken while
    // plan 1 runs shows busy=1 and queued=1 for plan 2.
    f.sequencer.enqueue(paced("01", 300));  // the operator's
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    c.sendLine("power on");
    QCOMPARE(c.line(), QByteArray("ok 2"));
    c.sendLine("status");
    QCOMPARE(c.line(), QByteArray("status link=open busy=1 queued=1 rows=3 cols=3"));
    QCOMPARE(c.line(), QByteArray("done 2"));
}

void TestControlBridge::atMostSixteenActionsWaitPerClient()
{
    Fixture f;
    // Behind the 2000 ms operator plan, a's 16 actions take ids 2 to 17 and its 17th is refused.
    // b's limit is separate, so b gets 18. After stop, a hears "stopped 2" to "stopped 17" in
    // order and may queue again with id 19.
    f.sequencer.enqueue(paced("01", 2000));  // holds everything behind it
    Client a;
    Client b;
    QVERIFY(a.connectTo(f.bridge->port()));
    QVERIFY(b.connectTo(f.bridge->port()));
    for (int k = 0; k < control::kMaxActionsPerClient; ++k) {
        a.sendLine("power on");
        QCOMPARE(a.line(), "ok " + QByteArray::number(k + 2));
    }
    a.sendLine("power on");
    QCOMPARE(a.line(), QByteArray("error too many actions waiting (at most 16 per client)"));
    b.sendLine("power off");
    QCOMPARE(b.line(), QByteArray("ok 18"));
    // Once its actions have ended, the client may queue again.
    f.sequencer.stop();
    for (int k = 0; k < control::kMaxActionsPerClient; ++k)
        QCOMPARE(a.line(), "stopped " + QByteArray::number(k + 2));
    a.sendLine("power on");
    QCOMPARE(a.line(), QByteArray("ok 19"));
}

void TestControlBridge::operatorsPlansAreNobodysBusiness()
{
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    // A plan queued straight on the sequencer has no client. The client waits 200 ms for a line
    // and must get "(none)".
    QSignalSpy idle(&f.sequencer, &Sequencer::idle);
    f.sequencer.enqueue(paced("01", 10));
    QVERIFY(idle.wait(2000));
    QCOMPARE(c.line(200), QByteArray("(none)"));
}

void TestControlBridge::aDepartedClientsWaitingActionsGoWithIt()
{
    Fixture f;
    // Three rounds of four actions give ids 2 to 13, held behind plan 1. Each client is destroyed
    // at the end of its round. QTRY_COMPARE keeps the event loop running until the queue is empty,
    // and all twelve must have ended as Dropped.
    f.sequencer.enqueue(paced("01", 300));  // the operator's, holding the rest
    QSignalSpy ended(&f.sequencer, &Sequencer::planEnded);
    for (int round = 0; round < 3; ++round) {
        // A careless client queues and leaves, again and again.
        Client a;
        QVERIFY(a.connectTo(f.bridge->port()));
        for (int k = 0; k < 4; ++k) {
            a.sendLine("power on");
            QVERIFY(a.line().startsWith("ok "));
        }
    }
    QTRY_COMPARE(f.sequencer.pendingPlans(), 0);  // nothing of theirs is left waiting
    QList<PlanId> dropped;
    // Each spy entry holds planEnded's arguments: the plan id, then its outcome.
    for (const auto& e : ended) {
        if (e.at(1).value<PlanOutcome>() == PlanOutcome::Dropped)
            dropped << e.at(0).value<PlanId>();
    }
    std::sort(dropped.begin(), dropped.end());
    QList<PlanId> theirs;
    for (PlanId id = 2; id <= 13; ++id)
        theirs << id;
    QCOMPARE(dropped, theirs);
    // A client that stays gets what it asked for.
    Client b;
    QVERIFY(b.connectTo(f.bridge->port()));
    b.sendLine("power off");
    QCOMPARE(b.line(), QByteArray("ok 14"));
    QCOMPARE(b.line(3000), QByteArray("done 14"));
    QCOMPARE(f.router.writes, (QList<QByteArray>{"01", "D5 11 FF 10 00 AA"}));
}

void TestControlBridge::wrongTokensAreReportedWithoutTheToken()
{
    // The guess must give an error line and one log entry naming the origin and the peer address,
    // not the guess. The right token then answers "ok authorised" and adds no entry.
    Fixture f("0123456789abcdef");
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    c.sendLine("auth guess-one");
    QVERIFY(c.line(3000).startsWith("error"));
    QCOMPARE(f.calls, QStringList{QStringLiteral("refused remote 127.0.0.1")});
    // Neither the good token nor the guess is passed on; a good one is no refusal.
    c.sendLine("auth 0123456789abcdef");
    QCOMPARE(c.line(8000), QByteArray("ok authorised"));
    QCOMPARE(f.calls.size(), 1);
    QVERIFY(!f.calls.join(' ').contains("guess"));
}

void TestControlBridge::remoteClientsTogetherKeepABoundedBacklog()
{
    Fixture f;
    // Five clients each try 16 actions behind a 2000 ms plan. Only kMaxRemoteBacklog are accepted
    // in total, and every other reply must be the all-clients error. The final stop ends the held
    // plans.
    f.sequencer.enqueue(paced("01", 2000));  // holds everything behind it
    QList<std::shared_ptr<Client>> clients;
    int accepted = 0;
    for (int c = 0; c < 5; ++c) {
        clients << std::make_shared<Client>();
        QVERIFY(clients.last()->connectTo(f.bridge->port()));
        for (int k = 0; k < control::kMaxActionsPerClient; ++k) {
            clients.last()->sendLine("power on");
            const QByteArray reply = clients.last()->line();
            if (reply.startsWith("ok "))
                ++accepted;
            else
                QCOMPARE(reply, QByteArray("error too many actions waiting (at most 64 from all clients)"));
        }
    }
    QCOMPARE(accepted, ControlBridge::kMaxRemoteBacklog);
    f.sequencer.stop();
}

void TestControlBridge::timedFunctionsSwitchAndTell_data()
{
    // Columns: whether the bridge is handed timed commands, the refusal text, the four replies
    // expected, and the calls logged. With none handed, every line gets the same error and nothing
    // is called.
    QTest::addColumn<bool>("handed");
    QTest::addColumn<QString>("refuseWith");
    QTest::addColumn<QByteArrayList>("replies");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("switched") << true << QString()
                              << QByteArrayList{"ok matrix-cycle on", "ok schedule on",
                                                "timed matrix-browse=0 scene-browse=0 matrix-cycle=1 scene-cycle=0 schedule=1",
                                                "ok scene-browse off"}
                              << QStringList{"matrix-cycle 1 remote", "schedule 1 remote", "scene-browse 0 remote"};
    QTest::newRow("refused") << true << QStringLiteral("link closed")
                             << QByteArrayList{"error link closed", "error link closed",
                                               "timed matrix-browse=0 scene-browse=0 matrix-cycle=0 scene-cycle=0 schedule=0",
                                               "error link closed"}
                             << QStringList{"matrix-cycle 1 remote", "schedule 1 remote", "scene-browse 0 remote"};
    QTest::newRow("none here") << false << QString() << QByteArrayList(4, "error no timed functions here")
                               << QStringList{};
}

void TestControlBridge::timedFunctionsSwitchAndTell()
{
    QFETCH(bool, handed);
    QFETCH(QString, refuseWith);
    QFETCH(QByteArrayList, replies);
    QFETCH(QStringList, calls);
    Fixture f;
    FakeTimed timed;
    timed.refuseWith = refuseWith;
    if (handed)
        f.bridge->setTimedCommands(&timed);
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    QByteArrayList got;
    // "timed" reports state through running() and logs no call. After a refusal, every state
    // therefore reads 0. None of these lines reaches the actions log.
    for (const char* line : {"cycle matrix on", "schedule on", "timed", "browse scene off"}) {
        c.sendLine(line);
        got << c.line();
    }
    QCOMPARE(got, replies);
    QCOMPARE(timed.calls, calls);
    QVERIFY(f.calls.isEmpty());  // nothing queued as an action
}

// QTEST_MAIN makes the application object whose event loop the sockets and signals in these tests
// need.
QTEST_MAIN(TestControlBridge)
#include "tst_controlbridge.moc"
