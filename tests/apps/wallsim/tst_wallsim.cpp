// The simulator as a program: what it prints, what it captures, and that
// nothing it receives brings it down.

#include "simprocess.h"
#include "version.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using qv::test::SimProcess;

namespace {

// Tests the wallsim simulator from outside by running it as a child process, either wrapped in
// SimProcess or as a bare QProcess. Bytes reach it over loopback TCP or by writing to the pty
// device paths it reports. The tests then check the per-port capture records, the decoded
// meanings, the printed text and state, the query replies, the exit codes and the error messages.
// Every listener is given port 0 and the real address is read back, so runs never clash over a
// fixed port.
const QString kSim = QStringLiteral(QV_BIN_DIR "/quorvane-wallsim");

// Returns false if no connection is made within 3 s. It disconnects and waits for the close before
// returning, so the simulator has seen the whole block once this returns true.
bool sendTcp(quint16 port, const QByteArray& bytes)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!s.waitForConnected(3000))
        return false;
    s.write(bytes);
    // The write may already be flushed before the wait starts, which makes waitForBytesWritten
    // return false; an empty outgoing buffer also counts as success.
    const bool ok = s.waitForBytesWritten(3000) || s.bytesToWrite() == 0;
    s.disconnectFromHost();
    if (s.state() != QAbstractSocket::UnconnectedState)
        s.waitForDisconnected(3000);
    return ok;
}

bool writePath(const QString& path, const QByteArray& bytes)
{
    // O_NOCTTY keeps the pty from becoming this test's controlling terminal.
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return false;
    // Counts as a success only when the whole buffer goes out in one write call.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

// Everything captured on one port, joined.
QString captured(SimProcess& sim, const QString& port, const QString& field)
{
    QStringList parts;
    for (const QJsonObject& o : sim.frames()) {
        if (o.value("port").toString() == port)
            parts << o.value(field).toString();
    }
    // Hex from "bytes" records is joined with spaces so the lines read as one continuous dump;
    // text pieces are concatenated directly.
    return parts.join(field == QLatin1String("bytes") ? QStringLiteral(" ") : QString());
}

}  // namespace

class TestWallSim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matrixPortsAreCaptured();
    void garbageIsShownAndDecodingResumes();
    void textLinesAndStateOnExit();
    void usageErrors_data();
    void usageErrors();
    void versionIsTheProjects();
    void queriesAreAnsweredOnTheirStream_data();
    void queriesAreAnsweredOnTheirStream();
};

void TestWallSim::matrixPortsAreCaptured()
{
    SimProcess sim(kSim);
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--video-pty", "--rgbdvi-tcp", "127.0.0.1:0"}));
    const QString videoPty = sim.listening("video", "pty");
    // With port 0 the system picks the port; the part after the last colon of the reported address
    // is that port.
    const quint16 rgbDviPort = quint16(sim.listening("rgbdvi", "tcp").section(u':', -1).toUInt());
    QVERIFY(!videoPty.isEmpty());
    QVERIFY(rgbDviPort > 0);
    QVERIFY(writePath(videoPty, "G01<02\r"));
    QVERIFY(sendTcp(rgbDviPort, QByteArray::fromHex("0581FF")));
    QTRY_COMPARE_WITH_TIMEOUT(captured(sim, "video", "bytes"), QStringLiteral("47 30 31 3C 30 32 0D"), 5000);
    // The text view prints the trailing 0D as a dot, giving "G01<02.".
    QCOMPARE(captured(sim, "video", "text"), QStringLiteral("G01<02."));
    QTRY_COMPARE_WITH_TIMEOUT(captured(sim, "rgbdvi", "bytes"), QStringLiteral("05 81 FF"), 5000);
    // A long block is cut into lines of 16 bytes.
    QVERIFY(sendTcp(rgbDviPort, QByteArray(40, 'A')));
    // The first block 05 81 FF prints as three dots, so the joined text is "..." followed by 40
    // A's, spread over lines of at most 16.
    QTRY_COMPARE_WITH_TIMEOUT(captured(sim, "rgbdvi", "text"), QStringLiteral("...") + QStringLiteral("A").repeated(40),
                              5000);
    for (const QJsonObject& o : sim.frames())
        QVERIFY(o.value("text").toString().size() <= 16);
    // Matrix bytes are not wall frames.
    QCOMPARE(sim.meanings(), QStringList{});
    QCOMPARE(sim.stop(), 0);
}

void TestWallSim::garbageIsShownAndDecodingResumes()
{
    SimProcess sim(kSim);
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
    // Fixed seed, so the 20000 noise bytes are the same on every run.
    QRandomGenerator rng(7);
    QByteArray noise;
    for (int k = 0; k < 20000; ++k)
        noise += char(rng.bounded(256));
    const QByteArray frame = QByteArray::fromHex("D511FF1001AA");
    const QByteArray cut = QByteArray::fromHex("D51132");
    QVERIFY(sendTcp(sim.wallTcpPort(), noise + frame + cut));
    // The cut frame at the end shows once the line has been silent a while.
    QTRY_VERIFY_WITH_TIMEOUT(sim.meanings().size() >= 2 && sim.meanings().last() == QLatin1String("undecodable")
                                 && captured(sim, "wall", "bytes").endsWith(QLatin1String("D5 11 32")),
                             5000);
    // Every byte is shown exactly once, in order.
    QCOMPARE(captured(sim, "wall", "bytes"), QString::fromLatin1((noise + frame + cut).toHex(' ').toUpper()));
    // In lines of at most 16 bytes, each saying where it stands in its run.
    qint64 next = 1;
    for (const QJsonObject& o : sim.frames()) {
        // A line's byte count is its number of separating spaces plus one: "D5 11 32" gives 3.
        const qint64 count = o.value("bytes").toString().count(u' ') + 1;
        QVERIFY(count <= 16);
        // Lines outside an undecodable run must not interrupt one, so next must already be back at
        // 1.
        if (o.value("kind").toString() != QLatin1String("undecodable")) {
            QCOMPARE(next, 1);
            continue;
        }
        // "first" is the 1-based position of the line's first byte within its run. With a run of
        // length 20, the first line has first=1 and 16 bytes (next becomes 17), and the second has
        // first=17 and 4 bytes (next becomes 21 > 20, so it resets to 1).
        QCOMPARE(o.value("first").toInteger(), next);
        next += count;
        if (next > o.value("length").toInteger())
            next = 1;
    }
    // Ending at 1 means no run was left partly shown.
    QCOMPARE(next, 1);
    QVERIFY(sim.meanings().contains(QStringLiteral("whole wall: power on")));
    // The valid frame placed after the noise must still take effect on the unit state.
    QCOMPARE(SimProcess::unitField(sim.state(), "3,3 power"), QStringLiteral("true"));
    QCOMPARE(sim.stop(), 0);
}

void TestWallSim::textLinesAndStateOnExit()
{
    QProcess p;
    p.start(kSim, {"--tcp", "127.0.0.1:0", "--rows", "2", "--cols", "3", "--state"});
    QVERIFY(p.waitForStarted());
    QByteArray out;
    // Output is collected until the simulator prints "ready", after which its listen lines are
    // complete.
    QTRY_VERIFY_WITH_TIMEOUT((out += p.readAllStandardOutput()).contains("ready\n"), 5000);
    const QRegularExpression listen(QStringLiteral("^listen wall tcp 127\\.0\\.0\\.1:(\\d+)$"), QRegularExpression::MultilineOption);
    const auto m = listen.match(QString::fromUtf8(out));
    QVERIFY2(m.hasMatch(), out.constData());
    QVERIFY(sendTcp(quint16(m.captured(1).toUInt()),
                    QByteArray::fromHex("D511322002AAD532325C01AA") + QByteArray(20, '\0')));
    QTRY_VERIFY_WITH_TIMEOUT((out += p.readAllStandardOutput()).contains("of 20)"), 5000);
    // --state prints the wall state at exit, so the output is read again after the process ends on
    // terminate.
    p.terminate();
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
    out += p.readAllStandardOutput();
    const QString text = QString::fromUtf8(out);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                 "\\n +\\d+\\.\\d{3}  wall    D5 11 32 20 02 AA  units 1,1–3,2: source 2 \\(RGB\\)\\n"))),
             qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n +\\d+\\.\\d{3}  wall    # 127\\.0\\.0\\.1:\\d+ connected\\n"))));
    const QString zeros16 = QStringLiteral("00 ").repeated(16).trimmed();
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("  wall    %1  undecodable \\(bytes 1–16 of 20\\)\\n").arg(zeros16))),
             qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("  wall    00 00 00 00  undecodable \\(bytes 17–20 of 20\\)\\n"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\nrow 1 +- RGB +- RGB +- RGB\\n"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\nrow 2 +- RGB +- RGB +- RGB\\*\\n"))));
}

void TestWallSim::queriesAreAnsweredOnTheirStream_data()
{
    QTest::addColumn<bool>("pty");
    QTest::newRow("tcp") << false;
    QTest::newRow("pty") << true;
}

void TestWallSim::queriesAreAnsweredOnTheirStream()
{
    QFETCH(bool, pty);
    SimProcess sim(kSim);
    QVERIFY(sim.start(pty ? QStringList{"--pty"} : QStringList{"--tcp", "127.0.0.1:0"}));
    // Usage time, a setting, version, information.
    const QByteArray sent = QByteArray::fromHex("D511FFFE00AA" "D511119001AA" "D511118201AA" "D5EEFFFB01AA");
    // Four frames go out but only three replies are expected.
    const QByteArray expected = QByteArray::fromHex("D5FE003039AA" "D582020003AA" "D5FB515653AA");
    QByteArray answer;
    if (pty) {
        // O_NONBLOCK makes read return at once when nothing is waiting, so the polling below never
        // blocks the retry loop.
        const int fd = ::open(sim.listening("wall", "pty").toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, sent.constData(), size_t(sent.size())), ssize_t(sent.size()));
        char buf[64];
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    answer.append(buf, qsizetype(n));
                return answer.size() >= expected.size();
            }(),
            5000);
        ::close(fd);
    } else {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), sim.wallTcpPort());
        QVERIFY(s.waitForConnected(3000));
        s.write(sent);
        QTRY_VERIFY_WITH_TIMEOUT((answer += s.readAll()).size() >= expected.size(), 5000);
    }
    // Comparing as spaced hex shows the differing bytes when the check fails.
    QCOMPARE(answer.toHex(' ').toUpper(), expected.toHex(' ').toUpper());
    // Printed after their frames, apart from them.
    QTRY_COMPARE_WITH_TIMEOUT(sim.frames("wall").size(), 4, 5000);
    QCOMPARE(sim.stop(), 0);
}

void TestWallSim::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Errors in the arguments exit with 2; a listener that cannot be opened exits with 1.
    QTest::newRow("nowhere to listen") << QStringList{} << 2 << "give --tcp HOST:PORT and/or --pty";
    QTest::newRow("wall too large") << QStringList{"--pty", "--rows", "16"} << 2 << "--rows and --cols take 1 to 15";
    QTest::newRow("not HOST:PORT") << QStringList{"--tcp", "4001"} << 2 << "'4001' is not HOST:PORT";
    QTest::newRow("address not ours") << QStringList{"--tcp", "192.0.2.1:4001"} << 1 << "cannot listen on 192.0.2.1:4001";
}

void TestWallSim::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QProcess p;
    p.start(kSim, args);
    // Every case must exit on its own within 5 s rather than start listening.
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), status);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
}

void TestWallSim::versionIsTheProjects()
{
    QProcess p;
    p.start(kSim, {QStringLiteral("--version")});
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
    // The output must be exactly the program name, a space, the project version and a newline.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             QStringLiteral("quorvane-wallsim %1\n").arg(QLatin1String(qv::kProgramVersion)));
}

// Runs the tests under a QCoreApplication, whose event loop QProcess, QTcpSocket and the QTRY
// macros depend on.
QTEST_GUILESS_MAIN(TestWallSim)
#include "tst_wallsim.moc"
