/*
 * Exercises TcpTransport against loopback peers. Each slot builds its own link from a host, a port
 * and a connect time-out in milliseconds, then watches it through QSignalSpy on the opened and
 * failed signals. open() only starts the connection, so the slots wait on the opened spy before
 * writing. They check state(), failure() and errorString() after the event loop has run. The peer
 * is a QTcpServer on LocalHost, a FullListener whose connects stall, or a qv::test::SilentPeer for
 * the stalled-write case.
 */
#include "link/tcptransport.h"
#include "pseudoterminal.h"
#include "silentpeer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace qv;

namespace {

// A listening socket whose accept queue is full: connects to it hang, so a
// connect time-out can be seen without any outside network.
class FullListener {
public:
    FullListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero so bind picks a free loopback port. getsockname below reads the
        // chosen port back into the same struct, and the filler connects then use it as their
        // target.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Backlog 0 plus four non-blocking connects that are never accepted take up the accept
        // queue, so the transport's own connect stays pending instead of completing. Non-blocking
        // keeps each ::connect here from waiting.
        for (int k = 0; k < 4; ++k) {
            const int c = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(c, F_SETFL, O_NONBLOCK);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(c);
        }
    }
    // The fillers are closed before the listener; all of them are plain descriptors that nothing
    // else releases.
    ~FullListener()
    {
        for (int c : fillers_)
            ::close(c);
        ::close(fd_);
    }
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace

class TestTcpTransport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectsAndDelivers();
    void refusedConnectFails();
    void connectTimesOut();
    void peerDropIsReportedOnce();
    void secondOpenIsRefused();
    void closeLetsWrittenBytesLeave();
    void silentPeerIsWatched_data();
    void silentPeerIsWatched();
    void peerThatTakesNothingIsLost();
};

// open() returns true at once with the link still Opening, and write() must refuse bytes until
// opened fires. After that the six bytes must reach the accepted peer unchanged.
void TestTcpTransport::connectsAndDelivers()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TcpTransport link(QStringLiteral("127.0.0.1"), server.serverPort(), 3000);
    QSignalSpy opened(&link, &Transport::opened);
    QVERIFY(link.open());
    QCOMPARE(link.state(), Transport::State::Opening);
    QVERIFY(!link.write("early"));  // nothing goes out before the connection is there
    QVERIFY(opened.wait(3000));
    QVERIFY(link.isOpen());
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    QVERIFY(link.write(QByteArray::fromHex("D511FF1001AA")));
    QByteArray got;
    // readAll may return only part of what was sent, so chunks accumulate until six bytes are in
    // before they are compared.
    QTRY_VERIFY((got += peer->readAll()).size() >= 6);
    QCOMPARE(got, QByteArray::fromHex("D511FF1001AA"));
}

void TestTcpTransport::refusedConnectFails()
{
    // The server lives only inside this block. Once it is destroyed nothing listens on the saved
    // port, so the connect is refused.
    quint16 port = 0;
    {
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        port = gone.serverPort();
    }
    TcpTransport link(QStringLiteral("127.0.0.1"), port, 3000);
    QSignalSpy failed(&link, &Transport::failed);
    QSignalSpy opened(&link, &Transport::opened);
    QVERIFY(link.open());
    // The link must emit failed exactly once and never emit opened. It must also pass a non-empty
    // message as the signal's first argument and report the Refused cause.
    QVERIFY(failed.wait(3000));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(opened.size(), 0);
    QCOMPARE(link.state(), Transport::State::Closed);
    QVERIFY(!failed.first().first().toString().isEmpty());
    QCOMPARE(link.failure(), Transport::Failure::Refused);
}

void TestTcpTransport::connectTimesOut()
{
    // The listener must outlive the link's attempt, since its full queue makes the 300 ms limit
    // the only thing that ends the connect.
    FullListener listener;
    TcpTransport link(QStringLiteral("127.0.0.1"), listener.port(), 300);
    QSignalSpy failed(&link, &Transport::failed);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.open());
    QVERIFY(failed.wait(5000));
    const qint64 took = clock.elapsed();
    // The lower bound allows 5 ms of timer slack below 300. The upper bound catches a link that
    // waits for the system's own connect time-out instead.
    QVERIFY2(took >= 295 && took < 2500, qPrintable(QStringLiteral("gave up after %1 ms").arg(took)));
    // The message carries the configured limit, so the 300 here must match the constructor
    // argument.
    QCOMPARE(failed.first().first().toString(), QStringLiteral("no connection within 300 ms"));
    QCOMPARE(link.failure(), Transport::Failure::TimedOut);
    QCOMPARE(link.state(), Transport::State::Closed);
}

void TestTcpTransport::peerDropIsReportedOnce()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TcpTransport link(QStringLiteral("127.0.0.1"), server.serverPort(), 3000);
    QSignalSpy opened(&link, &Transport::opened);
    QSignalSpy failed(&link, &Transport::failed);
    QVERIFY(link.open());
    QVERIFY(opened.wait(3000));
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    // CPU time is sampled before the drop and compared after the 500 ms wait. A link that kept
    // looping after the reset would use more than 0.3 s.
    const double cpuBefore = qv::test::processCpuSeconds();
    // abort() resets the connection from the server side instead of closing it gracefully.
    peer->abort();
    QVERIFY(failed.wait(3000));
    // Frames still handed over are refused, not reported again.
    QVERIFY(!link.write("late"));
    // The extra wait gives any second failed emission time to arrive before the count is checked.
    QTest::qWait(500);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(link.state(), Transport::State::Closed);
    QVERIFY(qv::test::processCpuSeconds() - cpuBefore < 0.3);
}

void TestTcpTransport::secondOpenIsRefused()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TcpTransport link(QStringLiteral("127.0.0.1"), server.serverPort(), 3000);
    QVERIFY(link.open());
    // A second open while the first is still Opening fails and leaves a message. After opened it
    // fails too, and the link stays open.
    QVERIFY(!link.open());
    QVERIFY(!link.errorString().isEmpty());
    QSignalSpy opened(&link, &Transport::opened);
    QVERIFY(opened.wait(3000));
    QVERIFY(!link.open());
    QVERIFY(link.isOpen());
}

void TestTcpTransport::closeLetsWrittenBytesLeave()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TcpTransport link(QStringLiteral("127.0.0.1"), server.serverPort(), 3000);
    QSignalSpy opened(&link, &Transport::opened);
    QVERIFY(link.open());
    QVERIFY(opened.wait(3000));
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    // 1 << 20 is 1,048,576 bytes, written in one call just before close(), which must still report
    // Closed at once.
    QByteArray big(1 << 20, 'q');
    QVERIFY(link.write(big));
    QVERIFY(link.close());
    QCOMPARE(link.state(), Transport::State::Closed);
    QByteArray got;
    // Every byte must still arrive within 5 s, so close() may not discard data it has already
    // accepted.
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= big.size(), 5000);
    QCOMPARE(got.size(), big.size());
}

void TestTcpTransport::silentPeerIsWatched_data()
{
    // One row keeps the default Liveness; the other sets a shorter one before open.
    QTest::addColumn<bool>("shortened");
    QTest::newRow("the program's times") << false;
    QTest::newRow("a test's times") << true;
}

void TestTcpTransport::silentPeerIsWatched()
{
    QFETCH(bool, shortened);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TcpTransport link(QStringLiteral("127.0.0.1"), server.serverPort(), 3000);
    // A default-constructed Liveness serves as the expectation, so the unshortened row checks that
    // the link's defaults reach the socket.
    TcpTransport::Liveness expected;
    if (shortened) {
        expected = {1, 1, 2, 1500};
        link.setLiveness(expected);
    }
    QSignalSpy opened(&link, &Transport::opened);
    QVERIFY(link.open());
    QVERIFY(opened.wait(3000));
    // The transport's QTcpSocket is found as a child object, and its descriptor is read directly
    // with getsockopt; a failed read yields -1.
    const int fd = int(link.findChild<QTcpSocket*>()->socketDescriptor());
    auto option = [fd](int level, int name) {
        int value = -1;
        socklen_t len = sizeof value;
        return ::getsockopt(fd, level, name, &value, &len) == 0 ? value : -1;
    };
    QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPIDLE), expected.keepAliveIdleS);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPINTVL), expected.keepAliveIntervalS);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPCNT), expected.keepAliveProbes);
    QCOMPARE(option(IPPROTO_TCP, TCP_USER_TIMEOUT), expected.unacknowledgedMs);
}

void TestTcpTransport::peerThatTakesNothingIsLost()
{
    qv::test::SilentPeer peer;
    TcpTransport link(QStringLiteral("127.0.0.1"), peer.port(), 3000);
    link.setLiveness({1, 1, 1, 1000});
    QSignalSpy opened(&link, &Transport::opened);
    QSignalSpy failed(&link, &Transport::failed);
    QVERIFY(link.open());
    QVERIFY(opened.wait(3000));
    // More than the peer's window and our send buffer hold.
    const QByteArray block(256 * 1024, 'x');
    // Sixteen blocks of 256 KiB add up to 4 MiB, and every write must still be accepted even
    // though the peer reads nothing.
    for (int k = 0; k < 16; ++k)
        QVERIFY(link.write(block));
    // The clock starts only once bytes wait for acknowledgement, so the 6 s bound is measured from
    // the stall. With the 1000 ms setting, the link must give up well before that.
    QTRY_VERIFY(link.bytesUnacknowledged() > 0);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(failed.wait(8000));
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    // The link must fail exactly once, no longer be open and refuse later writes.
    QCOMPARE(failed.size(), 1);
    QVERIFY(!link.isOpen());
    QVERIFY(!link.write("more"));
}

QTEST_GUILESS_MAIN(TestTcpTransport)
#include "tst_tcptransport.moc"
