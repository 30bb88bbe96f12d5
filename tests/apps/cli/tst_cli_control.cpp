// quorvane-cli control in this process against stand-in servers: usage
// errors, a server that is not there, one that never answers, and one that
// says an action was stopped.

#include "clirun.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace qv::test;

namespace {

// Answers each line it gets with the next of its scripted replies (several lines may make one answer).
struct ScriptedServer {
    // The listening socket. Each connection it accepts stays its child, which
    // otherLinesWhileWaitingArePrinted relies on to reach the client's socket.
    QTcpServer server;
    // Replies are used front first, one per received line; once the list is empty, further lines
    // get no reply, which is how serverThatNeverAnswers stays silent. An entry may hold several CR
    // LF lines, all sent in one write.
    QStringList answers;
    // Every line the client sent, in order, trimmed of its CR LF and surrounding blanks so tests
    // compare bare text.
    QList<QByteArray> received;

    ScriptedServer()
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            // The socket is the handler's context object, so the handler goes away with the
            // socket.
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // Drains every complete line in this read, since several may arrive at once; a
                // partial line stays buffered until its newline comes in a later readyRead.
                while (s->canReadLine()) {
                    received << s->readLine().trimmed();
                    if (!answers.isEmpty())
                        s->write(answers.takeFirst().toUtf8());
                }
            });
        });
        // Listening with no port lets the system pick a free one; if even that fails, qFatal ends
        // the whole test run.
        if (!server.listen(QHostAddress::LocalHost))
            qFatal("cannot listen");
    }
    // Only meaningful after the constructor's listen succeeded, since serverPort is read from it.
    QString where() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
};

}  // namespace

class TestCliControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void usageErrors_data();
    void usageErrors();
    void nobodyListening();
    void serverThatNeverAnswers();
    void stoppedActionFails();
    void otherLinesWhileWaitingArePrinted();
};

// Rows cover a missing address or line, and an address with no port, port 0 or an empty host. A
// bare IPv6 address fails because its colons leave the port unclear. The rest are time-out 0 below
// the 1 to 86400 range, a line holding a line break, an unknown option, and --token with no value
// after it.
void TestCliControl::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{"control"} << "give HOST:PORT and at least one line";
    QTest::newRow("no line") << QStringList{"control", "127.0.0.1:7400"} << "give HOST:PORT and at least one line";
    QTest::newRow("no port") << QStringList{"control", "127.0.0.1", "status"} << "want HOST:PORT, not '127.0.0.1'";
    QTest::newRow("port 0") << QStringList{"control", "127.0.0.1:0", "status"} << "want HOST:PORT, not '127.0.0.1:0'";
    QTest::newRow("no host") << QStringList{"control", ":7400", "status"} << "want HOST:PORT, not ':7400'";
    QTest::newRow("IPv6 without brackets") << QStringList{"control", "::1:7400", "status"}
                                           << "want HOST:PORT, not '::1:7400'";
    QTest::newRow("bad time-out") << QStringList{"control", "127.0.0.1:7400", "--timeout", "0", "status"}
                                  << "--timeout wants seconds from 1 to 86400, not '0'";
    QTest::newRow("line break in a line") << QStringList{"control", "127.0.0.1:7400", "status\npower on"}
                                          << "a line must not hold a line break";
    QTest::newRow("unknown option") << QStringList{"control", "127.0.0.1:7400", "--wait", "status"}
                                    << "unknown option --wait";
    QTest::newRow("token without value") << QStringList{"control", "127.0.0.1:7400", "status", "--token"}
                                         << "option --token needs a value";
}

void TestCliControl::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    compareUsageError(args, message);
}

void TestCliControl::nobodyListening()
{
    quint16 port = 0;
    {
        // The server binds a loopback port and closes at the end of the block, so the port was
        // free a moment ago and most likely refuses the connection.
        QTcpServer s;
        QVERIFY(s.listen(QHostAddress::LocalHost));
        port = s.serverPort();
    }
    const CliResult r = runCli({"control", QStringLiteral("127.0.0.1:%1").arg(port), "status"});
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    // Only the prefix up to the address and colon is checked; the reason after it is not.
    QVERIFY2(r.err.startsWith(QStringLiteral("quorvane-cli: cannot connect to 127.0.0.1:%1: ").arg(port)), qPrintable(r.err));
}

void TestCliControl::serverThatNeverAnswers()
{
    ScriptedServer s;
    // With no scripted answers "status" is read but never answered. With the shortest allowed
    // time-out of 1 second, the run ends after about a second and "stop" must never reach the
    // server.
    const CliResult r = runCli({"control", s.where(), "--timeout", "1", "status", "stop"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("no reply within the time-out at line 1 (status); the rest was not sent")),
             qPrintable(r.err));
    QCOMPARE(s.received, QList<QByteArray>{"status"});
}

void TestCliControl::stoppedActionFails()
{
    ScriptedServer s;
    // The first answer goes to the auth line that --token sends ahead of the user's lines. The
    // second packs the reply and the stop report into one write.
    s.answers = {"ok authorised\r\n", "ok 4\r\nstopped 4\r\n"};
    const CliResult r = runCli({"control", s.where(), "--token", "t0k", "power on", "power off"});
    QCOMPARE(r.status, 1);
    // Replies are printed to stdout with each CR LF turned into LF.
    QCOMPARE(r.out, QStringLiteral("ok authorised\nok 4\nstopped 4\n"));
    // The line number counts only the user's lines, not the auth line, and "power off" is never
    // sent.
    QVERIFY2(r.err.contains(QStringLiteral("the action was stopped at line 1 (power on)")), qPrintable(r.err));
    QCOMPARE(s.received, (QList<QByteArray>{"auth t0k", "power on"}));
}

void TestCliControl::otherLinesWhileWaitingArePrinted()
{
    // The end of an action may come in its own packet, after other lines.
    ScriptedServer s;
    // The first answer ends in a bare CR, so "ok 9" only becomes a complete line when the timer's
    // write starts with LF.
    s.answers = {"ok 9\r", "\ndone 8\r\n", "done 9\r\nstatus link=open\r\n"};
    // The timer is tied to the server and has to fire while runCli is still running. It takes the
    // last two answers itself, so by then only the first line may have drawn an answer.
    QTimer::singleShot(200, &s.server, [&] {
        // Accepted sockets are children of the server, so this finds the client's connection
        // without storing a pointer to it.
        for (QTcpSocket* c : s.server.findChildren<QTcpSocket*>()) {
            c->write(s.answers.takeFirst().toUtf8());
            c->write(s.answers.takeFirst().toUtf8());
        }
    });
    const CliResult r = runCli({"control", s.where(), "scene recall 3", "status"});
    // Exit status 0, with every line, "done 8" included, printed in the order it arrived.
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("ok 9\ndone 8\ndone 9\nstatus link=open\n"));
}

QTEST_GUILESS_MAIN(TestCliControl)
#include "tst_cli_control.moc"
