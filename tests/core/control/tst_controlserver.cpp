// The remote control's server: the token, the limits (line length, clients and
// who gets a place, idle and unauthorised clients, token guessing, replies a
// client does not take, input held), line ends, and commands handled while
// the handler runs an event loop of its own.

#include "control/controlserver.h"
#include "control/linebuffer.h"
#include "lineclient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <thread>

using namespace qv;
using namespace qv::control;
using namespace std::chrono_literals;

namespace {

using Client = test::LineClient;

struct Fixture {
    QList<QByteArray> seen;  // what reached the handler, as "client verb"
    std::function<void()> duringHandling;
    QByteArray replyPadding;  // makes every reply this much longer
    std::unique_ptr<ControlServer> server;

    explicit Fixture(const QByteArray& token = {}, ServerLimits limits = {})
    {
        ListenAddress a;
        a.host = QHostAddress(QHostAddress::LocalHost);
        server = std::make_unique<ControlServer>(
            a, token, [] { return WallSize{3, 3}; },
            [this](ClientId client, const Command& c) {
                seen << QByteArray::number(client) + ' ' + QByteArray::number(int(c.verb));
                if (duringHandling)
                    duringHandling();
                return QList<QByteArray>{"reply " + QByteArray::number(seen.size()) + replyPadding};
            },
            limits);
        QString error;
        if (!server->listen(&error))
            qFatal("cannot listen: %s", qPrintable(error));
    }
    quint16 port() const { return server->port(); }
    // The server's side of its connections.
    QList<QTcpSocket*> sockets() const { return server->findChildren<QTcpSocket*>(); }
};

// A client that never gives the good token: silent, or guessing one wrong
// token after another. Let go, it comes back at once.
class Stranger : public QObject {
public:
    Stranger(QHostAddress from, quint16 port, bool guesses)
        : from_(std::move(from))
        , port_(port)
        , guesses_(guesses)
    {
        connectAgain();
    }
    ~Stranger() override
    {
        // Its sockets go with it, without coming back.
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            socket->disconnect();
    }

private:
    void connectAgain()
    {
        auto* socket = new QTcpSocket(this);
        socket->bind(from_);
        connect(socket, &QTcpSocket::connected, socket, [this, socket] { guess(socket); });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            while (socket->canReadLine())
                if (socket->readLine().startsWith("error not authorised"))
                    guess(socket);
        });
        connect(socket, &QTcpSocket::stateChanged, socket, [this, socket](QAbstractSocket::SocketState state) {
            if (state != QAbstractSocket::UnconnectedState)
                return;
            socket->deleteLater();
            QTimer::singleShot(5, this, &Stranger::connectAgain);
        });
        socket->connectToHost(QHostAddress::LocalHost, port_);
    }
    void guess(QTcpSocket* socket)
    {
        if (guesses_)
            socket->write("auth wrong" + QByteArray::number(++guessed_) + "\n");
    }

    QHostAddress from_;
    quint16 port_;
    bool guesses_;
    int guessed_ = 0;
};

// Where replies, not the lines' budget, are what a test is about.
ServerLimits manyLines(ServerLimits limits = {})
{
    limits.lines = {1e6, 1e6, 1e6, 1e6, 1e6};
    return limits;
}

}  // namespace

class TestControlServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tokenIsRequiredFirst();
    void wrongTokensCloseTheConnection_data();
    void wrongTokensCloseTheConnection();
    void withoutATokenEveryClientIsAuthorised();
    void parseErrorsAreAnsweredWithoutTheHandler();
    void lineEnds_data();
    void lineEnds();
    void overlongLineIsRefusedAndCloses();
    void atMostEightClients();
    void idleClientIsClosed();
    void clientMustAuthoriseInTime();
    void strangersDoNotKeepTheControllerOut_data();
    void strangersDoNotKeepTheControllerOut();
    void guessesFromOnePeerWaitTheirTurn();
    void guessingFromManyAddressesGainsNothing();
    void clientLeavingWhileItsTokenWaitsIsSafe();
    void laterLinesGoToTheirClientOnly();
    void pipelinedBurstGetsEveryReply();
    void slowReaderGetsEveryReply();
    void clientThatReadsNothingIsCutOff();
    void inputHeldWhileAHandlerWaitsIsBounded();
    void floodIsReadAtItsPace();
    void linesAreHandledAtTheClientsPace();
    void floodsLeaveTheControllerItsLines();
    void repliesOfOneTurnAreWrittenTogether();
    void timersRunBetweenTurns();
    void addressInUseIsReported();
    void linesArrivingWhileAHandlerWaitsKeepTheirOrder();
    void clientLeavingWhileItsCommandRunsIsSafe();
};

void TestControlServer::tokenIsRequiredFirst()
{
    Fixture f("s3cret");
    Client c;
    QVERIFY(c.connectTo(f.port()));
    c.send("status\n");
    QCOMPARE(c.line(), QByteArray("error not authorised"));
    c.send("auth s3cret\n");
    QCOMPARE(c.line(), QByteArray("ok authorised"));
    c.send("status\n");
    QCOMPARE(c.line(), QByteArray("reply 1"));
    QCOMPARE(f.seen.size(), 1);  // the command before auth never reached the handler
}

void TestControlServer::wrongTokensCloseTheConnection_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    using L = QList<QByteArray>;
    QTest::newRow("three wrong tokens") << L{"auth nope", "auth s3c", "auth s3cret!"};
    QTest::newRow("commands without auth count too") << L{"scene recall 1", "power on", "status"};
    QTest::newRow("lines that do not parse") << L{"auth", "hello", "auth S3CRET"};
    QTest::newRow("blank lines count too") << L{"", "  \t", "\r"};
    QTest::newRow("a blank line, a command, a token") << L{"\r", "status", "auth s3cre"};
}

void TestControlServer::wrongTokensCloseTheConnection()
{
    QFETCH(QList<QByteArray>, lines);
    Fixture f("s3cret");
    Client c;
    QVERIFY(c.connectTo(f.port()));
    for (const QByteArray& line : lines)
        c.send(line + '\n');
    for (int k = 0; k < lines.size(); ++k)
        QCOMPARE(c.line(), QByteArray("error not authorised"));
    QVERIFY(c.closedByServer());
    QVERIFY(f.seen.isEmpty());
}

void TestControlServer::withoutATokenEveryClientIsAuthorised()
{
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.port()));
    c.send("status\nauth anything\nstop\n");
    QCOMPARE(c.line(), QByteArray("reply 1"));
    QCOMPARE(c.line(), QByteArray("ok authorised"));
    QCOMPARE(c.line(), QByteArray("reply 2"));
}

void TestControlServer::parseErrorsAreAnsweredWithoutTheHandler()
{
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.port()));
    // The wall is 3 x 3 here.
    c.send("execute 1,1:4,1 VIDEO 1\nscene recall 99\n   \nbogus\n");
    QCOMPARE(c.line(), QByteArray("error selection 1,1:4,1 off the wall (3 rows, 3 columns)"));
    QCOMPARE(c.line(), QByteArray("error bad scene 99 (want 1 to 16)"));
    QCOMPARE(c.line(), QByteArray("error unknown command bogus"));  // the blank line has no reply
    QVERIFY(f.seen.isEmpty());
    QCOMPARE(c.socket.state(), QAbstractSocket::ConnectedState);
}

void TestControlServer::lineEnds_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    using L = QList<QByteArray>;
    QTest::newRow("LF") << L{"status\nstop\nstatus\n"};
    QTest::newRow("CR") << L{"status\rstop\rstatus\r"};
    QTest::newRow("CR LF") << L{"status\r\nstop\r\nstatus\r\n"};
    QTest::newRow("mixed") << L{"status\r\nstop\rstatus\n"};
    QTest::newRow("CR and LF in separate writes") << L{"status\r", "\nstop\r", "\nsta", "tus\r\n"};
}

void TestControlServer::lineEnds()
{
    QFETCH(QList<QByteArray>, writes);
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.port()));
    for (const QByteArray& w : writes) {
        c.send(w);
        QTest::qWait(20);
    }
    QCOMPARE(c.line(), QByteArray("reply 1"));
    QCOMPARE(c.line(), QByteArray("reply 2"));
    QCOMPARE(c.line(), QByteArray("reply 3"));
    QCOMPARE(c.line(300), QByteArray("(none)"));  // one reply per line, none for the empty ones
}

void TestControlServer::overlongLineIsRefusedAndCloses()
{
    Fixture f;
    {
        Client c;
        QVERIFY(c.connectTo(f.port()));
        c.send(QByteArray(kMaxLineBytes, 'x') + "\n");  // at the limit: a line like any other
        QCOMPARE(c.line(), QByteArray("error unknown command xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."));
        c.send("status\n");
        QCOMPARE(c.line(), QByteArray("reply 1"));
    }
    {
        Client c;
        QVERIFY(c.connectTo(f.port()));
        c.send("status\n" + QByteArray(kMaxLineBytes + 1, 'x'));  // no line end needed to tell
        QCOMPARE(c.line(), QByteArray("reply 2"));
        QCOMPARE(c.line(), QByteArray("error line too long (at most 4096 bytes)"));
        QVERIFY(c.closedByServer());
    }
    {
        // Much more than the limit in one write, with a line after it: nothing more is taken.
        Client c;
        QVERIFY(c.connectTo(f.port()));
        c.send(QByteArray(100000, 'y') + "\nstatus\n");
        QCOMPARE(c.line(), QByteArray("error line too long (at most 4096 bytes)"));
        QVERIFY(c.closedByServer());
        QCOMPARE(f.seen.size(), 2);
    }
}

void TestControlServer::atMostEightClients()
{
    Fixture f;
    QSignalSpy counts(f.server.get(), &ControlServer::clientCountChanged);
    std::vector<std::unique_ptr<Client>> clients;
    for (int k = 0; k < 8; ++k) {
        clients.push_back(std::make_unique<Client>());
        QVERIFY(clients.back()->connectTo(f.port()));
    }
    QTRY_COMPARE(f.server->clientCount(), 8);
    Client ninth;
    QVERIFY(ninth.connectTo(f.port()));
    QCOMPARE(ninth.line(), QByteArray("error too many clients"));
    QVERIFY(ninth.closedByServer());
    QCOMPARE(f.server->clientCount(), 8);
    // The others still work; one leaving makes room.
    clients[3]->send("status\n");
    QCOMPARE(clients[3]->line(), QByteArray("reply 1"));
    clients[0]->socket.disconnectFromHost();
    QTRY_COMPARE(f.server->clientCount(), 7);
    Client next;
    QVERIFY(next.connectTo(f.port()));
    next.send("status\n");
    QCOMPARE(next.line(), QByteArray("reply 2"));
    QCOMPARE(counts.last().at(0).toInt(), 8);
}

void TestControlServer::idleClientIsClosed()
{
    ServerLimits limits;
    limits.idleTimeout = 300ms;
    Fixture f({}, limits);
    Client quiet;
    Client busy;
    QVERIFY(quiet.connectTo(f.port()));
    QVERIFY(busy.connectTo(f.port()));
    for (int k = 0; k < 6; ++k) {  // 600 ms, never 300 ms without a line
        QTest::qWait(100);
        busy.send("status\n");
        QVERIFY(busy.line() != "(none)");
    }
    QCOMPARE(quiet.line(), QByteArray("error idle timeout"));
    QVERIFY(quiet.closedByServer());
    QCOMPARE(busy.socket.state(), QAbstractSocket::ConnectedState);
    QTRY_COMPARE(f.server->clientCount(), 1);
}

void TestControlServer::clientMustAuthoriseInTime()
{
    ServerLimits limits;
    limits.authTimeout = 300ms;
    Fixture f("s3cret", limits);
    Client silent;
    Client trickling;  // bytes, never a line
    Client controller;
    // One peer has two clients waiting for their token at most.
    QVERIFY(silent.connectFrom(QHostAddress(QStringLiteral("127.0.0.2")), f.port()));
    QVERIFY(trickling.connectFrom(QHostAddress(QStringLiteral("127.0.0.2")), f.port()));
    QVERIFY(controller.connectTo(f.port()));
    controller.send("auth s3cret\n");
    QCOMPARE(controller.line(), QByteArray("ok authorised"));
    for (int k = 0; k < 5; ++k) {
        trickling.send("x");
        QTest::qWait(100);
    }
    QCOMPARE(silent.line(), QByteArray("error authentication timeout"));
    QCOMPARE(trickling.line(), QByteArray("error authentication timeout"));
    QVERIFY(silent.closedByServer());
    QVERIFY(trickling.closedByServer());
    controller.send("status\n");
    QCOMPARE(controller.line(), QByteArray("reply 1"));
    QTRY_COMPARE(f.server->clientCount(), 1);
}

void TestControlServer::strangersDoNotKeepTheControllerOut_data()
{
    QTest::addColumn<int>("tokenAfterMs");  // how long the controller takes to send its token
    QTest::addColumn<bool>("strangersGuess");
    QTest::addColumn<bool>("sameAddress");  // the strangers all come from one address
    for (int after : {0, 20, 200}) {
        for (bool guess : {false, true}) {
            for (bool same : {false, true}) {
                QTest::addRow("token after %d ms, strangers %s, from %s", after, guess ? "guess" : "wait",
                              same ? "one address" : "eight addresses")
                    << after << guess << same;
            }
        }
    }
}

void TestControlServer::strangersDoNotKeepTheControllerOut()
{
    // Eight strangers that come back as soon as they are let go, silent or
    // guessing tokens; a controller never seen before tries again when it is
    // turned away, as a room controller would. Strangers on one address hold
    // two places at most, so that a controller elsewhere gets in at once;
    // beside them, on their own address, its chances are a matter of luck.
    QFETCH(int, tokenAfterMs);
    QFETCH(bool, strangersGuess);
    QFETCH(bool, sameAddress);
    ServerLimits limits;
    limits.grace = 300ms;
    Fixture f("s3cret", limits);
    const QHostAddress strangersAddress(QStringLiteral("127.0.0.2"));
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int k = 0; k < 8; ++k) {
        const QHostAddress from = sameAddress ? strangersAddress : QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + k));
        strangers.push_back(std::make_unique<Stranger>(from, f.port(), strangersGuess));
    }
    QTest::qWait(600);
    if (sameAddress)
        QVERIFY2(f.server->clientCount() <= limits.waitingPerPeer, qPrintable(QString::number(f.server->clientCount())));
    const QHostAddress controllerAddress = sameAddress ? QHostAddress(QStringLiteral("127.0.0.3")) : strangersAddress;
    QElapsedTimer clock;
    clock.start();
    int tries = 0;
    bool in = false;
    while (!in && clock.elapsed() < 3000) {
        ++tries;
        Client controller;
        QVERIFY(controller.connectFrom(controllerAddress, f.port()));
        QTest::qWait(tokenAfterMs);
        controller.send("auth s3cret\n");
        in = controller.line() == "ok authorised";
        if (in) {
            // It keeps its place: later strangers push out none but each other.
            QTest::qWait(500);
            controller.send("status\n");
            QCOMPARE(controller.line(), QByteArray("reply 1"));
        } else {
            QTest::qWait(100);
        }
    }
    QVERIFY2(in && tries == 1, qPrintable(QStringLiteral("%1 tries").arg(tries)));
}

void TestControlServer::guessesFromOnePeerWaitTheirTurn()
{
    ServerLimits limits;
    limits.authDelay = 200ms;
    limits.maxAuthDelay = 400ms;
    Fixture f("s3cret", limits);
    QSignalSpy failed(f.server.get(), &ControlServer::authFailed);
    Client guesser;
    QVERIFY(guesser.connectTo(f.port()));
    QElapsedTimer clock;
    clock.start();
    guesser.send("auth a\nauth b\nauth c\n");
    QList<qint64> at;
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(guesser.line(), QByteArray("error not authorised"));
        at << clock.elapsed();
    }
    QVERIFY(guesser.closedByServer());
    // When each was read here lags its answer by up to a turn of this event loop.
    QVERIFY2(at[1] - at[0] >= 180 && at[2] - at[1] >= 380,
             qPrintable(QStringLiteral("%1 %2 %3").arg(at[0]).arg(at[1]).arg(at[2])));
    // A good token from the same machine, on a connection that has not guessed
    // wrong, waits for nobody's guesses.
    Client controller;
    QVERIFY(controller.connectTo(f.port()));
    const qint64 sent = clock.elapsed();
    controller.send("auth s3cret\n");
    QCOMPARE(controller.line(), QByteArray("ok authorised"));
    QVERIFY2(clock.elapsed() - sent < 150, qPrintable(QString::number(clock.elapsed() - sent)));
    QCOMPARE(failed.size(), 3);
    for (const QList<QVariant>& args : failed) {
        QCOMPARE(args.size(), 1);
        QCOMPARE(args[0].value<QHostAddress>(), QHostAddress(QHostAddress::LocalHost));
    }
}

void TestControlServer::guessingFromManyAddressesGainsNothing()
{
    // Eight addresses guess as fast as they are answered, coming back when let
    // go: the program compares no more than its budget, and the controller on
    // another address is answered at once meanwhile.
    Fixture f("s3cret");
    QSignalSpy failed(f.server.get(), &ControlServer::authFailed);
    std::vector<std::unique_ptr<Stranger>> strangers;
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < 8; ++k)
        strangers.push_back(std::make_unique<Stranger>(QHostAddress(QStringLiteral("127.0.0.%1").arg(20 + k)), f.port(), true));
    QTest::qWait(1500);
    Client controller;
    QVERIFY(controller.connectFrom(QHostAddress(QStringLiteral("127.0.0.2")), f.port()));
    const qint64 sent = clock.elapsed();
    controller.send("auth s3cret\n");
    QCOMPARE(controller.line(), QByteArray("ok authorised"));
    QVERIFY2(clock.elapsed() - sent < 150, qPrintable(QString::number(clock.elapsed() - sent)));
    QTest::qWait(500);
    const double seconds = clock.elapsed() / 1000.0;
    const frontends::TokenBudgetPolicy budget;
    QVERIFY2(failed.size() <= budget.burst + seconds * budget.perSecond + 1,
             qPrintable(QStringLiteral("%1 in %2 s").arg(failed.size()).arg(seconds)));
    QVERIFY(failed.size() >= 4);
}

void TestControlServer::clientLeavingWhileItsTokenWaitsIsSafe()
{
    ServerLimits limits;
    limits.authDelay = 300ms;
    Fixture f("s3cret", limits);
    Client c;
    QVERIFY(c.connectTo(f.port()));
    c.send("auth a\nauth b\n");
    QCOMPARE(c.line(), QByteArray("error not authorised"));
    c.socket.abort();  // the second waits for its turn
    QTRY_COMPARE(f.server->clientCount(), 0);
    QTest::qWait(400);
    Client next;
    QVERIFY(next.connectTo(f.port()));
    next.send("auth s3cret\n");
    QCOMPARE(next.line(), QByteArray("ok authorised"));
}

void TestControlServer::laterLinesGoToTheirClientOnly()
{
    Fixture f;
    QSignalSpy gone(f.server.get(), &ControlServer::clientGone);
    Client a;
    Client b;
    QVERIFY(a.connectTo(f.port()));
    QVERIFY(b.connectTo(f.port()));
    a.send("power on\n");
    QCOMPARE(a.line(), QByteArray("reply 1"));
    b.send("power off\n");
    QCOMPARE(b.line(), QByteArray("reply 2"));
    const ClientId idA = f.seen[0].split(' ')[0].toULongLong();
    const ClientId idB = f.seen[1].split(' ')[0].toULongLong();
    QVERIFY(idA != idB);
    QVERIFY(f.server->send(idA, "done 7"));
    QCOMPARE(a.line(), QByteArray("done 7"));
    QCOMPARE(b.line(200), QByteArray("(none)"));
    b.socket.disconnectFromHost();
    QTRY_COMPARE(gone.size(), 1);
    QCOMPARE(gone[0][0].value<ClientId>(), idB);
    QVERIFY(!f.server->send(idB, "done 8"));
}

void TestControlServer::pipelinedBurstGetsEveryReply()
{
    // 1,370 status lines in one write: their replies, as long as the program's, are
    // more than 64 KiB, none sent yet when the last line is read. A client that
    // reads promptly gets them all.
    Fixture f({}, manyLines());
    f.replyPadding = QByteArray(40, '.');
    Client c;
    QVERIFY(c.connectTo(f.port()));
    QByteArray burst;
    for (int k = 0; k < 1370; ++k)
        burst += "status\r\n";
    c.send(burst);
    for (int k = 1; k <= 1370; ++k) {
        const QByteArray expected = "reply " + QByteArray::number(k) + f.replyPadding;
        const QByteArray got = c.line();
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("reply %1: %2").arg(k).arg(QString::fromLatin1(got))));
    }
    QCOMPARE(c.socket.state(), QAbstractSocket::ConnectedState);
}

void TestControlServer::slowReaderGetsEveryReply()
{
    // Replies pile up faster than the client takes them, but it takes some all the
    // time. (The kernel tells of room for more only once a good part of its buffer
    // is free, so the time-out is longer than the client's pauses by far.)
    ServerLimits limits;
    limits.unsentTimeout = 2s;
    Fixture f({}, manyLines(limits));
    f.replyPadding = QByteArray(40, '.');
    Client c;
    QVERIFY(c.connectSmall(f.port(), 4096));
    constexpr int kLines = 6000;  // about 300 KB of replies
    QByteArray burst;
    for (int k = 0; k < kLines; ++k)
        burst += "status\n";
    c.send(burst);
    int got = 0;
    QByteArray bytes;
    QElapsedTimer sinceLast;
    sinceLast.start();
    while (got < kLines && sinceLast.elapsed() < 5000) {
        QTest::qWait(20);
        bytes += c.socket.read(16384);
        for (qsizetype end; (end = bytes.indexOf('\n')) >= 0; bytes.remove(0, end + 1)) {
            ++got;
            sinceLast.start();
        }
    }
    QCOMPARE(got, kLines);
    QCOMPARE(c.socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(f.seen.size(), kLines);
}

void TestControlServer::clientThatReadsNothingIsCutOff()
{
    ServerLimits limits;
    limits.unsentTimeout = 300ms;
    Fixture f({}, manyLines(limits));
    Client c;
    QVERIFY(c.connectSmall(f.port(), 4096));
    constexpr int kLines = 100000;
    QByteArray burst;
    for (int k = 0; k < kLines; ++k)
        burst += "status\n";
    c.send(burst);
    // The server reads no more of it while its replies wait, and lets it go once nothing of them leaves.
    QTRY_COMPARE(f.server->clientCount(), 0);
    QVERIFY2(f.seen.size() < kLines / 4, qPrintable(QString::number(f.seen.size())));
    // A socket whose buffer is full hears of it only once it reads.
    QTRY_VERIFY((c.socket.readAll(), c.socket.state() == QAbstractSocket::UnconnectedState));
    // A line handed over for a client that has gone is dropped.
    Client other;
    QVERIFY(other.connectTo(f.port()));
    other.send("status\n");
    QVERIFY(other.line().startsWith("reply "));
}

void TestControlServer::inputHeldWhileAHandlerWaitsIsBounded()
{
    // A modal box inside a command: what the client sends meanwhile stays in the
    // kernel's hands beyond a small buffer, and is read once the command returns.
    ServerLimits limits;
    limits.maxInputBytesPerSecond = 64 << 20;  // here, only the buffer
    Fixture f({}, limits);
    Client c;
    QVERIFY(c.connectTo(f.port()));
    qint64 heldMost = 0;
    bool waited = false;
    f.duringHandling = [&] {
        if (std::exchange(waited, true))
            return;
        c.send(QByteArray(2 << 20, '\n'));
        for (int k = 0; k < 20; ++k) {
            QTest::qWait(25);
            for (QTcpSocket* s : f.sockets())
                heldMost = std::max(heldMost, s->bytesAvailable());
        }
    };
    c.send("power on\n");
    QCOMPARE(c.line(), QByteArray("reply 1"));
    QVERIFY2(heldMost <= ServerLimits{}.readBufferBytes, qPrintable(QString::number(heldMost)));
    QVERIFY(heldMost > 0);
    c.timeoutMs = 20000;
    c.send("status\n");
    QCOMPARE(c.line(), QByteArray("reply 2"));
}

void TestControlServer::floodIsReadAtItsPace()
{
    // A runaway script sends line ends as fast as it can: its input is read a
    // second's worth at a time, and the others are answered meanwhile.
    ServerLimits limits;
    limits.maxInputBytesPerSecond = 32 * 1024;
    Fixture f({}, limits);
    Client flood;
    Client other;
    QVERIFY(flood.connectTo(f.port()));
    QVERIFY(other.connectTo(f.port()));
    QElapsedTimer clock;
    clock.start();
    flood.send(QByteArray(3 * 32 * 1024, '\n') + "status\n");
    QTest::qWait(300);
    other.send("status\n");
    QCOMPARE(other.line(), QByteArray("reply 1"));
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(flood.line(), QByteArray("reply 2"));
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
}

void TestControlServer::linesAreHandledAtTheClientsPace()
{
    // 60 lines at once from a client allowed 10 at once and 50 a second: the
    // last is handled a second after the first ten.
    ServerLimits limits;
    limits.lines = {50, 10, 1e6, 1e6, 10};
    Fixture f({}, limits);
    Client busy;
    QVERIFY(busy.connectTo(f.port()));
    QByteArray burst;
    for (int k = 0; k < 60; ++k)
        burst += "status\n";
    QElapsedTimer clock;
    clock.start();
    busy.send(burst);
    for (int k = 0; k < 10; ++k)
        QCOMPARE(busy.line(), "reply " + QByteArray::number(k + 1));
    QVERIFY2(clock.elapsed() < 150, qPrintable(QString::number(clock.elapsed())));
    for (int k = 10; k < 60; ++k)
        QCOMPARE(busy.line(), "reply " + QByteArray::number(k + 1));
    QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
}

void TestControlServer::floodsLeaveTheControllerItsLines()
{
    // Three clients each send far more than all clients may have handled; the
    // controller's few lines are answered at once all the same, and the three
    // together get no more than all clients' lines (and their kept ones).
    ServerLimits limits;
    limits.lines = {1000, 100, 100, 20, 5};
    Fixture f({}, limits);
    std::vector<std::unique_ptr<Client>> floods;
    QByteArray burst;
    for (int k = 0; k < 400; ++k)
        burst += "status\n";
    for (int k = 0; k < 3; ++k) {
        floods.push_back(std::make_unique<Client>());
        QVERIFY(floods.back()->connectTo(f.port()));
    }
    Client controller;
    QVERIFY(controller.connectTo(f.port()));
    QElapsedTimer clock;
    clock.start();
    for (auto& c : floods)
        c->send(burst);
    QList<qint64> answers;
    for (int k = 0; k < 5; ++k) {
        QTest::qWait(150);
        const qint64 sent = clock.elapsed();
        controller.send("status\n");
        QVERIFY(controller.line().startsWith("reply "));
        answers << clock.elapsed() - sent;
    }
    std::sort(answers.begin(), answers.end());
    QVERIFY2(answers[2] < 30, qPrintable(QString::number(answers[2])));
    const double seconds = clock.elapsed() / 1000.0;
    const int handled = int(f.seen.size()) - 5;
    // 20 at once and 100 a second for all, 5 a second kept for each.
    const double most = 20 + 3 * 5 + seconds * (100 + 3 * 5);
    QVERIFY2(handled <= most && handled > 20, qPrintable(QStringLiteral("%1 in %2 s").arg(handled).arg(seconds)));
}

void TestControlServer::repliesOfOneTurnAreWrittenTogether()
{
    ServerLimits limits = manyLines();
    limits.linesPerTurn = 16;
    Fixture f({}, limits);
    Client c;
    QVERIFY(c.connectTo(f.port()));
    QTRY_COMPARE(f.sockets().size(), 1);
    QSignalSpy writes(f.sockets().first(), &QTcpSocket::bytesWritten);
    QByteArray burst;
    for (int k = 0; k < 64; ++k)
        burst += "status\n";
    c.send(burst);
    for (int k = 1; k <= 64; ++k)
        QCOMPARE(c.line(), "reply " + QByteArray::number(k));
    // One write a turn, not one a reply; the kernel may take a turn's in two.
    QVERIFY2(writes.size() <= 2 * 64 / 16, qPrintable(QString::number(writes.size())));
}

void TestControlServer::timersRunBetweenTurns()
{
    // Each line costs the handler a millisecond: 300 lines in one write are
    // handled a few at a time, with the sequencer's timers (here one every
    // 5 ms) running in between, never held for more than a turn's lines.
    ServerLimits limits = manyLines();
    Fixture f({}, limits);
    f.duringHandling = [] { std::this_thread::sleep_for(1ms); };
    Client c;
    QVERIFY(c.connectTo(f.port()));
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.elapsed());
        sinceTick.start();
    });
    tick.start(5);
    sinceTick.start();
    QByteArray burst;
    for (int k = 0; k < 300; ++k)
        burst += "status\n";
    QElapsedTimer all;
    all.start();
    c.send(burst);
    QElapsedTimer waited;
    waited.start();
    while (f.seen.size() < 300 && !waited.hasExpired(5000))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    QCOMPARE(f.seen.size(), 300);
    // A turn is 16 lines of the 300: however slow the machine, a small part of the whole.
    QVERIFY2(longestGap * 4 < all.elapsed(), qPrintable(QStringLiteral("%1 of %2 ms").arg(longestGap).arg(all.elapsed())));
}

void TestControlServer::addressInUseIsReported()
{
    Fixture first;
    ListenAddress a;
    a.host = QHostAddress(QHostAddress::LocalHost);
    a.port = first.port();
    ControlServer second(a, {}, {}, [](ClientId, const Command&) { return QList<QByteArray>{}; });
    QString error;
    QVERIFY(!second.listen(&error));
    QVERIFY(!error.isEmpty());
}

void TestControlServer::linesArrivingWhileAHandlerWaitsKeepTheirOrder()
{
    // A modal box runs an event loop inside a command; lines that arrive meanwhile wait their turn.
    Fixture f;
    Client c;
    QVERIFY(c.connectTo(f.port()));
    bool sentMore = false;
    f.duringHandling = [&] {
        if (sentMore)
            return;
        sentMore = true;
        c.send("stop\nstatus\n");
        QTest::qWait(150);
        QCOMPARE(f.seen.size(), 1);  // nothing else was handled inside
    };
    c.send("power on\n");
    QCOMPARE(c.line(), QByteArray("reply 1"));
    QCOMPARE(c.line(), QByteArray("reply 2"));
    QCOMPARE(c.line(), QByteArray("reply 3"));
    QCOMPARE(f.seen.size(), 3);
    QVERIFY(f.seen[0].endsWith(' ' + QByteArray::number(int(Verb::PowerOn))));
    QVERIFY(f.seen[1].endsWith(' ' + QByteArray::number(int(Verb::Stop))));
    QVERIFY(f.seen[2].endsWith(' ' + QByteArray::number(int(Verb::Status))));
}

void TestControlServer::clientLeavingWhileItsCommandRunsIsSafe()
{
    Fixture f;
    QSignalSpy gone(f.server.get(), &ControlServer::clientGone);
    auto c = std::make_unique<Client>();
    QVERIFY(c->connectTo(f.port()));
    f.duringHandling = [&] {
        if (!c)
            return;
        c->socket.abort();
        c.reset();
        QTest::qWait(150);  // the server hears of it inside the handler
    };
    c->send("power on\nstatus\nstatus\n");
    QTRY_COMPARE(gone.size(), 1);
    QCOMPARE(f.server->clientCount(), 0);
    QCOMPARE(f.seen.size(), 1);  // what the client sent after it was handled is dropped with it
}

QTEST_GUILESS_MAIN(TestControlServer)
#include "tst_controlserver.moc"
