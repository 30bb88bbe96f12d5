// The real quorvane-cli sending to the real quorvane-wallsim, over TCP
// loopback and over a pseudo-terminal.

#include "simprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using qv::test::SimProcess;

namespace {

// QV_BIN_DIR must expand to a string literal; it is joined to the program name by literal
// concatenation.
const QString kCli = QStringLiteral(QV_BIN_DIR "/quorvane-cli");
const QString kSim = QStringLiteral(QV_BIN_DIR "/quorvane-wallsim");

// Result of one tool run. status stays -1 on a timeout or a crash, so a check that expects 0
// fails.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Blocks until the tool ends or timeoutMs passes. On a timeout the process is killed and reaped
// before returning, and err holds 'timed out' in place of the tool's own output.
Run cli(const QStringList& args, int timeoutMs = 30000)
{
    QProcess p;
    p.start(kCli, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // After a crash exitCode() means nothing, so a crash is reported as -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The link options for a simulator, by kind.
QStringList linkOptions(const SimProcess& sim, const QString& kind)
{
    // The simulator was started on port 0, so it is asked for the port the system actually gave
    // it.
    if (kind == QLatin1String("tcp"))
        return {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(sim.wallTcpPort())};
    // For a pty the simulator reports the device path of its wall end, which is passed to
    // --serial.
    return {QStringLiteral("--serial"), sim.listening(QStringLiteral("wall"), QStringLiteral("pty"))};
}

QStringList simOptions(const QString& kind)
{
    // Port 0 lets the system choose a free port, so parallel runs do not clash.
    return kind == QLatin1String("tcp") ? QStringList{"--tcp", "127.0.0.1:0"} : QStringList{"--pty"};
}

}  // namespace

class TestSend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesChangeTheWall_data();
    void framesChangeTheWall();
    void linkThatCannotOpen_data();
    void linkThatCannotOpen();
    void linkLostMidPlan_data();
    void linkLostMidPlan();
    void tcpHostForms_data();
    void tcpHostForms();
    void repeatPlaysThePlanAgain();
    void hugeRepeatRunsInConstantMemory();
};

void TestSend::framesChangeTheWall_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<QStringList>>("commands");  // one send per entry
    QTest::addColumn<QStringList>("meanings");          // what the wall made of the frames
    QTest::addColumn<QStringList>("checks");            // "column,row field=value" on its state

    // Each scenario is written once here and then added once for each link kind.
    struct Scenario {
        const char* name;
        QList<QStringList> commands;
        QStringList meanings;
        QStringList checks;
    };
    const QList<Scenario> scenarios{
        {"switch a block",
         {{"frame", "--select", "1,1:3,2", "0x20", "2"}},
         {QStringLiteral("units 1,1–3,2: source 2 (RGB)")},
         {"1,1 source=2", "3,2 source=2", "2,1 source=2", "1,3 source=null", "3,3 source=null"}},
        {"power, scene save, change, recall",
         {{"raw", "0xD5", "0x11", "0xFF", "0x10", "1", "0xAA"},
          {"frame", "--select", "1,1:3,3", "0x20", "3"},
          {"raw", "0xD5", "0x11", "0xFF", "0xA0", "5", "0xAA"},
          {"frame", "--select", "2,2:2,2", "0x20", "1"},
          {"raw", "0xD5", "0x11", "0xFF", "0xA1", "5", "0xAA"}},
         {"whole wall: power on", QStringLiteral("units 1,1–3,3: source 3 (DVI)"), "whole wall: save scene 5",
          "unit 2,2: source 1 (4IN1)", "whole wall: recall scene 5"},
         {"1,1 power=true", "3,3 power=true", "2,2 source=3", "2,2 sceneSaved=5", "2,2 sceneRecalled=5"}},
        {"front-end addressing reaches every unit",
         {{"frame", "--select", "2,2:3,3", "--front-end", "0x31", "1"}},
         {"front end (all units): brightness step 1"},
         {"1,1 settings.0x31=1", "3,3 settings.0x31=1"}},
        {"the override forces the selection",
         {{"frame", "--select", "2,2:3,3", "--front-end", "--override", "0x31", "4"}},
         {QStringLiteral("units 2,2–3,3: brightness step 4")},
         {"1,1 settings.0x31=missing", "3,3 settings.0x31=4"}},
        {"soft address", {{"raw", "0xD5", "0x12", "0x34", "0xED", "0x23", "0xCB"}},
         {"soft address: the unit with codes 18/52 becomes row 2, column 3"}, {}},
    };
    // Rows are named 'tcp: NAME' and 'pty: NAME'; the soft-address check below rebuilds this form
    // to recognise its own row.
    for (const QString& kind : QStringList{"tcp", "pty"}) {
        for (const Scenario& s : scenarios)
            QTest::addRow("%s: %s", qPrintable(kind), s.name) << kind << s.commands << s.meanings << s.checks;
    }
}

void TestSend::framesChangeTheWall()
{
    QFETCH(QString, kind);
    QFETCH(QList<QStringList>, commands);
    QFETCH(QStringList, meanings);
    QFETCH(QStringList, checks);
    SimProcess sim(kSim);
    // A 3 × 3 wall, so the checks on units 3,3 and 1,3 are in range, and units outside a selection
    // read as null.
    QVERIFY2(sim.start(simOptions(kind) + QStringList{"--rows", "3", "--cols", "3"}), qPrintable(sim.errors()));
    // The tool calls the TCP link 'net' and the serial link 'wall' in its step lines.
    const QString port = kind == QLatin1String("tcp") ? QStringLiteral("net") : QStringLiteral("wall");
    for (const QStringList& command : commands) {
        // Each command is a separate tool run, so the wall's state carries over between the
        // commands of a scenario; the scene save, change and recall scenario depends on this.
        const Run r = cli(QStringList{"send"} + linkOptions(sim, kind) + command);
        QVERIFY2(r.status == 0, qPrintable(r.err + r.out));
        // Each step is printed as it goes, with its time.
        QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("\\d+\\.\\d{3} ms  write %1 D5").arg(port))),
                 qPrintable(r.out));
    }
    // Waits until the simulator has decoded as many frames as there are expected meanings, so the
    // state read below reflects every command.
    QVERIFY2(sim.waitForFrames(int(meanings.size()), 5000), qPrintable(sim.meanings().join(u'\n')));
    QCOMPARE(sim.meanings(), meanings);
    const QJsonObject state = sim.state();
    QVERIFY(!state.isEmpty());
    for (const QString& check : checks)
        QCOMPARE(SimProcess::unitField(state, check.section(u'=', 0, 0)), check.section(u'=', 1));
    // The soft address changes no unit field, so its scenario has no checks and is verified here
    // on the simulator's softAddresses list instead.
    if (QTest::currentDataTag() == QByteArray(qPrintable(kind + ": soft address"))) {
        const QJsonObject a = state.value("softAddresses").toArray().first().toObject();
        QCOMPARE(a.value("id1").toInt(), 18);
        QCOMPARE(a.value("id2").toInt(), 52);
        QCOMPARE(a.value("row").toInt(), 2);
        QCOMPARE(a.value("column").toInt(), 3);
    }
    // stop() returns the simulator's exit status, and 0 is expected.
    QCOMPARE(sim.stop(), 0);
}

void TestSend::linkThatCannotOpen_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");  // 1 the link did not open, 2 a usage error
    // The probe takes a free port and releases it when it goes out of scope, which leaves a port
    // that nobody listens on.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    const QStringList raw{"raw", "0xD5", "0x11", "0xFF", "0x10", "1", "0xAA"};
    QTest::newRow("nobody listens") << QStringList{"send", "--tcp", QStringLiteral("127.0.0.1:%1").arg(closedPort)} + raw
                                    << QStringLiteral("到 127.0.0.1 的连接失败, 将不能控制拼接盒!") << 1;
    // '::1:23' cannot be split into a host and a port, so it is a usage error, status 2, found
    // before any connect is tried.
    QTest::newRow("IPv6 address without brackets") << QStringList{"send", "--tcp", "::1:23"} + raw
                                                   << "put an IPv6 address in brackets" << 2;
    QTest::newRow("no host") << QStringList{"send", "--tcp", ":23"} + raw << "--tcp wants a host" << 2;
    QTest::newRow("no such serial port") << QStringList{"send", "--serial", "/dev/quorvane-none"} + raw
                                         << QStringLiteral("打开 /dev/quorvane-none 错误") << 1;
    // With neither --serial nor --tcp the default configuration gives no link; this counts as a
    // link that did not open, status 1, not as a usage error.
    QTest::newRow("default configuration has no link") << QStringList{"send"} + raw
                                                       << "give --serial NAME or --tcp HOST:PORT" << 1;
}

void TestSend::linkThatCannotOpen()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(int, status);
    const Run r = cli(args);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // No link opened, so no step line was printed to stdout.
    QVERIFY(!r.out.contains(QStringLiteral("write ")));
}

void TestSend::linkLostMidPlan_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("pty") << "pty";
}

void TestSend::linkLostMidPlan()
{
    QFETCH(QString, kind);
    SimProcess sim(kSim);
    QVERIFY(sim.start(simOptions(kind)));
    QProcess send;
    // 500 repeats keep the tool sending long after the simulator has been killed.
    send.start(kCli, QStringList{"send", "--repeat", "500"} + linkOptions(sim, kind)
                         + QStringList{"raw", "0xD5", "0x11", "0xFF", "0x31", "1", "0xAA"});
    // Five frames received prove the link was up before it is cut.
    QVERIFY(sim.waitForFrames(5, 10000));
    sim.kill();
    QVERIFY2(send.waitForFinished(10000), "send went on after the wall went away");
    const QString err = QString::fromUtf8(send.readAllStandardError());
    QCOMPARE(send.exitCode(), 1);
    // The loss is reported once, not once for every write still left in the plan.
    QCOMPARE(err.count(QStringLiteral("错误")), 1);
    QVERIFY2(err.contains(QStringLiteral("the link was lost")), qPrintable(err));
    // It stopped well before the 500 frames (120 ms each over TCP) would have taken.
    const QString out = QString::fromUtf8(send.readAllStandardOutput());
    // At 120 ms per frame, 500 frames would take 60 s, so fewer than 400 step lines show that the
    // tool stopped at the loss rather than playing on.
    QVERIFY(out.count(QStringLiteral("write ")) < 400);
}

void TestSend::tcpHostForms_data()
{
    QTest::addColumn<QString>("listen");  // the simulator's --tcp
    QTest::addColumn<QString>("host");    // what send is given before the port
    // An IPv6 address must be in brackets, because the port follows after a colon.
    QTest::newRow("IPv6 loopback in brackets, shorter than the window allows") << "[::1]:0" << "[::1]";
    QTest::newRow("host name") << "localhost:0" << "localhost";
    // 127.1 is the short dotted form that inet_aton reads as 127.0.0.1.
    QTest::newRow("short IPv4 address") << "127.0.0.1:0" << "127.1";
}

void TestSend::tcpHostForms()
{
    QFETCH(QString, listen);
    QFETCH(QString, host);
    SimProcess sim(kSim);
    QVERIFY2(sim.start({"--tcp", listen}), qPrintable(sim.errors()));
    // Only the host part changes between rows; the port is the one the simulator chose.
    const Run r = cli({"send", "--tcp", QStringLiteral("%1:%2").arg(host).arg(sim.wallTcpPort()), "raw", "0xD5", "0x11",
                       "0xFF", "0x10", "1", "0xAA"});
    QVERIFY2(r.status == 0, qPrintable(r.err + r.out));
    QVERIFY(sim.waitForFrames(1, 5000));
    // Whatever form the host took, the single frame sent arrives as the whole-wall power-on.
    QCOMPARE(sim.meanings(), QStringList{"whole wall: power on"});
}

void TestSend::repeatPlaysThePlanAgain()
{
    SimProcess sim(kSim);
    QVERIFY(sim.start(simOptions(QStringLiteral("pty"))));
    const Run r = cli(QStringList{"send", "--repeat", "3"} + linkOptions(sim, QStringLiteral("pty"))
                      + QStringList{"frame", "--select", "1,1:2,1", "0x20", "2"});
    QVERIFY2(r.status == 0, qPrintable(r.err + r.out));
    // --repeat 3 plays the frame and its pause 20 three times each.
    QCOMPARE(r.out.count(QStringLiteral("write wall D5 11 21 20 02 AA")), 3);
    QCOMPARE(r.out.count(QStringLiteral("pause 20")), 3);
    QVERIFY(sim.waitForFrames(3, 5000));
    // A short wait gives a fourth frame time to arrive, so the count of 3 also shows that none was
    // sent.
    QTest::qWait(100);
    QCOMPARE(sim.meanings().size(), 3);
}

// Kilobytes the process holds in memory now.
qint64 residentKb(qint64 pid)
{
    // Linux only: /proc/PID/status has a line like 'VmRSS:   5120 kB'. The text after the
    // six-character label is trimmed and its first word is read as kB. The result is -1 when the
    // file or the line is missing.
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void TestSend::hugeRepeatRunsInConstantMemory()
{
    SimProcess sim(kSim);
    QVERIFY(sim.start(simOptions(QStringLiteral("pty"))));
    QProcess send;
    // A hundred million repeats: the plan has to be played while it is produced, not built up in
    // full first.
    send.start(kCli, QStringList{"send", "--repeat", "100000000"} + linkOptions(sim, QStringLiteral("pty"))
                         + QStringList{"raw", "0xD5", "0x11", "0xFF", "0x31", "1", "0xAA"});
    QVERIFY(send.waitForStarted());
    // It sends at once, rather than first building a hundred million copies.
    QVERIFY2(sim.waitForFrames(20, 10000), qPrintable(QString::fromUtf8(send.readAllStandardError())));
    // Memory is sampled after 20 frames and again after 40. A plan built up front would already be
    // very large at the first sample.
    const qint64 early = residentKb(send.processId());
    QVERIFY(sim.waitForFrames(40, 10000));
    const qint64 later = residentKb(send.processId());
    // At this repeat count the tool would run for a very long time, so it is killed once both
    // samples are taken.
    send.kill();
    send.waitForFinished();
    // early > 0 shows that /proc could be read; 200 * 1024 kB is 200 MiB.
    QVERIFY2(early > 0 && later < 200 * 1024, qPrintable(QStringLiteral("%1 kB, then %2 kB").arg(early).arg(later)));
    // Growth of less than 4 MiB between the two samples shows that memory does not grow with the
    // number of frames sent.
    QVERIFY2(later - early < 4 * 1024, qPrintable(QStringLiteral("%1 kB, then %2 kB").arg(early).arg(later)));
}

QTEST_GUILESS_MAIN(TestSend)
#include "tst_send.moc"
