/*
 * Drives SerialTransport against a pseudo-terminal, with the test reading and writing the far side
 * through PseudoTerminal. The tests cover raw byte passage, how received bytes are grouped into
 * blocks by silence and by the kMaxBlock cap, refusal of a second open and of a line locked with
 * flock, and missing or closed ports. They also check that one failed signal follows the far end
 * closing and that the process then stays idle. Most tests call releaseSlave after open and before
 * any traffic, and results are taken from the received and failed signals.
 */
#include "link/serialtransport.h"
#include "pseudoterminal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace qv;
using qv::test::PseudoTerminal;

namespace {

// Every value from 0 to 255 appears once, so any translated or swallowed control byte breaks the
// comparison.
QByteArray everyByteValue()
{
    QByteArray all;
    for (int v = 0; v < 256; ++v)
        all.append(char(v));
    return all;
}

struct Burst {
    int atMs;
    QByteArray bytes;
};

}  // namespace

Q_DECLARE_METATYPE(QList<QByteArray>)

class TestSerialTransport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bytesLeaveUnchanged();
    void receivedBlocksEndAfterSilence_data();
    void receivedBlocksEndAfterSilence();
    void endlessStreamIsCutIntoBlocks();
    void secondOpenIsRefused();
    void portLockedByAnotherProgramIsRefused();
    void missingPortDoesNotOpen();
    void writeToClosedPortIsRefused();
    void farEndVanishingIsReportedOnceAndLeavesTheProcessIdle();
};

void TestSerialTransport::bytesLeaveUnchanged()
{
    // Raw line: no CR/LF translation, no XON/XOFF, nothing added or eaten.
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    SerialTransport port(pty.slavePath(), 115200);
    QVERIFY2(port.open(), qPrintable(port.errorString()));
    pty.releaseSlave();
    QVERIFY(port.isOpen());
    const QByteArray all = everyByteValue();
    QVERIFY(port.write(QByteArray::fromHex("D511322002AA")));
    QVERIFY(port.write(all));
    // 6 + 256 = 262 bytes must arrive within 3 s, in order and unchanged.
    QCOMPARE(pty.read(6 + 256, 3000), QByteArray::fromHex("D511322002AA") + all);
}

void TestSerialTransport::receivedBlocksEndAfterSilence_data()
{
    QTest::addColumn<QList<QByteArray>>("bursts");
    QTest::addColumn<QList<int>>("gapsMs");  // before each burst after the first
    QTest::addColumn<QList<QByteArray>>("blocks");
    QTest::newRow("one burst") << QList<QByteArray>{"AB"} << QList<int>{} << QList<QByteArray>{"AB"};
    QTest::newRow("every byte value, raw") << QList<QByteArray>{everyByteValue()} << QList<int>{}
                                           << QList<QByteArray>{everyByteValue()};
    // Gaps of 10 ms are shorter than the block silence, so the three bursts arrive as one block.
    // The 400 ms gap in the next row splits them.
    QTest::newRow("short gap joins") << QList<QByteArray>{"D5", "11", "33"} << QList<int>{10, 10}
                                     << QList<QByteArray>{"D51133"};
    QTest::newRow("long gap splits") << QList<QByteArray>{"ok", "again"} << QList<int>{400}
                                     << QList<QByteArray>{"ok", "again"};
}

void TestSerialTransport::receivedBlocksEndAfterSilence()
{
    QFETCH(QList<QByteArray>, bursts);
    QFETCH(QList<int>, gapsMs);
    QFETCH(QList<QByteArray>, blocks);
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    SerialTransport port(pty.slavePath(), 9600);
    QVERIFY2(port.open(), qPrintable(port.errorString()));
    pty.releaseSlave();
    QList<QByteArray> got;
    QList<qint64> at;
    QElapsedTimer clock;
    clock.start();
    connect(&port, &Transport::received, this, [&](const QByteArray& b) {
        got << b;
        at << clock.elapsed();
    });
    int when = 0;
    qint64 lastWrite = 0;
    for (int k = 0; k < bursts.size(); ++k) {
        // when adds up the gaps, so {10, 10} schedules writes at 0, 10 and 20 ms.
        when += k > 0 ? gapsMs[k - 1] : 0;
        // k is captured by value because the loop moves on. The rest is captured by reference,
        // which holds while QTRY keeps this function running.
        QTimer::singleShot(when, this, [&, k] {
            pty.write(bursts[k]);
            lastWrite = clock.elapsed();
        });
    }
    QTRY_COMPARE_WITH_TIMEOUT(got, blocks, 5000);
    // The last block ended no sooner than 100 ms after the last byte.
    QVERIFY2(at.last() - lastWrite >= SerialTransport::kBlockSilenceMs - 5,
             qPrintable(QStringLiteral("block after %1 ms of silence").arg(at.last() - lastWrite)));
}

void TestSerialTransport::endlessStreamIsCutIntoBlocks()
{
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    SerialTransport port(pty.slavePath(), 9600);
    QVERIFY(port.open());
    pty.releaseSlave();
    QByteArray stream;
    // 3 * kMaxBlock + 100 bytes of repeating a to z, so a lost or reordered piece shows in the
    // comparison.
    for (int k = 0; k < 3 * SerialTransport::kMaxBlock + 100; ++k)
        stream.append(char('a' + k % 26));
    QByteArray got;
    int largest = 0;
    connect(&port, &Transport::received, this, [&](const QByteArray& b) {
        got += b;
        largest = std::max(largest, int(b.size()));
    });
    QTimer feeder;
    qsizetype sent = 0;
    connect(&feeder, &QTimer::timeout, this, [&] {
        // Writes 500 bytes every 5 ms; once the stream is used up, mid returns an empty piece and
        // nothing is written.
        const QByteArray piece = stream.mid(sent, 500);
        sent += piece.size();
        if (!piece.isEmpty())
            pty.write(piece);
    });
    feeder.start(5);  // never 100 ms of silence while it lasts
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), stream.size(), 10000);
    QCOMPARE(got, stream);
    // The largest block may reach kMaxBlock but exceed it by no more than 4096 bytes.
    QVERIFY(largest <= SerialTransport::kMaxBlock + 4096);
    QVERIFY(largest >= SerialTransport::kMaxBlock);
}

void TestSerialTransport::secondOpenIsRefused()
{
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    SerialTransport port(pty.slavePath(), 9600);
    QVERIFY(port.open());
    // A second open on the same object fails and sets an error, but leaves the port open.
    QVERIFY(!port.open());
    QVERIFY(!port.errorString().isEmpty());
    QVERIFY(port.isOpen());
    // Another port object on the same line is refused as well.
    SerialTransport other(pty.slavePath(), 9600);
    QVERIFY(!other.open());
    QVERIFY(!other.isOpen());
    QVERIFY2(other.errorString().contains(QStringLiteral("is in use by another program")),
             qPrintable(other.errorString()));
    port.close();
    // Once the first object closes, the same line opens for the other one.
    QVERIFY(other.open());
}

void TestSerialTransport::portLockedByAnotherProgramIsRefused()
{
    // What a second program sees when Qt's lock file is out of its sight (root,
    // a service's private /tmp): only the lock on the device itself stops it.
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    // The slave is opened directly, O_NOCTTY keeping it from becoming the test's controlling
    // terminal, and an exclusive non-blocking flock is taken.
    const int holder = ::open(QFile::encodeName(pty.slavePath()).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    SerialTransport port(pty.slavePath(), 9600);
    QVERIFY(!port.open());
    // The refusal names the path exactly, and the transport stays Closed.
    QCOMPARE(port.errorString(), QStringLiteral("%1 is in use by another program").arg(pty.slavePath()));
    QCOMPARE(port.state(), Transport::State::Closed);
    ::close(holder);
    // The lock goes away with the holder's descriptor, so the same object now opens.
    QVERIFY2(port.open(), qPrintable(port.errorString()));
}

void TestSerialTransport::missingPortDoesNotOpen()
{
    SerialTransport port(QStringLiteral("/dev/quorvane-no-such-port"), 9600);
    QVERIFY(!port.open());
    QVERIFY(!port.errorString().isEmpty());
    QCOMPARE(port.state(), Transport::State::Closed);
}

void TestSerialTransport::writeToClosedPortIsRefused()
{
    SerialTransport port(QStringLiteral("/dev/quorvane-no-such-port"), 9600);
    // A port that was never opened rejects the write and queues nothing.
    QVERIFY(!port.write("x"));
    QCOMPARE(port.bytesToWrite(), 0);
}

void TestSerialTransport::farEndVanishingIsReportedOnceAndLeavesTheProcessIdle()
{
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    SerialTransport port(pty.slavePath(), 9600);
    QVERIFY(port.open());
    pty.releaseSlave();
    QSignalSpy failed(&port, &Transport::failed);
    QVERIFY(port.write("hello"));
    QCOMPARE(pty.read(5, 2000), QByteArray("hello"));

    // CPU time is measured from before the master closes, so the failure handling is counted too.
    const double cpuBefore = qv::test::processCpuSeconds();
    pty.closeMaster();
    QVERIFY(failed.wait(3000));
    QCOMPARE(port.state(), Transport::State::Closed);
    QVERIFY(!port.write("more"));
    // A port that spins on read errors would burn a whole core from here on.
    QTest::qWait(1500);
    const double cpu = qv::test::processCpuSeconds() - cpuBefore;
    // The count is taken after the 1.5 s wait, so repeated failed signals would be seen.
    QCOMPARE(failed.size(), 1);
    QVERIFY2(cpu < 0.5, qPrintable(QStringLiteral("%1 s of CPU in about 1.5 s after the far end went away").arg(cpu)));
    // It can be opened again once the line is back (here: a new line under the same object).
    PseudoTerminal again;
    // A new pseudo-terminal and a new transport show that the line can be opened again.
    SerialTransport reopened(again.slavePath(), 9600);
    QVERIFY(reopened.open());
}

QTEST_GUILESS_MAIN(TestSerialTransport)
#include "tst_serialtransport.moc"
