// quorvane-server end to end: started where no display can be reached,
// against the wall simulator, driven through its remote control and its web
// panel, stopped and reloaded by signals, and heard by a stand-in for
// systemd's notify socket.

#include "actions/journalentry.h"
#include "lineclient.h"
#include "scratchconfig.h"
#include "simprocess.h"
#include "version.h"
#include "webclient.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTest>

#include <csignal>
#include <memory>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using qv::test::HttpClient;
using qv::test::LineClient;
using qv::test::ScratchConfig;
using qv::test::SimProcess;

namespace {

const QString kServer = QStringLiteral(QV_BIN_DIR "/quorvane-server");
const QString kSimulator = QStringLiteral(QV_BIN_DIR "/quorvane-wallsim");
// The same token is written to the [control] and [web] sections, and the tests log in with it.
const QByteArray kToken = "a-token-for-this-test-0123456789";

// A 3 × 3 wall on the simulator's TCP port; both front ends want the token.
QByteArray wallConfig(quint16 port, const QByteArray& extraSetting = {})
{
    // Sections are separated by CRLF and the simulator's port goes into Com. The COM key is 0 and
    // the NET key 1 here, the other way round from serialWallConfig. extraSetting lands at the end
    // of [setting], just before [scene], so it must end in CRLF itself.
    return "[config]\r\nname=Rack wall\r\nrow=3\r\ncol=3\r\nCOM\xe8\xbf\x9e\xe6\x8e\xa5=0\r\n"
           "NET\xe8\xbf\x9e\xe6\x8e\xa5=1\r\nIP=127.0.0.1\r\nCom="
        + QByteArray::number(port) + "\r\n[setting]\r\nmodel=EBONY\r\n" + extraSetting + "[scene]\r\nscene2=Meeting\r\n"
        + "[control]\r\ntoken=" + kToken + "\r\n[web]\r\ntoken=" + kToken + "\r\n";
}

// systemd's end of NOTIFY_SOCKET: the datagrams the server sends it, read
// as they come (as systemd does: a sender blocks once a few wait unread).
class NotifySocket {
public:
    // Binds a non-blocking Unix datagram socket at path, where the server's sd_notify messages
    // arrive. When the bind fails the socket is closed and isValid() returns false.
    explicit NotifySocket(const QString& path)
        : path_(path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The address was zeroed, so copying the name without its NUL still leaves it terminated,
        // as long as the name is shorter than sun_path.
        if (fd_ < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        // The notifier drains datagrams whenever the event loop runs, including inside QTRY waits,
        // so the queue never fills up and the server's sends do not block.
        reader_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(reader_.get(), &QSocketNotifier::activated, [this] { receive(); });
    }
    ~NotifySocket()
    {
        // The notifier is destroyed before the descriptor it watches is closed.
        reader_.reset();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isValid() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    // Every message so far, one a line ("READY=1", "WATCHDOG=1", ...).
    const QStringList& messages()
    {
        // Draining first makes the list current even when the event loop has not run since the
        // last message.
        receive();
        return messages_;
    }

private:
    void receive()
    {
        char buffer[4096];
        ssize_t n = 0;
        // On this non-blocking socket recv returns -1 once the queue is empty, which ends the
        // loop. One datagram may hold several messages separated by newlines.
        while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
            messages_ << QString::fromUtf8(buffer, n).split(u'\n', Qt::SkipEmptyParts);
    }

    QString path_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> reader_;
    QStringList messages_;
};

// The server as the rack runs it: no display, no platform plugin named.
class ServerProcess {
public:
    ~ServerProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool start(const QStringList& arguments, const QString& notifySocket = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Variables inherited from a desktop or a systemd unit are removed, so the server sees no
        // display, no platform plugin and no notify socket unless the test passes one.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NOTIFY_SOCKET", "WATCHDOG_USEC",
                                 "WATCHDOG_PID"})
            env.remove(QString::fromLatin1(name));
        if (!notifySocket.isEmpty()) {
            env.insert(QStringLiteral("NOTIFY_SOCKET"), notifySocket);
            // 200000 µs is 200 ms, so a watchdog fed at half that interval sends WATCHDOG=1 about
            // every 100 ms.
            env.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("200000"));
        }
        process.setProcessEnvironment(env);
        process.start(kServer, arguments);
        return process.waitForStarted(5000);
    }

    // Waits until both front ends said where they listen.
    bool waitListening(int timeoutMs = 15000)
    {
        // Each pattern is matched against all stdout read so far, with ^ and $ applying per line.
        static const QRegularExpression control(QStringLiteral("^quorvane-server: remote control at 127\\.0\\.0\\.1:(\\d+)$"),
                                                QRegularExpression::MultilineOption);
        static const QRegularExpression web(QStringLiteral("^quorvane-server: web panel at http://127\\.0\\.0\\.1:(\\d+)/$"),
                                            QRegularExpression::MultilineOption);
        return QTest::qWaitFor(
            [&] {
                read();
                const auto c = control.match(out);
                const auto w = web.match(out);
                // The ports are read again on every poll and stay 0 until their line appears.
                controlPort = quint16(c.captured(1).toUInt());
                webPort = quint16(w.captured(1).toUInt());
                // The wait also ends early if the server exits; the port check that follows then
                // makes the result false.
                return (c.hasMatch() && w.hasMatch()) || process.state() == QProcess::NotRunning;
            },
            timeoutMs)
            && controlPort != 0 && webPort != 0;
    }

    // Sends a raw signal by pid, so the test controls exactly which signal arrives and when.
    void signal(int signalNumber) { ::kill(pid_t(process.processId()), signalNumber); }

    // The exit status, -1 when it did not end in time or crashed.
    int waitExit(int timeoutMs = 15000)
    {
        if (!process.waitForFinished(timeoutMs))
            return -1;
        read();
        // Reads whatever output is left after the exit, so out and err are complete.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    const QString& errors()
    {
        read();
        return err;
    }
    const QString& output()
    {
        read();
        return out;
    }

    QProcess process;
    QString out;
    QString err;
    quint16 controlPort = 0;
    quint16 webPort = 0;

private:
    // QProcess hands out each byte only once, so out and err keep everything read so far, and
    // every accessor calls read() first.
    void read()
    {
        out += QString::fromLocal8Bit(process.readAllStandardOutput());
        err += QString::fromLocal8Bit(process.readAllStandardError());
    }
};

// An authorised remote control client.
bool authorise(LineClient& client, quint16 port)
{
    // The client counts as authorised only if the first reply to 'auth TOKEN' is exactly 'ok
    // authorised'.
    if (!client.connectTo(port))
        return false;
    client.sendLine("auth " + kToken);
    return client.line() == "ok authorised";
}

// A line that queues an action, answered "ok ID" and then "done ID".
QByteArray runRemote(LineClient& client, const QByteArray& line)
{
    client.sendLine(line);
    const QByteArray queued = client.line();
    // Any reply other than 'ok ID' is returned as it is, for the failure message.
    if (!queued.startsWith("ok "))
        return queued;
    // 'done ID' only comes once the action has played, so the wait is 10 s. After 'ok 7' the line
    // must be 'done 7'; otherwise both lines are returned, joined by ' then '.
    const QByteArray ended = client.line(10000);
    return ended == "done " + queued.mid(3) ? QByteArray("done") : queued + " then " + ended;
}

QByteArray remoteStatus(LineClient& client)
{
    client.sendLine("status");
    return client.line();
}

QStringList journalLines(const ScratchConfig& scratch)
{
    // The server writes its action log in the same scratch folder as the config file.
    QFile f(scratch.dir.filePath(QStringLiteral("quorvane-actions.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const auto entry = qv::actions::parseJournalLine(line);
        // Each parsed entry becomes 'origin|action|outcome', such as 'web|scene recall 2|done'. A
        // line that does not parse is kept as it is, so it still shows in failure output.
        lines << (entry ? QStringList{entry->origin, entry->action, entry->outcome}.join(u'|') : line);
    }
    return lines;
}

// cfg.ini names a serial port by its place in the list, extra names last.
QString listPosition(const QString& port)
{
    // Asks the tool which list position a port gets when it is named with --port. The output line
    // looks like '3 /dev/pts/5 (extra)' and the number is returned; the result is empty on a
    // timeout or when no line matches.
    QProcess ports;
    ports.start(QStringLiteral(QV_BIN_DIR "/quorvane-cli"), {"--port", port, "ports"});
    if (!ports.waitForFinished(10000))
        return {};
    const QRegularExpression place(QStringLiteral("^(\\d+) %1 \\(extra\\)$").arg(QRegularExpression::escape(port)),
                                   QRegularExpression::MultilineOption);
    return place.match(QString::fromLocal8Bit(ports.readAllStandardOutput())).captured(1);
}

// The wall on a serial port (the simulator's pseudo-terminal).
QByteArray serialWallConfig(const QString& position, const QByteArray& extra = {})
{
    // There is no [web] section here, unlike wallConfig. extra lands at the end of [setting] and
    // may open further sections itself, as the schedule test does with [scene].
    return "[config]\r\nrow=3\r\ncol=3\r\nCOM\xe8\xbf\x9e\xe6\x8e\xa5=1\r\nNET\xe8\xbf\x9e\xe6\x8e\xa5=0\r\n"
           "[setting]\r\ncom port="
        + position.toUtf8() + "\r\n" + extra + "[control]\r\ntoken=" + kToken + "\r\n";
}

QStringList serverArguments(const ScratchConfig& scratch)
{
    // Port 0 for both front ends lets the system choose; waitListening reads the chosen ports back
    // from stdout.
    return {QStringLiteral("--config"), scratch.path(), QStringLiteral("--control"), QStringLiteral("127.0.0.1:0"),
            QStringLiteral("--web"), QStringLiteral("127.0.0.1:0")};
}

}  // namespace

class TestServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersOptionsWithoutADisplay_data();
    void answersOptionsWithoutADisplay();
    void linksNoDisplayLibrary();
    void drivesTheWallFromBothFrontEndsAndStopsCleanly();
    void theWallIsLitAtStartAndSwitchedOffAtStopWhenAsked_data();
    void theWallIsLitAtStartAndSwitchedOffAtStopWhenAsked();
    void linkThatCannotOpenIsSaidAndTriedAgain_data();
    void linkThatCannotOpenIsSaidAndTriedAgain();
    void lostLinkIsOpenedAgainWhenTheWallIsBack();
    void reloadReopensTheLinkOnlyWhenItsSettingsChanged();
    void reloadRestartsOnlyTheFrontEndWhoseSectionChanged();
    void secondStopSignalEndsAtOnce();
    void portHeldByTheServerIsRefusedToAnotherProgram();
    void powerScheduleRunsFromTheStoredSettings();
};

void TestServer::answersOptionsWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("args");  // %1: a scratch folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: quorvane-server [options]" << "";
    QTest::newRow("help names the front ends' options") << QStringList{"--help"} << 0 << "--web <ADDRESS:PORT>" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("quorvane-server %1\n").arg(QLatin1String(qv::kProgramVersion)) << "";
    QTest::newRow("--config naming a folder") << QStringList{"--config", "%1"} << 2 << ""
                                              << "quorvane-server: --config %1 is a folder, not a file\n";
    // Option errors go to stderr with exit status 2 and are compared in full.
    QTest::newRow("unknown option") << QStringList{"--window"} << 2 << "" << "quorvane-server: Unknown option 'window'.\n";
    QTest::newRow("stray argument") << QStringList{"cfg.ini"} << 2 << "" << "quorvane-server: unexpected argument 'cfg.ini'\n";
}

void TestServer::answersOptionsWithoutADisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    for (QString& a : args)
        a.replace(QStringLiteral("%1"), dir.path());
    // The expected error names the same folder as the argument.
    err.replace(QStringLiteral("%1"), dir.path());
    ServerProcess server;
    QVERIFY(server.start(args));
    QCOMPARE(server.waitExit(), status);
    QVERIFY2(server.out.contains(out), qPrintable(server.out));
    QCOMPARE(server.err, err);
}

// The server must run where no display libraries are installed; the test is skipped where ldd
// cannot be started.
void TestServer::linksNoDisplayLibrary()
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {kServer});
    if (!ldd.waitForStarted(5000))
        QSKIP("ldd is not installed");
    QVERIFY(ldd.waitForFinished(10000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    QVERIFY2(libraries.contains(QStringLiteral("libQt6Core")), qPrintable(libraries));
    QVERIFY2(!libraries.contains(QStringLiteral("libQt6Gui")), qPrintable(libraries));
    QVERIFY2(!libraries.contains(QStringLiteral("libQt6Widgets")), qPrintable(libraries));
}

void TestServer::drivesTheWallFromBothFrontEndsAndStopsCleanly()
{
    SimProcess sim(kSimulator);
    QVERIFY2(sim.start({"--tcp", "127.0.0.1:0", "--rows", "3", "--cols", "3"}), qPrintable(sim.errors()));
    // The config points at the port the simulator chose, so the simulator has to start first.
    ScratchConfig scratch(wallConfig(sim.wallTcpPort()));
    // The socket goes into the scratch folder, which keeps its path short enough for sun_path.
    NotifySocket systemd(scratch.dir.filePath(QStringLiteral("notify")));
    QVERIFY(systemd.isValid());
    ServerProcess server;
    QVERIFY(server.start(serverArguments(scratch), systemd.path()));
    QVERIFY2(server.waitListening(), qPrintable(server.out + server.errors()));
    // READY=1 is only sent once start-up is complete; the QTRY loop also runs the event loop that
    // the notifier reads on.
    QTRY_VERIFY_WITH_TIMEOUT(systemd.messages().contains(QStringLiteral("READY=1")), 5000);

    // The link opens at start without anybody asking.
    LineClient remote;
    QVERIFY(authorise(remote, server.controlPort));
    // The link connects in the background, so the status is polled until it reads open.
    QTRY_VERIFY_WITH_TIMEOUT(remoteStatus(remote).startsWith("status link=open "), 10000);
    // RGB on the block 1,1:2,2 sets source 2 on its units, while 3,3 outside the block stays null.
    QCOMPARE(runRemote(remote, "execute 1,1:2,2 RGB 1"), QByteArray("done"));
    const QJsonObject state = sim.state();
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("1,1 source")), QStringLiteral("2"));
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("2,2 source")), QStringLiteral("2"));
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("3,3 source")), QStringLiteral("null"));

    // A tablet logs in and recalls a scene.
    HttpClient web;
    web.port = server.webPort;
    // The login answers with a CSRF token in JSON and a session cookie; every action request below
    // carries both.
    const qv::test::HttpResponse login = web.request("POST", "/api/login", {"Content-Type: application/json"},
                                                      QJsonDocument(QJsonObject{{"token", QString::fromUtf8(kToken)}}).toJson());
    QCOMPARE(login.status, 200);
    const QByteArray csrf = login.json().value(u"csrf").toString().toLatin1();
    const qv::test::HttpResponse recall =
        web.request("POST", "/api/action",
                    {"Content-Type: application/json", "Cookie: qv_session=" + login.sessionCookie(),
                     "X-Quorvane-CSRF: " + csrf},
                    R"({"type": "scene", "op": "recall", "n": 2})");
    QVERIFY2(recall.status == 200, recall.body.constData());
    // Scene 2 reaches the wall as the byte 02, in the same recall frame the CLI plan tests expect.
    QTRY_VERIFY_WITH_TIMEOUT(sim.bytes(QStringLiteral("wall")).contains(QStringLiteral("D5 11 FF A1 02 AA")), 5000);

    // The tablet closes the link and opens it again, once the recall has played: the server has no window to do it.
    QTRY_VERIFY_WITH_TIMEOUT(journalLines(scratch).contains(QStringLiteral("web|scene recall 2|done")), 10000);
    // Sends a link action with the same session and CSRF headers; op is spliced into the JSON
    // body.
    const auto link = [&](const char* op) {
        return web.request("POST", "/api/action",
                           {"Content-Type: application/json", "Cookie: qv_session=" + login.sessionCookie(),
                            "X-Quorvane-CSRF: " + csrf},
                           QByteArray(R"({"type": "link", "op": ")") + op + R"("})");
    };
    const qv::test::HttpResponse closed = link("close");
    QVERIFY2(closed.status == 200, closed.body.constData());
    QCOMPARE(closed.json().value(u"link").toString(), QStringLiteral("closed"));
    // The simulator sees the close as a disconnect of its wall connection.
    QTRY_VERIFY_WITH_TIMEOUT(sim.events(QStringLiteral("wall")).contains(QStringLiteral("disconnected")), 5000);
    QVERIFY(remoteStatus(remote).startsWith("status link=closed "));
    QVERIFY2(link("open").status == 200, "the link did not open");
    QTRY_VERIFY_WITH_TIMEOUT(remoteStatus(remote).startsWith("status link=open "), 10000);

    // Without pages, the remote control starts and stops the cycles.
    remote.sendLine("cycle scene on");
    QCOMPARE(remote.line(), QByteArray("ok scene-cycle on"));
    remote.sendLine("timed");
    // Exactly one timed job, the scene cycle, is running.
    QCOMPARE(remote.line(), QByteArray("timed matrix-browse=0 scene-browse=0 matrix-cycle=0 scene-cycle=1 schedule=0"));
    remote.sendLine("cycle scene off");
    QCOMPARE(remote.line(), QByteArray("ok scene-cycle off"));

    // The watchdog is fed at half of WATCHDOG_USEC while all this runs.
    QTRY_VERIFY_WITH_TIMEOUT(systemd.messages().count(QStringLiteral("WATCHDOG=1")) >= 3, 5000);

    server.signal(SIGTERM);
    QCOMPARE(server.waitExit(), 0);
    // STOPPING=1 was sent before the exit; messages() drains anything left unread.
    QVERIFY(systemd.messages().contains(QStringLiteral("STOPPING=1")));
    QVERIFY2(server.err.contains(QStringLiteral("quorvane-server: SIGTERM: stopping\n")), qPrintable(server.err));
    const QStringList journal = journalLines(scratch);
    QVERIFY2(journal.contains(QStringLiteral("remote|execute 1,1:2,2 RGB 1|done")), qPrintable(journal.join(u'\n')));
    QVERIFY2(journal.contains(QStringLiteral("web|scene recall 2|done")), qPrintable(journal.join(u'\n')));
    QVERIFY2(journal.contains(QStringLiteral("web|link close|done")), qPrintable(journal.join(u'\n')));
    QVERIFY2(journal.contains(QStringLiteral("remote|scene-cycle on|done")), qPrintable(journal.join(u'\n')));
    QVERIFY2(journal.contains(QStringLiteral("remote|scene-cycle off|done")), qPrintable(journal.join(u'\n')));
    // A network connect is under way when the open returns.
    QVERIFY2(journal.contains(QStringLiteral("web|link open|connecting")), qPrintable(journal.join(u'\n')));
    // The journal is bracketed by the server's own start and stop entries.
    QCOMPARE(journal.first(), QStringLiteral("server|start|done"));
    QCOMPARE(journal.last(), QStringLiteral("server|stop (SIGTERM)|done"));
}

void TestServer::theWallIsLitAtStartAndSwitchedOffAtStopWhenAsked_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("autoOpen");
    QTest::addColumn<QByteArray>("autoClose");
    QTest::addColumn<bool>("switchedOff");
    // autoOpen and autoClose become the 'auto open port' and 'auto close screen' settings in the
    // file.
    QTest::newRow("SIGTERM, switch-off asked") << int(SIGTERM) << QByteArray("0") << QByteArray("1") << true;
    QTest::newRow("SIGINT, switch-off asked") << int(SIGINT) << QByteArray("0") << QByteArray("1") << true;
    QTest::newRow("SIGTERM, switch-off not asked") << int(SIGTERM) << QByteArray("0") << QByteArray("0") << false;
    // The network connect is made after the start returns: the light-up follows it.
    QTest::newRow("light-up asked") << int(SIGTERM) << QByteArray("1") << QByteArray("0") << false;
}

void TestServer::theWallIsLitAtStartAndSwitchedOffAtStopWhenAsked()
{
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, autoOpen);
    QFETCH(QByteArray, autoClose);
    QFETCH(bool, switchedOff);
    SimProcess sim(kSimulator);
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
    ScratchConfig scratch(
        wallConfig(sim.wallTcpPort(), "auto open port=" + autoOpen + "\r\nauto close screen=" + autoClose + "\r\n"));
    ServerProcess server;
    QVERIFY(server.start(serverArguments(scratch)));
    QVERIFY2(server.waitListening(), qPrintable(server.errors()));
    // The link to the simulator must be up before the power-on frame is looked for.
    QTRY_VERIFY_WITH_TIMEOUT(sim.events(QStringLiteral("wall")).contains(QStringLiteral("connected")), 10000);
    const QString powerOn = QStringLiteral("D5 11 FF 10 01 AA");
    // D5 11 FF 10 01 AA is the frame the simulator reads as 'whole wall: power on'. When light-up
    // is not asked, the test waits 200 ms to give a wrong frame time to arrive.
    if (autoOpen == "1")
        QTRY_VERIFY_WITH_TIMEOUT(sim.bytes(QStringLiteral("wall")).contains(powerOn), 5000);
    else
        QTest::qWait(200);
    QCOMPARE(sim.bytes(QStringLiteral("wall")).contains(powerOn), autoOpen == "1");
    server.signal(signalNumber);
    QCOMPARE(server.waitExit(), 0);
    // A switch-off has to be written before the link closes, so the frame is looked for only after
    // the disconnect.
    QTRY_VERIFY_WITH_TIMEOUT(sim.events(QStringLiteral("wall")).contains(QStringLiteral("disconnected")), 5000);
    QCOMPARE(sim.bytes(QStringLiteral("wall")).contains(QStringLiteral("D5 11 FF 10 00 AA")), switchedOff);
}

void TestServer::linkThatCannotOpenIsSaidAndTriedAgain_data()
{
    QTest::addColumn<QByteArray>("autoReconnect");
    QTest::addColumn<bool>("triedAgain");
    QTest::newRow("auto reconnect on") << QByteArray("1") << true;
    QTest::newRow("auto reconnect off") << QByteArray("0") << false;
}

void TestServer::linkThatCannotOpenIsSaidAndTriedAgain()
{
    QFETCH(QByteArray, autoReconnect);
    QFETCH(bool, triedAgain);
    // A wall nobody listens for yet: the failed connect is what the window shows in a box.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    ScratchConfig scratch(wallConfig(port, "auto reconnect=" + autoReconnect + "\r\n"));
    ServerProcess server;
    QVERIFY(server.start(serverArguments(scratch)));
    QVERIFY2(server.waitListening(), qPrintable(server.errors()));
    // The failure line on stderr starts with a date and time and names the host and port. Group 1
    // keeps the text after the program name, to compare with the journal.
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d quorvane-server: (.*127\\.0\\.0\\.1.*%1.*)$").arg(port),
        QRegularExpression::MultilineOption);
    QTRY_VERIFY2_WITH_TIMEOUT(line.match(server.errors()).hasMatch(), qPrintable(server.errors()), 10000);
    const QString message = line.match(server.errors()).captured(1);

    // The wall is switched on after the machine that drives it; a failed
    // attempt or two may come first.
    QTest::qWait(1500);
    // The simulator takes the very port that the server keeps trying.
    SimProcess sim(kSimulator);
    QVERIFY(sim.start({"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)}));
    if (triedAgain) {
        // Exactly one connect: the retries stop once the link is open.
        QTRY_COMPARE_WITH_TIMEOUT(sim.events(QStringLiteral("wall")), QStringList{"connected"}, 10000);
    } else {
        // With retries off, 3 s pass without any connection.
        QTest::qWait(3000);
        QCOMPARE(sim.events(QStringLiteral("wall")), QStringList());
    }
    server.signal(SIGTERM);
    QCOMPARE(server.waitExit(), 0);
    const QStringList journal = journalLines(scratch);
    // The journal entry holds the same text as the stderr line.
    QVERIFY2(journal.contains(QStringLiteral("server|message|") + message), qPrintable(journal.join(u'\n')));
    // The failed attempts are noted on stderr alone: one box's worth in the journal.
    QCOMPARE(journal.filter(QStringLiteral("server|message|")).size(), 1);
}

void TestServer::lostLinkIsOpenedAgainWhenTheWallIsBack()
{
    SimProcess first(kSimulator);
    QVERIFY(first.start({"--tcp", "127.0.0.1:0"}));
    const quint16 port = first.wallTcpPort();
    ScratchConfig scratch(wallConfig(port));
    ServerProcess server;
    QVERIFY(server.start(serverArguments(scratch)));
    QVERIFY2(server.waitListening(), qPrintable(server.errors()));
    LineClient remote;
    QVERIFY(authorise(remote, server.controlPort));
    QTRY_VERIFY_WITH_TIMEOUT(remoteStatus(remote).startsWith("status link=open "), 10000);

    // Stopping the simulator drops the link, and the server then reports that it is reconnecting.
    QVERIFY2(first.stop() == 0, qPrintable(first.errors()));
    QTRY_VERIFY_WITH_TIMEOUT(remoteStatus(remote).startsWith("status link=reconnecting "), 10000);
    // The loss is said once, as the window's box says it.
    QTRY_COMPARE_WITH_TIMEOUT(journalLines(scratch).filter(QStringLiteral("server|message|")).size(), 1, 5000);
    SimProcess second(kSimulator);
    // A second simulator listens on the same port, as the wall coming back would.
    QVERIFY(second.start({"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)}));
    QTRY_VERIFY_WITH_TIMEOUT(remoteStatus(remote).startsWith("status link=open "), 15000);
    // Frames now reach the second simulator over the reopened link.
    QCOMPARE(runRemote(remote, "execute 3,3:3,3 RGB 1"), QByteArray("done"));
    QCOMPARE(SimProcess::unitField(second.state(), QStringLiteral("3,3 source")), QStringLiteral("2"));
    server.signal(SIGTERM);
    QCOMPARE(server.waitExit(), 0);
    // The attempts that failed meanwhile are not boxes: nothing more was said.
    QCOMPARE(journalLines(scratch).filter(QStringLiteral("server|message|")).size(), 1);
}

void TestServer::reloadReopensTheLinkOnlyWhenItsSettingsChanged()
{
    SimProcess first(kSimulator);
    SimProcess second(kSimulator);
    QVERIFY(first.start({"--tcp", "127.0.0.1:0"}));
    QVERIFY(second.start({"--tcp", "127.0.0.1:0"}));
    ScratchConfig scratch(wallConfig(first.wallTcpPort()));
    // The notify socket lets the test count READY=1 messages across the reloads.
    NotifySocket systemd(scratch.dir.filePath(QStringLiteral("notify")));
    QVERIFY(systemd.isValid());
    ServerProcess server;
    QVERIFY(server.start(serverArguments(scratch), systemd.path()));
    QVERIFY2(server.waitListening(), qPrintable(server.errors()));
    QTRY_VERIFY_WITH_TIMEOUT(first.events(QStringLiteral("wall")) == QStringList{"connected"}, 10000);
    LineClient remote;
    QVERIFY(authorise(remote, server.controlPort));

    // A change elsewhere in the file leaves the link (and the remote client) alone.
    scratch.write(wallConfig(first.wallTcpPort()).replace("name=Rack wall", "name=Rack wall 2"));
    server.signal(SIGHUP);
    // A reload sends RELOADING=1 and then READY=1 again, so READY=1 is counted twice in all.
    QTRY_COMPARE_WITH_TIMEOUT(systemd.messages().count(QStringLiteral("READY=1")), 2, 5000);
    QVERIFY(systemd.messages().contains(QStringLiteral("RELOADING=1")));
    QTest::qWait(500);
    // There is no disconnect, so the link was kept through the reload.
    QCOMPARE(first.events(QStringLiteral("wall")), QStringList{"connected"});
    QCOMPARE(runRemote(remote, "execute 1,1:1,1 DVI 1"), QByteArray("done"));
    // DVI gives source 3, matching the simulator's 'source 3 (DVI)'.
    QCOMPARE(SimProcess::unitField(first.state(), QStringLiteral("1,1 source")), QStringLiteral("3"));
    // The server stores the system configuration once the execute has played:
    // an edit of the file must not cross that write.
    QTest::qWait(500);

    // A new address for the wall: the link goes there.
    scratch.write(wallConfig(second.wallTcpPort()));
    // The port in the file now names the second simulator, and the reload moves the link there.
    server.signal(SIGHUP);
    // The first simulator sees its connection end, and the second gets one.
    QTRY_COMPARE_WITH_TIMEOUT(first.events(QStringLiteral("wall")), (QStringList{"connected", "disconnected"}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(second.events(QStringLiteral("wall")), QStringList{"connected"}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(remoteStatus(remote).startsWith("status link=open "), 10000);
    const QByteArray played = runRemote(remote, "execute 2,2:2,2 RGB 1");
    QVERIFY2(played == "done", qPrintable(played + "\n" + server.errors() + second.bytes(QStringLiteral("wall"))));
    QCOMPARE(SimProcess::unitField(second.state(), QStringLiteral("2,2 source")), QStringLiteral("2"));

    server.signal(SIGTERM);
    QCOMPARE(server.waitExit(), 0);
    // Each SIGHUP leaves one reload entry in the journal.
    QCOMPARE(journalLines(scratch).count(QStringLiteral("server|reload|done")), 2);
}

void TestServer::reloadRestartsOnlyTheFrontEndWhoseSectionChanged()
{
    // Binds a probe and releases it at once, returning the freed port, or 0 when no port could be
    // bound.
    const auto freePort = [] {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : quint16(0);
    };
    const quint16 before = freePort();
    const quint16 after = freePort();
    SimProcess sim(kSimulator);
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
    // The web panel's address comes only from the file, because the server is started below
    // without --web.
    const auto config = [&](quint16 webPort) {
        return wallConfig(sim.wallTcpPort())
            .replace("[web]\r\n", "[web]\r\nlisten=127.0.0.1:" + QByteArray::number(webPort) + "\r\n");
    };
    ScratchConfig scratch(config(before));
    ServerProcess server;
    QVERIFY(server.start({"--config", scratch.path(), "--control", "127.0.0.1:0"}));
    QVERIFY2(server.waitListening(), qPrintable(server.errors()));
    // The panel listens where the file said.
    QCOMPARE(server.webPort, before);
    LineClient remote;
    QVERIFY(authorise(remote, server.controlPort));

    scratch.write(config(after));
    server.signal(SIGHUP);
    const QString moved = QStringLiteral("quorvane-server: web panel at http://127.0.0.1:%1/\n").arg(after);
    // After the reload the server prints the web panel's new address.
    QTRY_VERIFY2_WITH_TIMEOUT(server.output().contains(moved), qPrintable(server.out + server.errors()), 5000);
    HttpClient web;
    web.port = after;
    // 401 without a session shows that the panel answers on the new port.
    QCOMPARE(web.request("GET", "/api/session").status, 401);
    web.port = before;
    // A refused connect should fail fast; status 0 means no answer came at all.
    web.timeoutMs = 1000;
    QCOMPARE(web.request("GET", "/api/session").status, 0);  // nobody listens there any more
    // The remote control's section did not change: its client stays.
    QVERIFY(remoteStatus(remote).startsWith("status link="));
    server.signal(SIGTERM);
    QCOMPARE(server.waitExit(), 0);
}

void TestServer::secondStopSignalEndsAtOnce()
{
    SimProcess sim(kSimulator);
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
    ScratchConfig scratch(wallConfig(sim.wallTcpPort()));
    ServerProcess server;
    QVERIFY(server.start(serverArguments(scratch)));
    QVERIFY2(server.waitListening(), qPrintable(server.errors()));
    // Both arrive before the event loop can start the closing sequence: held
    // while the process is stopped, then delivered together (in either order).
    server.signal(SIGSTOP);
    server.signal(SIGTERM);
    server.signal(SIGINT);
    server.signal(SIGCONT);
    const int status = server.waitExit(5000);
    // The second stop signal ends the process at once with 128 plus the signal's number, for
    // example 143 for SIGTERM (15).
    QVERIFY2(status == 128 + SIGTERM || status == 128 + SIGINT, qPrintable(QString::number(status)));
    // Ending at once skips the journal's stop entry.
    QVERIFY(!journalLines(scratch).join(u'\n').contains(QStringLiteral("server|stop")));
}

void TestServer::portHeldByTheServerIsRefusedToAnotherProgram()
{
    SimProcess sim(kSimulator);
    QVERIFY(sim.start({"--pty"}));
    const QString pty = sim.listening(QStringLiteral("wall"), QStringLiteral("pty"));
    QVERIFY(!pty.isEmpty());
    // The config names the serial port by its list position, so the pty's position is looked up
    // first.
    const QString position = listPosition(pty);
    QVERIFY(!position.isEmpty());
    ScratchConfig scratch(serialWallConfig(position));
    ServerProcess server;
    // --port adds the pty to the server's port list, at the position looked up above.
    QVERIFY(server.start({"--config", scratch.path(), "--port", pty, "--control", "127.0.0.1:0", "--web",
                          "127.0.0.1:0"}));
    QVERIFY2(server.waitListening(), qPrintable(server.errors()));
    LineClient remote;
    QVERIFY(authorise(remote, server.controlPort));
    QTRY_VERIFY2_WITH_TIMEOUT(remoteStatus(remote).startsWith("status link=open "), qPrintable(server.errors()), 10000);

    // The command-line tool opens ports as the window does.
    QProcess cli;
    cli.start(QStringLiteral(QV_BIN_DIR "/quorvane-cli"),
              {"send", "--serial", pty, "raw", "0xD5", "0x11", "0xFF", "0x10", "1", "0xAA"});
    QVERIFY(cli.waitForFinished(10000));
    // While the server holds the pty, the tool's open must fail.
    QVERIFY(cli.exitCode() != 0);
    const QString refusal = QString::fromLocal8Bit(cli.readAllStandardError());
    QVERIFY2(refusal.contains(QStringLiteral("%1 is in use by another program").arg(pty)), qPrintable(refusal));
    server.signal(SIGTERM);
    QCOMPARE(server.waitExit(), 0);
}

void TestServer::powerScheduleRunsFromTheStoredSettings()
{
    SimProcess sim(kSimulator);
    QVERIFY(sim.start({"--pty"}));
    const QString pty = sim.listening(QStringLiteral("wall"), QStringLiteral("pty"));
    const QString position = listPosition(pty);
    QVERIFY(!position.isEmpty());
    // "开启" stored, power-on due in two seconds, power-off long after the test.
    const QTime now = QTime::currentTime();
    // H:mm:ss writes the hour without a leading zero, as in 9:05:07.
    const QByteArray on = now.addSecs(2).toString(QStringLiteral("H:mm:ss")).toLatin1();
    const QByteArray off = now.addSecs(3600).toString(QStringLiteral("H:mm:ss")).toLatin1();
    // schedule on=1 ends [setting]; the extra text opens [scene] itself, for BootTime and
    // ShutdownTime.
    ScratchConfig scratch(serialWallConfig(position, "schedule on=1\r\n[scene]\r\nBootTime=" + on
                                                         + "\r\nShutdownTime=" + off + "\r\n"));
    ServerProcess server;
    // --web is given an empty address, and waitListening is not called, since it waits for a web
    // panel line.
    QVERIFY(server.start({"--config", scratch.path(), "--port", pty, "--control", "127.0.0.1:0", "--web", ""}));
    // 8 s are allowed for a power-on that is due in 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(sim.bytes(QStringLiteral("wall")).contains(QStringLiteral("D5 11 FF 10 01 AA")), 8000);
    // The power-off is an hour away, so it must not have been sent.
    QVERIFY(!sim.bytes(QStringLiteral("wall")).contains(QStringLiteral("D5 11 FF 10 00 AA")));
    server.signal(SIGTERM);
    QCOMPARE(server.waitExit(), 0);
    // The schedule's power-on is journalled with 'schedule' as its origin.
    QVERIFY2(journalLines(scratch).contains(QStringLiteral("schedule|power on|done")),
             qPrintable(journalLines(scratch).join(u'\n')));
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
