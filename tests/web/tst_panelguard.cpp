// The web panel's bounds on connections, over real loopback sockets from
// several of this machine's addresses: deadlines that run from a request's
// first byte, a few unfinished connections per address, places kept for
// browsers already logged in, TLS handshakes bounded per address and to
// forward-secret suites, and the answers to what is refused (their status,
// their security headers, the page's own Origin for changes).

#include "fakefrontendactions.h"
#include "webclient.h"
#include "webpanel.h"

#include <QElapsedTimer>
#include <QSslCipher>
#include <QTest>

using namespace qv;
using namespace qv::test;
using namespace qv::web;
using namespace std::chrono_literals;

namespace {

// Drives a real WebPanel on loopback, through raw sockets and HttpClient, to check how it bounds
// connections and how its refusals look. Panel builds the panel with the given WebLimits,
// optionally with TLS from the test data, starts it listening and aims its HttpClient at the port.
// RawConnection binds a socket to a chosen 127.0.0.x source, so per-address limits can be filled,
// and keeps every byte received. Each test tightens one limit and holds connections in chosen
// states. It then checks statuses, timing windows, open-connection counts, security headers and
// whether an action reached the fake front end.
const QByteArray kToken = "correct-horse-battery-staple";

// Whatever refusal reason loadTls writes into why is never read; only the optional result reaches
// the caller.
std::optional<QSslConfiguration> testTls()
{
    WebRefusal why;
    return loadTls(QStringLiteral(QV_TEST_DATA "/web/panel-cert.pem"), QStringLiteral(QV_TEST_DATA "/web/panel-key.pem"),
                   &why);
}

// Members are destroyed in reverse order, so the panel goes before the ClientActions and
// FakeFrontEndActions it was built over, and both of those outlive it.
struct Panel {
    FakeFrontEndActions actions;
    frontends::ClientActions clients{actions};
    std::unique_ptr<WebPanel> panel;
    HttpClient http;

    // The panel listens only on IPv4 localhost. A failed listen calls qFatal and stops the whole
    // test binary, not just one test, because no row could run without a port.
    explicit Panel(WebLimits limits = {}, bool https = false)
    {
        WebSettings s;
        s.address.host = QHostAddress(QHostAddress::LocalHost);
        s.token = kToken;
        if (https)
            s.tls = testTls();
        panel = std::make_unique<WebPanel>(clients, s, limits);
        QString error;
        if (!panel->listen(&error))
            qFatal("cannot listen: %s", qPrintable(error));
        http.port = panel->port();
        http.tls = https;
    }
    // The scheme here is always http. The header test builds the HTTPS origin by keeping
    // everything after the first four characters.
    QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(http.port); }
    // A session: its cookie value and its CSRF value.
    std::pair<QByteArray, QByteArray> session() const
    {
        return http.session(kToken);
    }
    // A request from another address of this machine.
    HttpResponse requestFrom(const QString& address, const QByteArray& path, const QList<QByteArray>& headers = {}) const
    {
        // Works on a copy, so the source address and the 2 s timeout never leak into p.http. A
        // connection the panel turns away then ends within that timeout instead of stalling the
        // row.
        HttpClient c = http;
        c.from = QHostAddress(address);
        c.timeoutMs = 2000;
        return c.request("GET", path, headers);
    }
};

// A plain connection from a chosen address that sends what the test says, when it says.
struct RawConnection {
    QTcpSocket socket;
    QByteArray received;

    // Binding before connecting fixes the source address, so each 127.0.0.x counts as its own
    // client. That address must be bindable on this machine's loopback.
    RawConnection(quint16 port, const QString& from = QStringLiteral("127.0.0.1"))
    {
        // Appends for the socket's whole life, so statuses() also sees answers that arrived just
        // before the panel closed the connection.
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        socket.bind(QHostAddress(from));
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool connected() { return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 2000); }
    bool closed(int withinMs = 3000)
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, withinMs);
    }
    // The flush hands the bytes over at once, so a script's timing is set by when send is called
    // rather than by a later turn of the event loop.
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // The statuses of the answers so far.
    QList<int> statuses() const
    {
        QList<int> found;
        // Finds each status line in order. For "HTTP/1.1 408 ..." the three characters after the
        // 9-byte prefix give 408, so pipelined answers show up as several entries.
        for (qsizetype at = received.indexOf("HTTP/1.1 "); at >= 0; at = received.indexOf("HTTP/1.1 ", at + 1))
            found << received.mid(at + 9, 3).toInt();
        return found;
    }
};

// One timed write in a script: bytes are sent once atMs milliseconds have passed on the clock
// started after connecting.
struct ScriptStep {
    int atMs;
    QByteArray bytes;
};
using Script = QList<ScriptStep>;

// The panel's page, for requests that are not under test.
const QByteArray kGet = "GET /api/session HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

}  // namespace

class TestPanelGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deadlinesRunFromTheFirstByte_data();
    void deadlinesRunFromTheFirstByte();
    void aFewUnfinishedConnectionsPerAddress_data();
    void aFewUnfinishedConnectionsPerAddress();
    void placesAreKeptForLiveSessions_data();
    void placesAreKeptForLiveSessions();
    void answersCarryTheirStatusAndSecurityHeaders_data();
    void answersCarryTheirStatusAndSecurityHeaders();
    void connectionsThatNeverStartTlsDelayNobody();
    void tlsOnlyWithForwardSecrecy_data();
    void tlsOnlyWithForwardSecrecy();
};

// In each row, lastNotBeforeMs and lastByMs give a window for when the last expected answer may
// appear. The window allows for timer slack and for the 10 ms polling step.
void TestPanelGuard::deadlinesRunFromTheFirstByte_data()
{
    // Heads within 600 ms of their first byte, whole requests within 1200 ms.
    QTest::addColumn<Script>("script");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("lastNotBeforeMs");
    QTest::addColumn<int>("lastByMs");

    // The head never ends: one more header line arrives every 100 ms up to 2500 ms. Only the 600
    // ms head deadline can end it, so the test expects a 408 between 550 and 1100 ms.
    Script trickledHead{{0, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"}};
    for (int t = 100; t <= 2500; t += 100)
        trickledHead << ScriptStep{t, "X-a: b\r\n"};
    QTest::newRow("head trickled past its deadline") << trickledHead << QList<int>{408} << 550 << 1100;

    // The head is complete at 0 ms, but a 30-byte body arriving one byte per 100 ms would need
    // 3000 ms. The 1200 ms body deadline strikes first, which gives the 1150 to 1700 window.
    Script trickledBody{{0, "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                            "Content-Length: 30\r\n\r\n"}};
    for (int t = 100; t <= 3000; t += 100)
        trickledBody << ScriptStep{t, " "};
    QTest::newRow("body trickled past its deadline") << trickledBody << QList<int>{408} << 1150 << 1700;

    const QByteArray wrongLogin = R"({"token":"not-the-token"})";
    // The head ends at 400 ms, before 600, and the body at 1000 ms, before 1200. The wrong token
    // then draws a 401 soon after 1000 ms.
    QTest::newRow("slow but within both deadlines")
        << Script{{0, "POST /api/login HTTP/1.1\r\n"},
                  {200, "Host: 127.0.0.1\r\nContent-Type: application/json\r\n"},
                  {400, "Content-Length: " + QByteArray::number(wrongLogin.size()) + "\r\n\r\n"},
                  {700, wrongLogin.left(10)},
                  {1000, wrongLogin.mid(10)}}
        << QList<int>{401} << 950 << 1500;
    // Had the clock run from the connection's first byte, the second head would be late.
    QTest::newRow("each request on a connection has its own clock")
        << Script{{0, kGet}, {500, "GET /api/session HTTP/1.1\r\n"}, {800, "Host: 127.0.0.1\r\n"}, {1000, "\r\n"}}
        << QList<int>{401, 401} << 950 << 1500;
}

// Runs one script on one raw connection, writing each step at its time. It then waits for the
// expected number of answers and checks their statuses and when the last one came.
void TestPanelGuard::deadlinesRunFromTheFirstByte()
{
    QFETCH(Script, script);
    QFETCH(QList<int>, statuses);
    QFETCH(int, lastNotBeforeMs);
    QFETCH(int, lastByMs);
    WebLimits limits;
    limits.requestHeadDeadline = 600ms;
    limits.requestBodyDeadline = 1200ms;
    // The idle limit is far beyond any script's length, so only the head and body deadlines can
    // end a connection here.
    limits.requestIdle = 5s;
    Panel p(limits);
    RawConnection c(p.http.port);
    QVERIFY(c.connected());
    QElapsedTimer clock;
    clock.start();
    qint64 lastAnswerAt = -1;
    // Stamps the time at which the expected count of answers first appears. Since it runs every 10
    // ms or so, the stamp may be up to about one step late.
    const auto watch = [&] {
        if (c.statuses().size() == statuses.size() && lastAnswerAt < 0)
            lastAnswerAt = clock.elapsed();
    };
    for (const ScriptStep& step : script) {
        while (clock.elapsed() < step.atMs) {
            QTest::qWait(10);
            watch();
        }
        // Once the panel has closed the connection, for example after a 408, the remaining steps
        // are not written.
        if (c.socket.state() == QAbstractSocket::ConnectedState)
            c.send(step.bytes);
    }
    QVERIFY(QTest::qWaitFor([&] {
        watch();
        return lastAnswerAt >= 0;
    }, 3000));
    QCOMPARE(c.statuses(), statuses);
    QVERIFY2(lastAnswerAt >= lastNotBeforeMs && lastAnswerAt <= lastByMs, qPrintable(QString::number(lastAnswerAt)));
    // An answer of 408 must also end the connection, not leave it open for another request.
    if (statuses.back() == 408)
        QVERIFY(c.closed());
}

// When the three held connections have begun a request, a fourth from the same address should be
// turned away (status 0). When they sent nothing, the oldest should give way and the newcomer gets
// 401 for having no session.
void TestPanelGuard::aFewUnfinishedConnectionsPerAddress_data()
{
    QTest::addColumn<bool>("busy");  // the first three have begun a request; otherwise they sent nothing
    QTest::addColumn<int>("newcomer");  // the status a fourth from the same address gets; 0: turned away
    QTest::newRow("busy ones keep their places") << true << 0;
    QTest::newRow("an idle one gives way") << false << 401;
}

void TestPanelGuard::aFewUnfinishedConnectionsPerAddress()
{
    QFETCH(bool, busy);
    QFETCH(int, newcomer);
    WebLimits limits;
    limits.maxUnfinishedPerAddress = 3;
    Panel p(limits);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int k = 0; k < 3; ++k) {
        held.push_back(std::make_unique<RawConnection>(p.http.port, QStringLiteral("127.0.0.2")));
        QVERIFY(held.back()->connected());
        if (busy)
            held.back()->send("GET / HTTP/1.1\r\n");
        // The 20 ms gaps make held[0] strictly the oldest, so the test knows which one should give
        // way.
        QTest::qWait(20);  // the first is the oldest
    }
    // Waits until the panel has taken all three, so the newcomer really finds the quota full.
    QTRY_COMPARE(p.panel->openConnections(), 3);
    QCOMPARE(p.requestFrom(QStringLiteral("127.0.0.2"), "/api/session").status, newcomer);
    // Another address is not held up by this one's.
    QCOMPARE(p.requestFrom(QStringLiteral("127.0.0.3"), "/api/session").status, 401);
    // The one that gave way is the one idle longest; the others stay.
    if (!busy)
        QVERIFY(held[0]->closed());
    // In the idle case held[0] has already closed, so only the other two must still be connected.
    for (int k = busy ? 0 : 1; k < 3; ++k)
        QCOMPARE(held[k]->socket.state(), QAbstractSocket::ConnectedState);
}

// A status of 0 means the newcomer was closed without any answer.
void TestPanelGuard::placesAreKeptForLiveSessions_data()
{
    // Three places, all held by connections in the middle of a request, and two kept.
    QTest::addColumn<QString>("cookie");  // "live", "stale", "" (none) or "silent" (sends nothing at all)
    QTest::addColumn<int>("status");  // 0: closed without an answer
    QTest::newRow("a live session") << "live" << 200;
    QTest::newRow("no cookie") << "" << 503;
    QTest::newRow("a session that ended") << "stale" << 503;
    QTest::newRow("nothing sent") << "silent" << 0;
}

// With all three ordinary places held, the newcomer must prove a live session by its cookie within
// sessionProofDeadline to get one of the kept places. Two such places sit above maxConnections.
void TestPanelGuard::placesAreKeptForLiveSessions()
{
    QFETCH(QString, cookie);
    QFETCH(int, status);
    WebLimits limits;
    limits.maxConnections = 3;
    limits.placesForSessions = 2;
    limits.sessionProofDeadline = 500ms;
    Panel p(limits);
    // Two sessions are made. The second is logged out, with its cookie and CSRF header, so its
    // cookie names a session that has ended.
    const auto live = p.session();
    const auto stale = p.session();
    HttpClient(p.http).request("POST", "/api/logout",
                               {"Cookie: qv_session=" + stale.first, "X-Quorvane-CSRF: " + stale.second});
    std::vector<std::unique_ptr<RawConnection>> holders;
    // Each holder uses its own address, so only the overall limit is filled, not a per-address
    // one, and each is mid-request.
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        holders.push_back(std::make_unique<RawConnection>(p.http.port, QString::fromLatin1(from)));
        QVERIFY(holders.back()->connected());
        holders.back()->send("GET / HTTP/1.1\r\n");
    }
    QTRY_COMPARE(p.panel->openConnections(), 3);

    RawConnection newcomer(p.http.port, QStringLiteral("127.0.0.5"));
    QVERIFY(newcomer.connected());
    // The "silent" row sends nothing, so the panel is expected to close it once the 500 ms proof
    // deadline passes, without an answer.
    if (cookie != u"silent") {
        QByteArray request = "GET /api/session HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (cookie == u"live")
            request += "Cookie: qv_session=" + live.first + "\r\n";
        else if (cookie == u"stale")
            request += "Cookie: qv_session=" + stale.first + "\r\n";
        newcomer.send(request + "\r\n");
    }
    if (status == 200) {
        QVERIFY(QTest::qWaitFor([&] { return !newcomer.statuses().isEmpty(); }, 2000));
        QCOMPARE(newcomer.statuses(), QList<int>{200});
    } else {
        QVERIFY(newcomer.closed(2000));
        // A status of 0 maps to no status line at all; 503 is expected for a missing cookie and
        // for an ended session.
        QCOMPARE(newcomer.statuses(), status ? QList<int>{status} : QList<int>{});
    }
    // The kept places are few: beyond them nobody gets in, whatever they bring.
    newcomer.socket.abort();
    QTRY_COMPARE(p.panel->openConnections(), 3);
    RawConnection first(p.http.port, QStringLiteral("127.0.0.6"));
    RawConnection second(p.http.port, QStringLiteral("127.0.0.7"));
    // 5 is the three holders plus the two kept places. These two send nothing, yet they are
    // counted while they wait to prove a session.
    QTRY_COMPARE(p.panel->openConnections(), 5);
    RawConnection beyond(p.http.port, QStringLiteral("127.0.0.8"));
    // A sixth connection finds every place taken, kept ones included, and must be closed with no
    // bytes sent.
    QVERIFY(beyond.closed(2000));
    QVERIFY(beyond.received.isEmpty());
}

void TestPanelGuard::answersCarryTheirStatusAndSecurityHeaders_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<QByteArray>("path");  // POST when it is an /api/ path but /api/session
    QTest::addColumn<QList<QByteArray>>("headers");  // %origin: the panel's own origin
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");  // empty: not checked

    // For n = 100 this adds 98 filler headers. With Host and Connection the request carries
    // exactly 100 headers, the accepted count, and n = 101 is one over.
    const auto manyHeaders = [](int n) {
        QList<QByteArray> h;
        for (int k = 0; k < n - 2; ++k)  // with the Host and Connection that every request has
            h << "X-Filler-" + QByteArray::number(k) + ": x";
        return h;
    };
    const QByteArray power = R"({"type":"power","on":true})";
    QTest::newRow("100 headers") << false << QByteArray("/") << manyHeaders(100) << QByteArray() << 200 << "";
    QTest::newRow("101 headers") << false << QByteArray("/") << manyHeaders(101) << QByteArray() << 431
                                 << "too many headers";
    QTest::newRow("101 headers under HTTPS") << true << QByteArray("/") << manyHeaders(101) << QByteArray() << 431
                                             << "too many headers";
    // The value alone is 8200 bytes, already past 8 KiB (8192), so the head is too large whatever
    // else it holds.
    QTest::newRow("headers over 8 KiB") << false << QByteArray("/") << QList<QByteArray>{"X-Big: " + QByteArray(8200, 'a')}
                                        << QByteArray() << 431 << "headers too large";
    // 16 * 1024 + 1 = 16385 bytes, one byte over 16 KiB.
    QTest::newRow("a body over 16 KiB") << false << QByteArray("/api/action") << QList<QByteArray>{}
                                        << QByteArray(16 * 1024 + 1, ' ') << 413 << "request too large";
    QTest::newRow("a body in chunks") << false << QByteArray("/api/action") << QList<QByteArray>{"Transfer-Encoding: chunked"}
                                      << QByteArray() << 411 << "send the body with Content-Length";
    QTest::newRow("the page itself over HTTPS") << true << QByteArray("/") << QList<QByteArray>{} << QByteArray() << 200 << "";
    QTest::newRow("an action from the page") << false << QByteArray("/api/action") << QList<QByteArray>{"Origin: %origin"}
                                             << power << 200 << "";
    // With no Origin header at all, as a script sends it, the action is still expected to go
    // through.
    QTest::newRow("an action from a script") << false << QByteArray("/api/action") << QList<QByteArray>{} << power << 200
                                             << "";
    QTest::newRow("an action from another site") << false << QByteArray("/api/action")
                                                 << QList<QByteArray>{"Origin: http://evil.example"} << power << 403
                                                 << "origin refused";
    // An Origin of null is refused like any foreign origin.
    QTest::newRow("an action from a sandboxed page") << false << QByteArray("/api/action")
                                                     << QList<QByteArray>{"Origin: null"} << power << 403 << "origin refused";
    QTest::newRow("a logout from another site") << false << QByteArray("/api/logout")
                                                << QList<QByteArray>{"Origin: http://evil.example"} << QByteArray() << 403
                                                << "origin refused";
}

void TestPanelGuard::answersCarryTheirStatusAndSecurityHeaders()
{
    QFETCH(bool, https);
    QFETCH(QByteArray, path);
    QFETCH(QList<QByteArray>, headers);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    Panel p({}, https);
    // Only /api/ paths are posted. The rows never use /api/session as a path, so "/" is the only
    // GET here.
    const bool post = path.startsWith("/api/");
    if (post) {
        // A real session with its CSRF value is added, so only the property a row tests can cause
        // a refusal.
        const auto s = p.session();
        headers << "Content-Type: application/json" << "Cookie: qv_session=" + s.first << "X-Quorvane-CSRF: " + s.second;
    }
    const QByteArray ownOrigin = (https ? "https" : "http") + p.origin().mid(4);
    for (QByteArray& h : headers)
        h.replace("%origin", ownOrigin);
    const HttpResponse r = p.http.request(post ? "POST" : "GET", path, headers, body);
    QCOMPARE(r.status, status);
    if (!error.isEmpty())
        QCOMPARE(r.json().value(u"error").toString(), error);
    // These headers are checked on every answer, refusals included, not just on 200s.
    QCOMPARE(r.header("X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(r.header("X-Frame-Options"), QByteArray("DENY"));
    QVERIFY(r.header("Content-Security-Policy").contains("frame-ancestors 'none'"));
    QCOMPARE(r.header("Cache-Control"), QByteArray("no-store"));
    // Strict-Transport-Security must appear only on HTTPS answers; an absent header compares as an
    // empty QByteArray.
    QCOMPARE(r.header("Strict-Transport-Security"), https ? QByteArray("max-age=31536000") : QByteArray());
    // An action must reach the fake front end exactly once when it is accepted, and never when it
    // is refused.
    if (path == "/api/action")
        QCOMPARE(p.actions.calls.size(), status == 200 ? 1 : 0);
}

// Thirty connections from one address open TCP but never begin a TLS handshake. Meanwhile a client
// from another address must be served at once, and all the mute ones must be closed by the 800 ms
// handshake deadline.
void TestPanelGuard::connectionsThatNeverStartTlsDelayNobody()
{
    WebLimits limits;
    limits.tlsHandshakeDeadline = 800ms;
    Panel p(limits, true);
    std::vector<std::unique_ptr<RawConnection>> mute;
    for (int k = 0; k < 30; ++k)
        mute.push_back(std::make_unique<RawConnection>(p.http.port, QStringLiteral("127.0.0.2")));
    // Waits until every mute socket has finished connecting, whether it was accepted or refused,
    // before the panel's count is read.
    QTRY_VERIFY(std::all_of(mute.begin(), mute.end(), [](const auto& c) {
        return c->socket.state() != QAbstractSocket::ConnectingState && c->socket.state() != QAbstractSocket::HostLookupState;
    }));
    // The limit used is the default per-address one, since this test sets only the handshake
    // deadline.
    QVERIFY(p.panel->openConnections() <= limits.maxUnfinishedPerAddress);
    QElapsedTimer clock;
    clock.start();
    HttpClient other = p.http;
    other.timeoutMs = 2000;
    QCOMPARE(other.request("GET", "/").status, 200);
    // 500 ms is well under the 800 ms deadline, so a pass shows the other client did not wait for
    // mute connections to time out.
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    // Those that never started TLS are gone by the handshake's deadline.
    for (auto& c : mute)
        QVERIFY(c->closed(2000));
    QTRY_COMPARE(p.panel->openConnections(), 0);
}

// Suites with ECDHE or TLS 1.3 key exchange are expected to be accepted; static RSA key exchange,
// with GCM or CBC, is expected to be refused.
void TestPanelGuard::tlsOnlyWithForwardSecrecy_data()
{
    QTest::addColumn<QString>("cipher");
    QTest::addColumn<int>("protocol");  // QSsl::SslProtocol
    QTest::addColumn<bool>("accepted");
    QTest::newRow("TLS 1.3") << "TLS_AES_128_GCM_SHA256" << int(QSsl::TlsV1_3) << true;
    QTest::newRow("TLS 1.2, ECDHE") << "ECDHE-RSA-AES128-GCM-SHA256" << int(QSsl::TlsV1_2) << true;
    QTest::newRow("TLS 1.2, RSA key exchange") << "AES128-GCM-SHA256" << int(QSsl::TlsV1_2) << false;
    QTest::newRow("TLS 1.2, RSA key exchange, CBC") << "AES256-SHA256" << int(QSsl::TlsV1_2) << false;
}

void TestPanelGuard::tlsOnlyWithForwardSecrecy()
{
    QFETCH(QString, cipher);
    QFETCH(int, protocol);
    QFETCH(bool, accepted);
    Panel p({}, true);
    QSslSocket client;
    // With verification off, the handshake's outcome depends only on the forced protocol and
    // cipher, not on whether the test certificate is trusted.
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    c.setProtocol(QSsl::SslProtocol(protocol));
    const QSslCipher wanted(cipher, QSsl::SslProtocol(protocol));
    // A null cipher means the client's TLS library does not know the suite. The row then fails
    // outright instead of passing because the connection did not come up.
    QVERIFY2(!wanted.isNull(), "the client's TLS library lacks the suite");
    c.setCiphers({wanted});
    client.setSslConfiguration(c);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), p.http.port);
    // Waits for either outcome, encrypted or disconnected, up to 3 s. The final isEncrypted()
    // decides, so a timeout counts as refused.
    const bool encrypted = QTest::qWaitFor(
        [&] { return client.isEncrypted() || client.state() == QAbstractSocket::UnconnectedState; }, 3000)
        && client.isEncrypted();
    QCOMPARE(encrypted, accepted);
    // The negotiated suite's name must match the forced one.
    if (accepted)
        QCOMPARE(client.sessionCipher().name(), cipher);
}

QTEST_MAIN(TestPanelGuard)
#include "tst_panelguard.moc"
