// The remote control's bridge with stand-ins for the window's actions and the
// real sequencer: replies and their order, the end of every action, refusals.

#include "control/controlbridge.h"
#include "control/linebuffer.h"
#include "lineclient.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Records every write as spaced upper-case hex, so bytes 0xD5 0x11 become "D5 11". The port is
// ignored, and the tests compare these strings against the expected frames.
class RecordingRouter : public PortRouter {
public:
    void write(PortId, const QByteArray& bytes) override { writes << bytes.toHex(' ').toUpper(); }
    QList<QByteArray> writes;
};

using Client = test::LineClient;

// Builds a plan with one Wall write followed by a pause, so the plan keeps the sequencer busy for
// pauseMs after its write. For example, paced("EE", 300) writes one byte and then holds for 300
// ms.
Plan paced(const QByteArray& bytes, int pauseMs)
{
    Plan p;
    p.write(PortId::Wall, QByteArray::fromHex(bytes));
    p.pause(pauseMs);
    return p;
}

// Wires a ControlBridge to a real Sequencer and the recording router through ControlTargets
// callbacks. The execute, scene and stop callbacks log into calls, and a test may flip linkOpen
// after construction.
struct Fixture {
    RecordingRouter router;
    Sequencer sequencer{&router};
    bool linkOpen = true;
    QStringList calls;
    std::unique_ptr<ControlBridge> bridge;

    Fixture()
    {
        ControlTargets t;
        // The callback reads linkOpen through this on each call, so a test's later assignment to
        // f.linkOpen takes effect.
        t.linkOpen = [this] { return linkOpen; };
        t.wallSize = [] { return control::WallSize{3, 3}; };
        // Returns nullopt for "BOGUS", which the bridge reports as an unknown signal type without
        // giving an id. "BAD" yields a plan that stops at once, and any other signal yields a 300
        // ms paced plan.
        t.execute = [this](const Selection& s, const QString& signal, int channel) -> std::optional<PlanId> {
            calls << QStringLiteral("execute %1,%2:%3,%4 %5 %6").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom).arg(signal).arg(channel);
            if (signal == u"BOGUS")
                return std::nullopt;
            Plan p;
            if (signal == u"BAD") {
                p.stop(QStringLiteral("not a number"));  // a plan that ends at once at its own error
                return sequencer.enqueue(p);
            }
            return sequencer.enqueue(paced("EE", 300));
        };
        // The verb is logged as its integer value, which is why the "scene recall 12" row expects
        // "scene 2 12".
        t.scene = [this](control::Verb verb, int n) {
            calls << QStringLiteral("scene %1 %2").arg(int(verb)).arg(n);
            return sequencer.enqueue(paced("5C", 20));
        };
        t.wallLink = [] { return WallLink{}; };
        t.play = [this](const Plan& p) { return sequencer.enqueue(p); };
        t.stop = [this] {
            calls << QStringLiteral("stop");
            sequencer.stop();
        };
        // Port 0 lets the system pick a free loopback port, which the tests read back through
        // port().
        bridge = std::make_unique<ControlBridge>(control::ListenAddress{QHostAddress(QHostAddress::LocalHost), 0},
                                                 QByteArray(), sequencer, t);
        QString error;
        // A failure to listen aborts the whole run through qFatal, not just one test.
        if (!bridge->start(&error))
            qFatal("cannot listen: %s", qPrintable(error));
    }
};

}  // namespace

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
};

// Each row gives the line sent, the single frame expected at the router, and the expected callback
// entry. That entry is empty for the power and frame lines, which reach the router without going
// through execute or scene.
void TestControlBridge::actionsAnswerOkThenTheirEnd_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("call");
    QTest::newRow("power on: the whole wall") << QByteArray("power on") << QByteArray("D5 11 FF 10 01 AA") << "";
    QTest::newRow("power off") << QByteArray("power off") << QByteArray("D5 11 FF 10 00 AA") << "";
    QTest::newRow("frame to the given block") << QByteArray("frame 3,2:1,1 0x20 2") << QByteArray("D5 11 32 20 02 AA") << "";
    QTest::newRow("scene recall") << QByteArray("scene recall 12") << QByteArray("5C") << "scene 2 12";
    QTest::newRow("execute") << QByteArray("execute 1,1:2,2 video 3") << QByteArray("EE") << "execute 1,1:2,2 video 3";
}

void TestControlBridge::actionsAnswerOkThenTheirEnd()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, written);
    QFETCH(QString, call);
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    c.sendLine(line);
    // Ids count from 1 in each fixture. "ok" answers the queueing of a plan, and "done" with the
    // same id follows once the plan ends.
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
    c.sendLine("execute 1,1:1,1 BAD 1");
    QCOMPARE(c.line(), QByteArray("ok 1"));
    QCOMPARE(c.line(), QByteArray("stopped 1"));
    // The stopped plan leaves nothing behind, so status shows busy=0 and queued=0.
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
    // The lambda runs inside the planStopped emission and re-enters the bridge with b's line while
    // plan 1 is still ending. b's action takes id 2, and a must still receive "stopped 1"
    // afterwards.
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
    c.sendLine("execute 1,1:1,1 BOGUS 1");
    // The refusal comes before any id is handed out, so there is no "ok" line and the router sees
    // no write.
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
    a.sendLine("execute 1,1:1,1 VIDEO 1");
    QCOMPARE(a.line(), QByteArray("ok 1"));
    b.sendLine("power on");
    QCOMPARE(b.line(), QByteArray("ok 2"));
    // b's stop reports its own queued power plan as "stopped 2" before replying "ok stop", and a's
    // execute ends as "stopped 1". Only EE reached the router because the power plan was still
    // waiting behind the 300 ms execute.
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
    // Every action verb is refused while the link is closed and never reaches a callback. status
    // and stop are still answered, and stop still calls the stop target.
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
    // This plan is enqueued directly on the sequencer and takes id 1 without any client, which is
    // why the client's first action gets id 2.
    f.sequencer.enqueue(paced("01", 300));  // the operator's
    Client c;
    QVERIFY(c.connectTo(f.bridge->port()));
    c.sendLine("power on");
    QCOMPARE(c.line(), QByteArray("ok 2"));
    c.sendLine("status");
    // busy=1 while the operator's plan plays, and queued=1 for the client's power plan waiting
    // behind it.
    QCOMPARE(c.line(), QByteArray("status link=open busy=1 queued=1 rows=3 cols=3"));
    QCOMPARE(c.line(), QByteArray("done 2"));
}

void TestControlBridge::atMostSixteenActionsWaitPerClient()
{
    Fixture f;
    // The 2000 ms pause keeps every client action queued for the whole loop.
    f.sequencer.enqueue(paced("01", 2000));  // holds everything behind it
    Client a;
    Client b;
    QVERIFY(a.connectTo(f.bridge->port()));
    QVERIFY(b.connectTo(f.bridge->port()));
    // The operator's plan took id 1, so the 16 accepted lines get ids 2 to 17. The 17th line is
    // refused and gets no id.
    for (int k = 0; k < control::kMaxActionsPerClient; ++k) {
        a.sendLine("power on");
        QCOMPARE(a.line(), "ok " + QByteArray::number(k + 2));
    }
    a.sendLine("power on");
    QCOMPARE(a.line(), QByteArray("error too many actions waiting (at most 16 per client)"));
    // The limit applies per client, so b is still accepted and gets the next id, 18.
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
    QSignalSpy idle(&f.sequencer, &Sequencer::idle);
    // A plan no client queued must send nothing on the client's connection. After idle, line(200)
    // is expected to give "(none)".
    f.sequencer.enqueue(paced("01", 10));
    QVERIFY(idle.wait(2000));
    QCOMPARE(c.line(200), QByteArray("(none)"));
}

QTEST_MAIN(TestControlBridge)
#include "tst_controlbridge.moc"
