// The link against a real simulator that dies mid-plan: one message, the
// link closed, the process idle, and a reopen that works once it is back.

#include "link/linkcontroller.h"
#include "plan/sequencer.h"
#include "pseudoterminal.h"
#include "silentpeer.h"
#include "simprocess.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using qv::test::SimProcess;

namespace {

// Starts a simulator process from kSim, with either a TCP listener or a pseudo-terminal per data
// row, and connects a LinkController to it through settingsFor. A Sequencer then plays the plan
// built by frames, and the simulator is killed once a few frames have arrived. The test records
// the error messages, status texts and lost signals the controller emits, checks that it ends
// closed and stays idle, then starts a fresh simulator and reopens the same controller. A second
// test points the link at a peer that stays silent and uses shortened TCP liveness times, so a
// stalled network link ends in the same lost state.
const QString kSim = QStringLiteral(QV_BIN_DIR "/quorvane-wallsim");

// For "tcp" the link goes to loopback on the TCP port the simulator reports. Any other kind gives
// a serial link whose only port name is the pty the simulator is listening on.
LinkSettings settingsFor(const SimProcess& sim, const QString& kind)
{
    LinkSettings s;
    if (kind == QLatin1String("tcp")) {
        s.mode = LinkMode::Network;
        s.host = QStringLiteral("127.0.0.1");
        s.portText = QString::number(sim.wallTcpPort());
    } else {
        s.mode = LinkMode::Serial;
        s.portNames = {sim.listening(QStringLiteral("wall"), QStringLiteral("pty"))};
        // All three positions index the single entry in portNames, so wall, video and RGB/DVI
        // share the one pty.
        s.wallPort = s.videoPort = s.rgbDviPort = 0;
    }
    return s;
}

// Each of the count frames is followed by a 20 ms pause, so 400 frames hold the sequencer busy for
// at least 8 s. The simulator later reads each frame as a whole-wall brightness step.
Plan frames(PortId port, int count)
{
    Plan p;
    for (int k = 0; k < count; ++k) {
        p.write(port, QByteArray::fromHex("D511FF3101AA"));
        p.pause(20);
    }
    return p;
}

}  // namespace

class TestLinkFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wallDiesMidPlan_data();
    void wallDiesMidPlan();
    void silentNetworkPeerIsALostLink();
};

void TestLinkFaults::wallDiesMidPlan_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("pty") << "pty";
}

void TestLinkFaults::wallDiesMidPlan()
{
    QFETCH(QString, kind);
    const QStringList simOptions = kind == QLatin1String("tcp") ? QStringList{"--tcp", "127.0.0.1:0"} : QStringList{"--pty"};
    const PortId port = kind == QLatin1String("tcp") ? PortId::Net : PortId::Wall;
    auto sim = std::make_unique<SimProcess>(kSim);
    QVERIFY(sim->start(simOptions));

    LinkController link;
    link.configure(settingsFor(*sim, kind));
    QStringList messages, status;
    // Only the message text is kept, so the count can show that exactly one message arrives across
    // the kill and the reopen.
    connect(&link, &LinkController::errorMessage, this, [&](const QString&, const QString& t) { messages << t; });
    connect(&link, &LinkController::statusText, this, [&](const QString& t) { status << t; });
    QSignalSpy lost(&link, &LinkController::lost);
    link.open();
    QTRY_VERIFY_WITH_TIMEOUT(link.isOpen(), 6000);

    // The window's part: a lost link stops what is still queued.
    Sequencer sequencer(&link);
    // The isBusy check after the kill depends on this connection, which does what the window does.
    connect(&link, &LinkController::lost, &sequencer, &Sequencer::stop);
    sequencer.enqueue(frames(port, 400));
    // Waiting for 5 frames makes the kill land while most of the 400 are still queued.
    QVERIFY(sim->waitForFrames(5, 10000));
    sim->kill();

    QVERIFY(lost.wait(5000));
    // The extra 300 ms lets a late second lost or error signal arrive before the counts are
    // compared.
    QTest::qWait(300);
    QCOMPARE(lost.size(), 1);
    QCOMPARE(messages.size(), 1);
    QVERIFY(!link.isOpen());
    QVERIFY(!sequencer.isBusy());
    // The final status ends in "lost" on a TCP link and in the Chinese text on a serial one.
    QVERIFY(status.last().endsWith(kind == QLatin1String("tcp") ? QStringLiteral("lost") : QStringLiteral("已断开")));

    // Nothing keeps the process busy afterwards.
    const double cpuBefore = qv::test::processCpuSeconds();
    QTest::qWait(2000);
    const double cpu = qv::test::processCpuSeconds() - cpuBefore;
    // More than 0.3 s of CPU in 2 s idle would point to a loop spinning on the dead socket or pty.
    QVERIFY2(cpu < 0.3, qPrintable(QStringLiteral("%1 s of CPU in 2 s with the link down").arg(cpu)));

    // The wall comes back (a pseudo-terminal under a new name); the operator opens again.
    const QStringList again = kind == QLatin1String("tcp")
                                ? QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(sim->wallTcpPort())}
                                : QStringList{"--pty"};
    // A TCP simulator is asked for the port it had before. A pty comes back under a new name, so
    // configure must run again before open.
    sim = std::make_unique<SimProcess>(kSim);
    QVERIFY2(sim->start(again), qPrintable(sim->errors()));
    link.configure(settingsFor(*sim, kind));
    link.open();
    QTRY_VERIFY_WITH_TIMEOUT(link.isOpen(), 6000);
    sequencer.enqueue(frames(port, 2));
    QVERIFY(sim->waitForFrames(2, 5000));
    QCOMPARE(sim->meanings(), (QStringList{"whole wall: brightness step 1", "whole wall: brightness step 1"}));
    // The message count is still 1, so the reopen and the two frames add no error.
    QCOMPARE(messages.size(), 1);
    link.close();
    // stop is expected to return 0 after the link has closed.
    QCOMPARE(sim->stop(), 0);
}

void TestLinkFaults::silentNetworkPeerIsALostLink()
{
    // The program's own times are about 11 s; the test shortens them.
    qv::test::SilentPeer peer;
    SystemTransportFactory factory;
    // The four values go straight to the factory. The 8 s wait for lost below depends on them
    // being far shorter than the program's own times.
    factory.setTcpLiveness({1, 1, 1, 1000});
    LinkController link(&factory);
    LinkSettings s;
    s.mode = LinkMode::Network;
    s.host = QStringLiteral("127.0.0.1");
    s.portText = QString::number(peer.port());
    link.configure(s);
    QStringList messages, status;
    connect(&link, &LinkController::errorMessage, this, [&](const QString&, const QString& t) { messages << t; });
    connect(&link, &LinkController::statusText, this, [&](const QString& t) { status << t; });
    QSignalSpy lost(&link, &LinkController::lost);
    link.open();
    QTRY_VERIFY_WITH_TIMEOUT(link.isOpen(), 6000);
    // 16 blocks of 256 KiB, 4 MiB in all, are written toward a peer that sends nothing back. write
    // only hands the data over, so no message is expected yet.
    const QByteArray block(256 * 1024, 'x');
    for (int k = 0; k < 16; ++k)
        link.write(PortId::Net, block);
    QVERIFY(messages.isEmpty());  // handed over: nothing wrong yet
    QVERIFY(lost.wait(8000));
    QVERIFY(!link.isOpen());
    // The status text is compared exactly, including the three spaces.
    QCOMPARE(status.last(), QStringLiteral("connect   lost"));
    QCOMPARE(messages.size(), 1);
    // Only the start of the message is checked: the Chinese text that names the host.
    QVERIFY2(messages[0].startsWith(QStringLiteral("到 127.0.0.1 的连接已断开, 将不能控制拼接盒!")), qPrintable(messages[0]));
}

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "tst_linkfaults.moc"
