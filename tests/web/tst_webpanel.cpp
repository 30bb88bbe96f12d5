// The web panel's server over real loopback sockets, with the fake actions:
// the login and its cookie, the throttle, sessions that go stale, the
// WebSocket's origin and session, the size limits, no action through GET,
// the caps, the quietest session replaced at the session cap, every action
// forwarded as the web's, and live updates.

#include "fakefrontendactions.h"
#include "panelmessages.h"
#include "webclient.h"
#include "webpanel.h"

#include "control/controlcommand.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <zlib.h>

using namespace qv;
using namespace qv::test;
using namespace qv::web;
using namespace std::chrono_literals;

namespace {

// The token each Panel is made with unless the test gives another; login() sends it by default.
const QByteArray kToken = "correct-horse-battery-staple";

// One web panel on the local host over the fake front-end actions, with an HTTP client pointed at
// the port it listens on; each test makes its own.
struct Panel {
    FakeFrontEndActions actions;
    frontends::ClientActions clients{actions};
    std::unique_ptr<WebPanel> panel;
    HttpClient http;

    // The panel is built from the settings and limits and starts listening at once; TLS, when
    // given, makes it HTTPS.
    explicit Panel(WebLimits limits = {}, QByteArray token = kToken, std::optional<QSslConfiguration> tls = {})
    {
        WebSettings s;
        s.address.host = QHostAddress(QHostAddress::LocalHost);
        s.token = std::move(token);
        s.tls = std::move(tls);
        panel = std::make_unique<WebPanel>(clients, s, limits);
        QString error;
        // A failure to listen aborts the whole test run through qFatal, not just the current test.
        if (!panel->listen(&error))
            qFatal("cannot listen: %s", qPrintable(error));
        http.port = panel->port();
        // The client speaks TLS exactly when the panel does, so one Panel serves both the plain
        // and the HTTPS tests.
        http.tls = panel->isSecure();
    }
    // The page's own origin over plain HTTP: scheme, host and port must all match for the
    // WebSocket to open (see webSocketNeedsItsOriginAndASession).
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(http.port); }

    HttpResponse login(const QByteArray& token = kToken) const { return http.login(token); }
    // A session: its cookie value and its CSRF value.
    std::pair<QByteArray, QByteArray> session() const { return http.session(kToken); }
    // Every POST carries the JSON content type and the session cookie; the CSRF header is left out
    // only when a test asks, to check the refusal.
    HttpResponse post(const QByteArray& path, const std::pair<QByteArray, QByteArray>& s, const QByteArray& body,
                      bool withCsrf = true) const
    {
        QList<QByteArray> headers{"Content-Type: application/json", "Cookie: qv_session=" + s.first};
        if (withCsrf)
            headers << "X-Quorvane-CSRF: " + s.second;
        return http.request("POST", path, headers, body);
    }
    // A page's live connection for a new session.
    std::unique_ptr<SocketClient> page()
    {
        // Each call logs in a fresh session, so two pages are two sessions, and a page that fails
        // to open aborts the run.
        auto c = std::make_unique<SocketClient>(origin());
        if (!c->open(http.port, session().first))
            qFatal("the page's WebSocket did not open");
        return c;
    }
};

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// What a browser does with a gzip body; empty when it is not one.
QByteArray gunzip(const QByteArray& packed)
{
    // Zero-initialised, so zlib uses its default allocator.
    z_stream stream{};
    // Window bits of 15 plus 16 make zlib read a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return {};
    QByteArray out;
    char buffer[16384];
    // zlib's input pointer is not const; inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    int result = Z_OK;
    // Each pass fills as much of the 16 KiB buffer as it can and appends what was written; the
    // loop stops at the stream's end, at an error, or at Z_BUF_ERROR when the input runs out
    // first.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    // Only a complete gzip stream counts; a truncated or corrupt body gives an empty array, which
    // then fails the comparison with the plain body.
    return result == Z_STREAM_END ? out : QByteArray();
}

// The messages that came before the next one of this type, which is taken
// too; none when that one did not come.
std::optional<QList<QJsonObject>> messagesBefore(SocketClient& page, const QString& type)
{
    // Messages are taken off received as they are read, so on a timeout the ones already taken are
    // lost, not left for a later next().
    QList<QJsonObject> before;
    // qWaitFor polls with its default five-second timeout, processing events between tries so new
    // messages arrive.
    const bool came = QTest::qWaitFor([&] {
        while (!page.received.isEmpty()) {
            const QJsonObject m = page.received.takeFirst();
            if (m.value(u"type").toString() == type)
                return true;
            before << m;
        }
        return false;
    });
    return came ? std::optional(before) : std::nullopt;
}

// The kinds of wall change a data row can ask for, each mapped to what the page must be sent for
// it.
enum class WallChange { OneUnit, OneUnitsPower, EveryUnit, SameTextAgain, Size, Name };

// A unit's text in a wall or units message; empty when it is not there.
QString unitIn(const QJsonObject& wallOrUnits, int column, int row)
{
    for (const QJsonValue& u : wallOrUnits.value(u"units").toArray()) {
        if (u[u"c"].toInt() == column && u[u"r"].toInt() == row)
            return u[u"text"].toString();
    }
    return {};
}

}  // namespace

// Lets the enum travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(WallChange)

class TestWebPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginGivesAStrictHttpOnlyCookie();
    void loginRefusesBadRequests_data();
    void loginRefusesBadRequests();
    void fiveWrongTokensTurnTheAddressAwayForAWhile();
    void tokensWaitForTheProgramsBudgetGuessersLast();
    void staleSessionIsRefusedEverywhere();
    void logoutNeedsTheCsrfValueAndEndsTheSession();
    void webSocketNeedsItsOriginAndASession_data();
    void webSocketNeedsItsOriginAndASession();
    void overlongMessageAndBodyAreRefused();
    void silentConnectionsAreClosed();
    void connectionsAreCappedAndGiveBackTheirPlace();
    void noActionThroughGetOrWithoutTheCsrfValue_data();
    void noActionThroughGetOrWithoutTheCsrfValue();
    void atMostSixteenSessions();
    void atTheCapALoginReplacesTheQuietestSession_data();
    void atTheCapALoginReplacesTheQuietestSession();
    void actionsGoToTheLayerAsTheWebs_data();
    void actionsGoToTheLayerAsTheWebs();
    void actionEndsAreToldToTheAskingPageOnly();
    void actionsNameTheirClientAndDevice_data();
    void actionsNameTheirClientAndDevice();
    void refusalsAndBadMessagesAreAnswered_data();
    void refusalsAndBadMessagesAreAnswered();
    void waitingActionsPerSessionAreCappedAndDroppedAtLogout();
    void changesArePushedLive();
    void manyChangesInOneTurnAreOneUpdate();
    void wallChangesGoAsTheUnitsThatChanged_data();
    void wallChangesGoAsTheUnitsThatChanged();
    void pageThatCameAfterAChangeSeesItUndone();
    void withoutATokenOnlyThisMachinesNamesAreAnswered();
    void httpsMarksTheCookieSecure();
    void pageIsServedFromTheProgram();
    void pageFilesGoGzippedToBrowsersThatTakeIt_data();
    void pageFilesGoGzippedToBrowsersThatTakeIt();
};

// A login sets one cookie with the session value and exactly the attributes Path, HttpOnly and
// SameSite=Strict, in that order, and the cookie alone then identifies the session.
void TestWebPanel::loginGivesAStrictHttpOnlyCookie()
{
    Panel p;
    QSignalSpy sessions(p.panel.get(), &WebPanel::sessionCountChanged);
    const HttpResponse r = p.login();
    QCOMPARE(r.status, 200);
    // The first piece is name=value and the rest are attributes, compared trimmed as an ordered
    // list.
    const QList<QByteArray> attributes = r.header("Set-Cookie").split(';');
    QVERIFY(attributes.front().startsWith("qv_session="));
    QCOMPARE(r.sessionCookie().size(), 64);  // 256 random bits
    QStringList rest;
    for (qsizetype k = 1; k < attributes.size(); ++k)
        rest << QString::fromLatin1(attributes[k].trimmed());
    QCOMPARE(rest, (QStringList{"Path=/", "HttpOnly", "SameSite=Strict"}));  // not Secure over plain HTTP
    // The reply never echoes the token.
    QVERIFY(!r.body.contains(kToken));
    QCOMPARE(sessions.size(), 1);
    // One change signal, carrying the new count of 1.
    QCOMPARE(sessions.back().front().toInt(), 1);

    const HttpResponse known =
        p.http.request("GET", "/api/session", {"Cookie: qv_session=" + r.sessionCookie()});
    QCOMPARE(known.status, 200);
    // The session lookup returns the same CSRF value the login gave.
    QCOMPARE(known.json().value(u"csrf").toString(), r.json().value(u"csrf").toString());
    QCOMPARE(p.http.request("GET", "/api/session").status, 401);
    // Neither a missing cookie nor a well-formed one the panel never issued is known.
    QCOMPARE(p.http.request("GET", "/api/session", {"Cookie: qv_session=" + QByteArray(64, 'a')}).status, 401);

    // Logging in again from the same browser replaces its session rather than adding one.
    const HttpResponse again = p.http.request("POST", "/api/login",
                                              {"Content-Type: application/json", "Cookie: qv_session=" + r.sessionCookie()},
                                              json({{"token", QString::fromUtf8(kToken)}}));
    QCOMPARE(again.status, 200);
    QCOMPARE(p.panel->sessionCount(), 1);
    // After the second login the old cookie value is no longer known, and the count stays at 1.
    QCOMPARE(p.http.request("GET", "/api/session", {"Cookie: qv_session=" + r.sessionCookie()}).status, 401);
}

void TestWebPanel::loginRefusesBadRequests_data()
{
    QTest::addColumn<QList<QByteArray>>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    const QByteArray good = json({{"token", QString::fromUtf8(kToken)}});
    // A body that is not JSON is 400, as is a token that is not a string.
    QTest::newRow("not JSON") << QList<QByteArray>{"Content-Type: application/json"} << QByteArray("token=x") << 400;
    QTest::newRow("token not a string") << QList<QByteArray>{"Content-Type: application/json"}
                                        << json({{"token", 5}}) << 400;
    // The content type decides: a form post is 415 even though its body is good JSON.
    QTest::newRow("form post") << QList<QByteArray>{"Content-Type: application/x-www-form-urlencoded"} << good << 415;
    // An Origin header naming another site is 403 even with the right token.
    QTest::newRow("another site's page") << QList<QByteArray>{"Content-Type: application/json", "Origin: http://evil.example"}
                                         << good << 403;
}

// Each refusal gives its status, no cookie, a non-empty error and no session.
void TestWebPanel::loginRefusesBadRequests()
{
    QFETCH(QList<QByteArray>, headers);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    Panel p;
    const HttpResponse r = p.http.request("POST", "/api/login", headers, body);
    QCOMPARE(r.status, status);
    QVERIFY(r.header("Set-Cookie").isEmpty());
    QVERIFY(!r.json().value(u"error").toString().isEmpty());
    QCOMPARE(p.panel->sessionCount(), 0);
}

void TestWebPanel::fiveWrongTokensTurnTheAddressAwayForAWhile()
{
    WebLimits limits;
    // A short lockout so the test can wait it out.
    limits.lockout = 700ms;
    Panel p(limits);
    // Each of the five wrong tokens is answered 401; it is the fifth that starts the lockout.
    for (int k = 0; k < 5; ++k)
        QCOMPARE(p.login("wrong-token-" + QByteArray::number(k)).status, 401);
    // Reported by address, never with what was typed: the first at once, the
    // rest of the minute later in one line.
    QCOMPARE(p.actions.refusedLogins.size(), 1);
    QCOMPARE(p.actions.refusedLogins.front().origin, actions::Origin::Web);
    QCOMPARE(p.actions.refusedLogins.front().peer, QStringLiteral("127.0.0.1"));
    // Even the right token, from that address, for the lockout.
    const HttpResponse locked = p.login();
    QCOMPARE(locked.status, 429);
    QCOMPARE(locked.header("Retry-After"), QByteArray("0"));  // whole seconds of a shortened lockout
    QVERIFY(locked.header("Set-Cookie").isEmpty());

    // Another address of this machine is not turned away.
    HttpClient other = p.http;
    // Another loopback address is not under the lockout, which is kept per address.
    other.from = QHostAddress(QStringLiteral("127.0.0.2"));
    const HttpResponse fromElsewhere = other.request("POST", "/api/login", {"Content-Type: application/json"},
                                                     json({{"token", QString::fromUtf8(kToken)}}));
    QCOMPARE(fromElsewhere.status, 200);

    // Waits past the 700 ms lockout.
    QTest::qWait(800);
    QCOMPARE(p.login().status, 200);
    // Four wrong ones in a row are not enough.
    for (int k = 0; k < 4; ++k)
        QCOMPARE(p.login("wrong").status, 401);
    QCOMPARE(p.login().status, 200);
}

void TestWebPanel::tokensWaitForTheProgramsBudgetGuessersLast()
{
    // Default limits, so the program-wide comparison budget applies.
    Panel p;
    // A few comparisons a second for the whole program: guesses from several
    // addresses, each under its own lockout, wait their turn rather than fail.
    QElapsedTimer clock;
    clock.start();
    // Three addresses with four guesses each: no address reaches five, so none is locked out, yet
    // the twelve comparisons together take at least a second.
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        HttpClient guesser = p.http;
        guesser.from = QHostAddress(QString::fromLatin1(from));
        for (int k = 0; k < 4; ++k) {
            const HttpResponse r =
                guesser.request("POST", "/api/login", {"Content-Type: application/json"}, json({{"token", "guess"}}));
            QCOMPARE(r.status, 401);
            // The nosniff header is there on every reply, including those the budget held back.
            QCOMPARE(r.header("X-Content-Type-Options"), QByteArray("nosniff"));  // a reply written later is whole too
        }
    }
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    // Comparisons are kept for a token from an address that has not guessed wrong.
    clock.restart();
    // A right token from an address with no wrong guesses goes through in under 200 ms, while the
    // budget is still spent by the guessers.
    QCOMPARE(p.login().status, 200);
    QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
    // And a good token's comparison is given back: logins alone never wait.
    clock.restart();
    // Twelve right logins take under a second, where twelve wrong ones took at least a second.
    for (int k = 0; k < 12; ++k)
        QCOMPARE(p.login().status, 200);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestWebPanel::staleSessionIsRefusedEverywhere()
{
    WebLimits limits;
    // Sessions go stale after 400 ms without use.
    limits.sessionIdle = 400ms;
    Panel p(limits);
    QSignalSpy sessions(p.panel.get(), &WebPanel::sessionCountChanged);
    const auto s = p.session();
    SocketClient page(p.origin());
    QVERIFY(page.open(p.http.port, s.first));
    // Watching is not using: the page's pings do not keep the session.
    for (int k = 0; k < 6; ++k) {
        page.send({{"type", "ping"}});
        QTest::qWait(100);
    }
    QVERIFY(page.waitClosed());
    QCOMPARE(page.socket.closeReason(), QStringLiteral("session ended"));
    QCOMPARE(p.panel->sessionCount(), 0);
    QCOMPARE(sessions.back().front().toInt(), 0);

    // The stale cookie is refused everywhere: the session lookup, an action post and a new
    // WebSocket; no action reaches the layer.
    QCOMPARE(p.http.request("GET", "/api/session", {"Cookie: qv_session=" + s.first}).status, 401);
    QCOMPARE(p.post("/api/action", s, json({{"type", "power"}, {"on", true}})).status, 401);
    SocketClient late(p.origin());
    QVERIFY(!late.open(p.http.port, s.first));
    QVERIFY(p.actions.calls.isEmpty());

    // Use keeps it: an action every 200 ms for longer than the idle time.
    const auto used = p.session();
    for (int k = 0; k < 4; ++k) {
        QTest::qWait(200);
        QCOMPARE(p.post("/api/action", used, json({{"type", "power"}, {"on", true}})).status, 200);
    }
}

void TestWebPanel::logoutNeedsTheCsrfValueAndEndsTheSession()
{
    Panel p;
    const auto s = p.session();
    SocketClient page(p.origin());
    QVERIFY(page.open(p.http.port, s.first));

    // A logout without the CSRF header, or with a wrong value, is 403, and GET is 405; the session
    // survives all three.
    QCOMPARE(p.post("/api/logout", s, {}, false).status, 403);
    QCOMPARE(p.post("/api/logout", {s.first, "0123"}, {}).status, 403);
    QCOMPARE(p.http.request("GET", "/api/logout", {"Cookie: qv_session=" + s.first}).status, 405);
    QCOMPARE(p.panel->sessionCount(), 1);

    const HttpResponse out = p.post("/api/logout", s, {});
    QCOMPARE(out.status, 200);
    // The cookie is cleared with an empty value and Max-Age=0, and the page's WebSocket is closed
    // with "session ended".
    QVERIFY(out.header("Set-Cookie").startsWith("qv_session=;"));
    QVERIFY(out.header("Set-Cookie").contains("Max-Age=0"));
    QCOMPARE(p.panel->sessionCount(), 0);
    QVERIFY(page.waitClosed());
    QCOMPARE(page.socket.closeReason(), QStringLiteral("session ended"));
    QCOMPARE(p.http.request("GET", "/api/session", {"Cookie: qv_session=" + s.first}).status, 401);
}

void TestWebPanel::webSocketNeedsItsOriginAndASession_data()
{
    // The origin must match the panel's scheme, host and port exactly: another port, https for
    // http, or no Origin at all is refused.
    QTest::addColumn<QString>("origin");  // %1: the panel's port
    QTest::addColumn<bool>("withSession");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");  // of the handshake: 101 when it opens
    QTest::addColumn<QString>("refusal");
    QTest::newRow("own origin") << "http://127.0.0.1:%1" << true << "/ws" << 101 << "";
    QTest::newRow("another site") << "http://evil.example" << true << "/ws" << 403 << "origin refused";
    QTest::newRow("same host, other port") << "http://127.0.0.1:1" << true << "/ws" << 403 << "origin refused";
    QTest::newRow("https for http") << "https://127.0.0.1:%1" << true << "/ws" << 403 << "origin refused";
    QTest::newRow("no origin") << "" << true << "/ws" << 403 << "origin refused";
    QTest::newRow("no session") << "http://127.0.0.1:%1" << false << "/ws" << 401 << "not logged in";
    // A WebSocket upgrade on any path but /ws is 404, even with a session.
    QTest::newRow("other path") << "http://127.0.0.1:%1" << true << "/api/session" << 404 << "no such endpoint";
}

void TestWebPanel::webSocketNeedsItsOriginAndASession()
{
    QFETCH(QString, origin);
    QFETCH(bool, withSession);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, refusal);
    Panel p;
    const QByteArray cookie = p.session().first;
    // Fills in the panel's port, which is only known once it listens.
    if (origin.contains(u"%1"))
        origin = origin.arg(p.http.port);

    // The handshake as a browser sends it, read as it comes back.
    QList<QByteArray> headers{"Upgrade: websocket", "Connection: Upgrade", "Sec-WebSocket-Version: 13",
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ=="};
    if (!origin.isEmpty())
        headers << "Origin: " + origin.toLatin1();
    if (withSession)
        headers << "Cookie: qv_session=" + cookie;
    HttpClient handshake = p.http;
    // Bounds the wait for the handshake's answer to a second.
    handshake.timeoutMs = 1000;
    const HttpResponse answer = handshake.request("GET", path.toLatin1(), headers);
    QCOMPARE(answer.status, status);
    // A refused handshake is answered with a JSON error naming the reason.
    if (status != 101)
        QCOMPARE(answer.json().value(u"error").toString(), refusal);

    SocketClient page(origin);
    // The real socket client must open exactly when the raw handshake got 101.
    const bool opened = page.open(p.http.port, withSession ? cookie : QByteArray(), path);
    QCOMPARE(opened, status == 101);
    if (!opened) {
        // A refused handshake leaves no live connection behind.
        QCOMPARE(p.panel->liveConnections(), 0);
        return;
    }
    // The opened socket counts as live and takes an action, answered "queued".
    QVERIFY(QTest::qWaitFor([&] { return p.panel->liveConnections() == 1; }));
    page.send({{"type", "power"}, {"on", true}, {"ref", 1}});
    QVERIFY(page.next("queued"));
}

void TestWebPanel::overlongMessageAndBodyAreRefused()
{
    Panel p;
    const auto s = p.session();
    // A message just within the limit is read (and answered as the bad JSON it is).
    SocketClient page(p.origin());
    QVERIFY(page.open(p.http.port, s.first));
    // 16 × 1024 ASCII characters is 16384 bytes, within the limit: read, and answered as bad JSON
    // without closing the socket.
    page.socket.sendTextMessage(QString(16 * 1024, u'x'));
    const auto answer = page.next("error");
    QVERIFY(answer);
    QCOMPARE(answer->value(u"error").toString(), QStringLiteral("not a JSON object"));
    QVERIFY(!page.closed);
    // One byte more closes the socket with the too-much-data close code.
    page.socket.sendTextMessage(QString(16 * 1024 + 1, u'x'));
    QVERIFY(page.waitClosed());
    QCOMPARE(page.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

    // Bodies: just over the limit, and far over it (turned away before it is all read).
    const QByteArray padded = json({{"type", "power"}, {"on", true}, {"pad", QString(16 * 1024, u' ')}});
    QCOMPARE(p.post("/api/action", s, padded).status, 413);
    // A 4 MiB body is 413 as well, and no action reaches the layer.
    QCOMPARE(p.post("/api/action", s, QByteArray(4 * 1024 * 1024, ' ')).status, 413);
    QVERIFY(p.actions.calls.isEmpty());
    // The server goes on.
    QCOMPARE(p.post("/api/action", s, json({{"type", "power"}, {"on", true}})).status, 200);
}

void TestWebPanel::silentConnectionsAreClosed()
{
    WebLimits limits;
    // A partial HTTP request is dropped after 300 ms of silence; a WebSocket after 400 ms.
    limits.requestIdle = 300ms;
    limits.socketIdle = 400ms;
    Panel p(limits);
    // Half a request, then nothing.
    QTcpSocket half;
    half.connectToHost(QHostAddress::LocalHost, p.http.port);
    QVERIFY(QTest::qWaitFor([&] { return half.state() == QAbstractSocket::ConnectedState; }));
    // The headers lack their closing blank line, so the request never completes; the server must
    // close within three seconds.
    half.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    QVERIFY(QTest::qWaitFor([&] { return half.state() == QAbstractSocket::UnconnectedState; }, 3000));

    // A page that pings stays; one that stops pinging is closed. An open
    // WebSocket is no longer an HTTP request waiting to be completed.
    auto pinging = p.page();
    auto silent = p.page();
    // Eight pings 100 ms apart, about 800 ms, outlast both idle limits: the pinging page stays
    // open and the silent one is closed as "idle".
    for (int k = 0; k < 8; ++k) {
        pinging->send({{"type", "ping"}, {"ref", k}});
        QVERIFY(pinging->next("pong"));
        QTest::qWait(100);
    }
    QVERIFY(silent->waitClosed());
    QCOMPARE(silent->socket.closeReason(), QStringLiteral("idle"));
    QVERIFY(!pinging->closed);
}

void TestWebPanel::connectionsAreCappedAndGiveBackTheirPlace()
{
    WebLimits limits;
    // At most four open connections.
    limits.maxConnections = 4;
    Panel p(limits);
    // Bare TCP connections that send nothing still take places.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int k = 0; k < 4; ++k) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, p.http.port);
    }
    QVERIFY(QTest::qWaitFor([&] { return p.panel->openConnections() == 4; }));
    QTcpSocket fifth;
    fifth.connectToHost(QHostAddress::LocalHost, p.http.port);
    // The fifth connection is closed by the server, and the count stays at four.
    QVERIFY(QTest::qWaitFor([&] { return fifth.state() == QAbstractSocket::UnconnectedState; }));
    QCOMPARE(p.panel->openConnections(), 4);
    // Destroying the sockets closes them, and the panel's count falls back to zero.
    idle.clear();
    QVERIFY(QTest::qWaitFor([&] { return p.panel->openConnections() == 0; }));

    // Pages that come and go give their connection back, whether they close or are closed.
    const auto s = p.session();
    // Ten pages on one session: those with odd k close themselves, and the others are destroyed at
    // the end of each pass; either way the places come back.
    for (int k = 0; k < 10; ++k) {
        SocketClient page(p.origin());
        QVERIFY(page.open(p.http.port, s.first));
        if (k % 2) {
            page.socket.close();
            QVERIFY(page.waitClosed());
        }
    }
    QVERIFY(QTest::qWaitFor([&] { return p.panel->openConnections() == 0 && p.panel->liveConnections() == 0; }));
    // Closing the pages does not end their session.
    QCOMPARE(p.http.request("GET", "/api/session", {"Cookie: qv_session=" + s.first}).status, 200);
}

void TestWebPanel::noActionThroughGetOrWithoutTheCsrfValue_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("csrf");
    QTest::addColumn<int>("status");
    // GET and PUT are 405 even with the action in the query; POST without CSRF is 403; POST to the
    // page is 405; an unknown path is 404.
    QTest::newRow("GET with the action in the query") << QByteArray("GET") << QByteArray("/api/action?type=power&on=false")
                                                      << true << 405;
    QTest::newRow("GET") << QByteArray("GET") << QByteArray("/api/action") << true << 405;
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/api/action") << true << 405;
    QTest::newRow("POST without the CSRF header") << QByteArray("POST") << QByteArray("/api/action") << false << 403;
    QTest::newRow("POST to the page") << QByteArray("POST") << QByteArray("/") << true << 405;
    QTest::newRow("unknown path") << QByteArray("POST") << QByteArray("/api/power") << true << 404;
}

// Every row sends a power-off body, and none may reach the layer.
void TestWebPanel::noActionThroughGetOrWithoutTheCsrfValue()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(bool, csrf);
    QFETCH(int, status);
    Panel p;
    const auto s = p.session();
    QList<QByteArray> headers{"Content-Type: application/json", "Cookie: qv_session=" + s.first};
    if (csrf)
        headers << "X-Quorvane-CSRF: " + s.second;
    const HttpResponse r = p.http.request(method, path, headers, json({{"type", "power"}, {"on", false}}));
    QCOMPARE(r.status, status);
    QVERIFY(p.actions.calls.isEmpty());
}

void TestWebPanel::atMostSixteenSessions()
{
    Panel p;
    QList<std::pair<QByteArray, QByteArray>> sessions;
    // Each p.session() is a new login with no cookie, so these are sixteen distinct sessions.
    for (int k = 0; k < 16; ++k)
        sessions << p.session();
    QCOMPARE(p.panel->sessionCount(), 16);
    const HttpResponse full = p.login();
    // The seventeenth is 503 with no cookie: at the default limits none of the sixteen has been
    // quiet long enough to be replaced.
    QCOMPARE(full.status, 503);
    QVERIFY(full.header("Set-Cookie").isEmpty());
    // Logging one out frees a place, and the next login fills it back to sixteen.
    QCOMPARE(p.post("/api/logout", sessions.front(), {}).status, 200);
    QCOMPARE(p.login().status, 200);
    QCOMPARE(p.panel->sessionCount(), 16);
}

void TestWebPanel::atTheCapALoginReplacesTheQuietestSession_data()
{
    // Two sessions at a cap of two, the first the older; then, after `wait`,
    // each may be heard of ("ping" from its page, "http" a request with its
    // cookie) before a third browser logs in.
    QTest::addColumn<int>("waitMs");
    // Which sessions are heard from after the wait; an empty entry stays silent.
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("replaced");  // index of the session ended; -1: none
    // With a 400 ms wait over a 300 ms threshold, both quiet means the older goes; if the older
    // was heard from, the younger goes; if both were heard from, or the wait was 0, the third
    // login is 503.
    QTest::newRow("both quiet: the older goes") << 400 << QStringList{"", ""} << 200 << 0;
    QTest::newRow("the older's page pinged") << 400 << QStringList{"ping", ""} << 200 << 1;
    QTest::newRow("the older asked over HTTP") << 400 << QStringList{"http", ""} << 200 << 1;
    QTest::newRow("both heard of") << 400 << QStringList{"ping", "http"} << 503 << -1;
    QTest::newRow("neither quiet long enough") << 0 << QStringList{"", ""} << 503 << -1;
}

void TestWebPanel::atTheCapALoginReplacesTheQuietestSession()
{
    QFETCH(int, waitMs);
    QFETCH(QStringList, heard);
    QFETCH(int, status);
    QFETCH(int, replaced);
    WebLimits limits;
    // A cap of two, and a session becomes replaceable after 300 ms without being heard from.
    limits.maxSessions = 2;
    limits.sessionReplaceableAfter = 300ms;
    Panel p(limits);
    QList<std::pair<QByteArray, QByteArray>> sessions;
    std::vector<std::unique_ptr<SocketClient>> pages;
    for (int k = 0; k < 2; ++k) {
        sessions << p.session();
        pages.push_back(std::make_unique<SocketClient>(p.origin()));
        QVERIFY(pages.back()->open(p.http.port, sessions.back().first));
        QTest::qWait(20);  // the first is the older by a margin
    }
    QTest::qWait(waitMs);
    for (int k = 0; k < 2; ++k) {
        if (heard[k] == u"ping") {
            pages[k]->send({{"type", "ping"}, {"ref", k}});
            QVERIFY(pages[k]->next("pong"));
        } else if (heard[k] == u"http") {
            QCOMPARE(p.http.request("GET", "/api/session", {"Cookie: qv_session=" + sessions[k].first}).status, 200);
        }
    }
    const HttpResponse third = p.login();
    QCOMPARE(third.status, status);
    // The count stays at two whether the third login replaced a session or was turned away.
    QCOMPARE(p.panel->sessionCount(), 2);
    for (int k = 0; k < 2; ++k) {
        const int known = p.http.request("GET", "/api/session", {"Cookie: qv_session=" + sessions[k].first}).status;
        // Only the replaced session's cookie is refused; these lookups come after the third login,
        // so they cannot change its outcome.
        QCOMPARE(known, k == replaced ? 401 : 200);
    }
    if (replaced >= 0) {
        // The replaced session's page is closed as "session ended", and the new cookie works.
        QVERIFY(pages[replaced]->waitClosed());
        QCOMPARE(pages[replaced]->socket.closeReason(), QStringLiteral("session ended"));
        QCOMPARE(p.http.request("GET", "/api/session", {"Cookie: qv_session=" + third.sessionCookie()}).status, 200);
    }
}

void TestWebPanel::actionsGoToTheLayerAsTheWebs_data()
{
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<QString>("call");
    // Each call ends with "web", the origin the actions carry.
    QTest::newRow("execute") << QJsonObject{{"type", "execute"}, {"selection", "1,1:2,2"}, {"signal", "RGB"}, {"channel", 1}}
                             << "execute 1,1:2,2 RGB 1 web";
    // The selection's corners are put in order, smaller column and row first, so "3,2:2,1" becomes
    // "2,1:3,2"; the signal keeps its given case.
    QTest::newRow("execute, corners either way") << QJsonObject{{"type", "execute"}, {"selection", "3,2:2,1"}, {"signal", "dvi"}, {"channel", 99}}
                                                 << "execute 2,1:3,2 dvi 99 web";
    QTest::newRow("scene recall") << QJsonObject{{"type", "scene"}, {"op", "recall"}, {"n", 5}} << "scene recall 5 web";
    QTest::newRow("scene save") << QJsonObject{{"type", "scene"}, {"op", "save"}, {"n", 16}} << "scene save 16 web";
    QTest::newRow("scene show") << QJsonObject{{"type", "scene"}, {"op", "show"}, {"n", 1}} << "scene show 1 web";
    QTest::newRow("power on") << QJsonObject{{"type", "power"}, {"on", true}} << "power on web";
    QTest::newRow("power off") << QJsonObject{{"type", "power"}, {"on", false}} << "power off web";
    QTest::newRow("stop") << QJsonObject{{"type", "stop"}} << "stop web";
}

void TestWebPanel::actionsGoToTheLayerAsTheWebs()
{
    QFETCH(QJsonObject, message);
    QFETCH(QString, call);
    Panel p;
    // A stop is answered "stopping", not "queued", and its id is not checked.
    const bool isStop = message.value(u"type").toString() == u"stop";
    // Over the page's WebSocket...
    auto page = p.page();
    // The ref is echoed back in the reply.
    message.insert("ref", 7);
    page->send(message);
    const auto reply = page->next(isStop ? "stopping" : "queued");
    QVERIFY(reply);
    QCOMPARE(reply->value(u"ref").toInt(), 7);
    QCOMPARE(p.actions.calls, QStringList{call});
    // Plan ids count from 1 on a new panel and are shared by socket and HTTP actions: the socket's
    // action is 1 and the HTTP one 2.
    if (!isStop)
        QCOMPARE(reply->value(u"id").toInt(), 1);

    // ...and over HTTP with the session's CSRF value, for scripts.
    const HttpResponse r = p.post("/api/action", p.session(), json(message));
    QCOMPARE(r.status, 200);
    QCOMPARE(p.actions.calls, (QStringList{call, call}));
    if (!isStop)
        QCOMPARE(r.json().value(u"id").toInt(), 2);
}

void TestWebPanel::actionsNameTheirClientAndDevice_data()
{
    QTest::addColumn<QByteArray>("agent");  // the login's User-Agent
    QTest::addColumn<QString>("device");
    // The device is named from the login's User-Agent: "iPad" from the tablet's browser string,
    // "curl" from curl's.
    QTest::newRow("a tablet") << QByteArray("Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)") << "iPad";
    QTest::newRow("a script") << QByteArray("curl/7.88.1") << "curl";
}

void TestWebPanel::actionsNameTheirClientAndDevice()
{
    QFETCH(QByteArray, agent);
    QFETCH(QString, device);
    Panel p;
    const HttpResponse r = p.http.request("POST", "/api/login", {"Content-Type: application/json", "User-Agent: " + agent},
                                          json(QJsonObject{{"token", QString::fromLatin1(kToken)}}));
    QCOMPARE(r.status, 200);
    const std::pair<QByteArray, QByteArray> session{r.sessionCookie(), r.json().value(u"csrf").toString().toLatin1()};
    SocketClient page(p.origin());
    QVERIFY(page.open(p.http.port, session.first));
    page.send(QJsonObject{{"type", "power"}, {"on", true}});
    QVERIFY(page.next("queued"));
    page.send(QJsonObject{{"type", "stop"}});
    QVERIFY(page.next("stopping"));
    // Power and stop over the socket and a scene recall over HTTP: all three are made by the same
    // client and device.
    QCOMPARE(p.post("/api/action", session, R"({"type":"scene","op":"recall","n":2})").status, 200);
    const actions::ClientIdentity who{QStringLiteral("127.0.0.1"), device};
    QCOMPARE(p.actions.askers, (QList<actions::ClientIdentity>{who, who, who}));
    // Nothing is left asking once the request is answered.
    QVERIFY(p.actions.askingClient().isEmpty());
}

void TestWebPanel::actionEndsAreToldToTheAskingPageOnly()
{
    Panel p;
    auto asking = p.page();
    auto other = p.page();
    // Outcomes map to words: Played to "done", Stopped to "error", Dropped to "stopped"; only
    // "done" comes with an empty message.
    const QList<std::pair<PlanOutcome, QString>> ends{
        {PlanOutcome::Played, "done"}, {PlanOutcome::Stopped, "error"}, {PlanOutcome::Dropped, "stopped"}};
    for (int k = 0; k < ends.size(); ++k) {
        asking->send({{"type", "power"}, {"on", true}, {"ref", 10 + k}});
        const auto queued = asking->next("queued");
        QVERIFY(queued);
        const PlanId id = PlanId(queued->value(u"id").toInt());
        // Ends each plan through the fake, and the asking page must hear of it under its ref and
        // id.
        p.actions.end(id, ends[k].first, ends[k].second == u"done" ? QString() : QStringLiteral("why %1").arg(k));
        const auto ended = asking->next("ended");
        QVERIFY(ended);
        QCOMPARE(ended->value(u"ref").toInt(), 10 + k);
        QCOMPARE(ended->value(u"id").toInt(), int(id));
        QCOMPARE(ended->value(u"outcome").toString(), ends[k].second);
        QCOMPARE(ended->value(u"message").toString(), ends[k].second == u"done" ? QString() : QStringLiteral("why %1").arg(k));
    }
    // The other page hears of no end within 200 ms.
    QVERIFY(!other->next("ended", 200));
}

void TestWebPanel::refusalsAndBadMessagesAreAnswered_data()
{
    QTest::addColumn<QByteArray>("message");
    // Rows with a refusal expect a "refused" answer after the call reached the fake; rows without
    // expect an "error" answer and no call at all.
    QTest::addColumn<QString>("refusal");  // set the fake's refusal to this, if any
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("error");
    const QString none;
    QTest::newRow("link closed") << json({{"type", "power"}, {"on", true}}) << "link closed" << "refused" << "link closed";
    QTest::newRow("unknown signal") << json({{"type", "execute"}, {"selection", "1,1:1,1"}, {"signal", "XYZ"}, {"channel", 1}})
                                    << "unknown signal type XYZ" << "refused" << "unknown signal type XYZ";
    QTest::newRow("not JSON") << QByteArray("power on") << none << "error" << "not a JSON object";
    QTest::newRow("unknown type") << json({{"type", "reboot"}}) << none << "error" << "unknown type";
    // The fake's wall has 3 rows and 3 columns, so column 4 lies outside it.
    QTest::newRow("outside the wall") << json({{"type", "execute"}, {"selection", "1,1:4,1"}, {"signal", "RGB"}, {"channel", 1}})
                                      << none << "error" << "selection outside the wall (3 rows, 3 columns)";
    QTest::newRow("bad selection") << json({{"type", "execute"}, {"selection", "1,1"}, {"signal", "RGB"}, {"channel", 1}})
                                   << none << "error" << "selection must be C1,R1:C2,R2";
    QTest::newRow("channel 0") << json({{"type", "execute"}, {"selection", "1,1:1,1"}, {"signal", "RGB"}, {"channel", 0}})
                               << none << "error" << "channel must be 1 to 99";
    // A channel must be a whole number from 1 to 99: 1.5, 1e300 and the string "1" are all refused
    // with the same error.
    QTest::newRow("channel 1.5") << json({{"type", "execute"}, {"selection", "1,1:1,1"}, {"signal", "RGB"}, {"channel", 1.5}})
                                 << none << "error" << "channel must be 1 to 99";
    QTest::newRow("channel beyond any integer") << json({{"type", "execute"}, {"selection", "1,1:1,1"}, {"signal", "RGB"}, {"channel", 1e300}})
                                                << none << "error" << "channel must be 1 to 99";
    QTest::newRow("channel as text") << json({{"type", "execute"}, {"selection", "1,1:1,1"}, {"signal", "RGB"}, {"channel", "1"}})
                                     << none << "error" << "channel must be 1 to 99";
    QTest::newRow("no signal") << json({{"type", "execute"}, {"selection", "1,1:1,1"}, {"channel", 1}})
                               << none << "error" << "signal must name one of the model's signal types";
    QTest::newRow("scene 17") << json({{"type", "scene"}, {"op", "recall"}, {"n", 17}}) << none << "error"
                              << "scene must be 1 to 16";
    // -1e300 cannot be taken as any integer scene number.
    QTest::newRow("scene beyond any integer") << json({{"type", "scene"}, {"op", "recall"}, {"n", -1e300}}) << none << "error"
                                              << "scene must be 1 to 16";
    QTest::newRow("scene op") << json({{"type", "scene"}, {"op", "delete"}, {"n", 1}}) << none << "error"
                              << "scene needs op: save, recall or show";
    QTest::newRow("power as text") << json({{"type", "power"}, {"on", "off"}}) << none << "error"
                                   << "power needs on: true or false";
}

void TestWebPanel::refusalsAndBadMessagesAreAnswered()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, refusal);
    QFETCH(QString, type);
    QFETCH(QString, error);
    Panel p;
    p.actions.refusal = refusal;
    auto page = p.page();
    page->socket.sendTextMessage(QString::fromUtf8(message));
    const auto answer = page->next(type);
    QVERIFY(answer);
    QCOMPARE(answer->value(u"error").toString(), error);
    QCOMPARE(p.actions.calls.size(), refusal.isEmpty() ? 0 : 1);
    // No bad message closes the page.
    QVERIFY(!page->closed);
}

void TestWebPanel::waitingActionsPerSessionAreCappedAndDroppedAtLogout()
{
    Panel p;
    const auto s = p.session();
    SocketClient page(p.origin());
    QVERIFY(page.open(p.http.port, s.first));
    // Sixteen scene recalls, plans 1 to 16, fill the session's share.
    for (int k = 0; k < 16; ++k) {
        page.send({{"type", "scene"}, {"op", "recall"}, {"n", 1 + k}});
        QVERIFY(page.next("queued"));
    }
    page.send({{"type", "power"}, {"on", true}});
    const auto refused = page.next("refused");
    QVERIFY(refused);
    // The seventeenth action is refused over the socket with the layer's too-many-actions error.
    QCOMPARE(refused->value(u"error").toString(), control::errors::kTooManyActions);
    // The cap is the session's, whichever way its actions come.
    QCOMPARE(p.post("/api/action", s, json({{"type", "power"}, {"on", true}})).status, 409);
    // Another session has its own share.
    QCOMPARE(p.post("/api/action", p.session(), json({{"type", "power"}, {"on", true}})).status, 200);

    // Ending plan 1 frees one place, and the next power action becomes plan 18.
    p.actions.end(1, PlanOutcome::Played);
    QVERIFY(page.next("ended"));
    page.send({{"type", "power"}, {"on", true}});
    QVERIFY(page.next("queued"));

    // Nobody is left to see what the session still has waiting: it is dropped.
    const QStringList before = p.actions.calls;
    QCOMPARE(p.post("/api/logout", s, {}).status, 200);
    QStringList cancels = p.actions.calls.mid(before.size());
    // Logout cancels what the session still has waiting: plans 2 to 16 and 18, sixteen in all,
    // starting with "cancel 2".
    QCOMPARE(cancels.size(), 16);
    QCOMPARE(cancels.front(), QStringLiteral("cancel 2"));
    QVERIFY(!cancels.contains(QStringLiteral("cancel 17")));  // the other session's
}

void TestWebPanel::changesArePushedLive()
{
    Panel p;
    auto page = p.page();
    auto& fake = p.actions;

    // The page holds the wall from its state: a change is the units that changed.
    const QJsonArray shown = page->state->value(u"wall").toObject().value(u"units").toArray();
    // The fake's wall has 3 × 3 = 9 units.
    QCOMPARE(shown.size(), 9);
    // With columns outer and rows inner, index = (c − 1) × 3 + (r − 1): column 2, row 3 gives 3 +
    // 2 = 5.
    QCOMPARE(shown[5].toObject().value(u"c").toInt(), 2);  // columns left to right, rows top to bottom within one
    QCOMPARE(shown[5].toObject().value(u"r").toInt(), 3);
    fake.setUnitText(2, 3, QStringLiteral("RGB 1"));
    const auto changed = page->next("units");
    QVERIFY(changed);
    const QJsonArray units = changed->value(u"units").toArray();
    // Only the one changed unit is sent.
    QCOMPARE(units.size(), 1);
    QCOMPARE(units[0].toObject().value(u"c").toInt(), 2);
    QCOMPARE(units[0].toObject().value(u"r").toInt(), 3);
    QCOMPARE(units[0].toObject().value(u"text").toString(), QStringLiteral("RGB 1"));

    fake.setLinkState(actions::LinkState::Lost);
    QCOMPARE(page->next("link")->value(u"state").toString(), QStringLiteral("lost"));

    actions::ProgressView busy;
    busy.busy = true;
    busy.id = 4;
    busy.action = QStringLiteral("execute 1,1:3,3 RGB 2");
    busy.origin = QStringLiteral("window");
    busy.msLeft = 1500;
    busy.msTotal = 4000;
    fake.setProgress(busy);
    const auto progress = page->next("progress");
    QVERIFY(progress);
    QCOMPARE(progress->value(u"action").toString(), busy.action);
    QCOMPARE(progress->value(u"msLeft").toInt(), 1500);

    fake.appendJournal({QDateTime(QDate(2026, 12, 13), QTime(3, 0, 2)), "schedule", "power on", "done"});
    const auto journal = page->next("journal");
    QVERIFY(journal);
    const QJsonObject entry = journal->value(u"append").toArray().first().toObject();
    // The journal's time is sent as "yyyy-MM-dd HH:mm:ss".
    QCOMPARE(entry.value(u"time").toString(), QStringLiteral("2026-12-13 03:00:02"));
    QCOMPARE(entry.value(u"origin").toString(), QStringLiteral("schedule"));

    fake.chooseScene(5);
    QCOMPARE(page->next("sceneChosen")->value(u"n").toInt(), 5);
    QStringList names = fake.sceneNames();
    // Index 4 is scene 5's name.
    names[4] = QStringLiteral("大屏全景");
    fake.setSceneNames(names);
    QCOMPARE(page->next("scenes")->value(u"names").toArray()[4].toString(), QStringLiteral("大屏全景"));
    fake.setLanguage(1);
    QCOMPARE(page->next("language")->value(u"language").toInt(), 1);
    actions::SourceView source = fake.source();
    source.signalType = QStringLiteral("RGB");
    source.linkage = true;
    fake.setSource(source);
    const auto pushed = page->next("source");
    QVERIFY(pushed);
    QCOMPARE(pushed->value(u"signalType").toString(), QStringLiteral("RGB"));
    QVERIFY(pushed->value(u"linkage").toBool());

    // A page that comes later starts from all of it.
    const auto state = p.page()->state;
    QVERIFY(state);
    QCOMPARE(state->value(u"link").toString(), QStringLiteral("lost"));
    QCOMPARE(state->value(u"scene").toInt(), 5);
    QCOMPARE(state->value(u"language").toInt(), 1);
    QCOMPARE(state->value(u"scenes").toArray().size(), 16);
    QCOMPARE(state->value(u"journal").toArray().size(), 1);
    QCOMPARE(state->value(u"wall").toObject().value(u"units").toArray()[5].toObject().value(u"text").toString(),
             QStringLiteral("RGB 1"));
}

void TestWebPanel::manyChangesInOneTurnAreOneUpdate()
{
    Panel p;
    auto page = p.page();
    // The size change and all 225 text changes happen in one turn with no event loop between them.
    p.actions.setWall(15, 15);
    for (int c = 1; c <= 15; ++c) {
        for (int r = 1; r <= 15; ++r)
            p.actions.setUnitText(c, r, QStringLiteral("DVI %1").arg(c));
    }
    const auto wall = page->next("wall");
    QVERIFY(wall);
    // They arrive as a single "wall" message with all 225 units, the last of them column 15's "DVI
    // 15".
    QCOMPARE(wall->value(u"units").toArray().size(), 225);
    QCOMPARE(wall->value(u"units").toArray().last().toObject().value(u"text").toString(), QStringLiteral("DVI 15"));
    // No second wall message follows within 200 ms, and nothing else is waiting.
    QVERIFY(!page->next("wall", 200));
    QVERIFY(page->received.isEmpty());  // nor the same units again
}

void TestWebPanel::wallChangesGoAsTheUnitsThatChanged_data()
{
    QTest::addColumn<WallChange>("change");
    QTest::addColumn<QStringList>("messages");  // what the page gets for it
    QTest::addColumn<int>("units");             // in the units or wall message
    QTest::newRow("one unit") << WallChange::OneUnit << QStringList{"units"} << 1;
    // A power change alone still sends its unit.
    QTest::newRow("one unit's power, not its text") << WallChange::OneUnitsPower << QStringList{"units"} << 1;
    QTest::newRow("every unit, in one message") << WallChange::EveryUnit << QStringList{"units"} << 225;
    // Setting the same text again sends nothing.
    QTest::newRow("the same text again") << WallChange::SameTextAgain << QStringList{} << 0;
    // A new size sends a whole wall of 4 × 4 = 16 units; a new name sends the whole wall of 225.
    QTest::newRow("another size") << WallChange::Size << QStringList{"wall"} << 16;
    QTest::newRow("another name") << WallChange::Name << QStringList{"wall"} << 225;
}

void TestWebPanel::wallChangesGoAsTheUnitsThatChanged()
{
    QFETCH(WallChange, change);
    QFETCH(QStringList, messages);
    QFETCH(int, units);
    Panel p;
    auto& fake = p.actions;
    // The wall is 15 × 15 with every unit at "RGB 1" before the page opens, so the page's state is
    // the starting point.
    fake.setWall(15, 15);
    for (const actions::UnitView& u : fake.wall().units)
        fake.setUnitText(u.column, u.row, QStringLiteral("RGB 1"));
    auto page = p.page();

    switch (change) {
    case WallChange::OneUnit:
        fake.setUnitText(4, 9, QStringLiteral("DVI 2"));
        break;
    case WallChange::OneUnitsPower: {
        actions::UnitView off = fake.wall().units[0];
        off.poweredOff = true;
        fake.setUnit(off);
        break;
    }
    case WallChange::EveryUnit:
        for (const actions::UnitView& u : fake.wall().units)
            fake.setUnitText(u.column, u.row, QStringLiteral("DVI 2"));
        break;
    case WallChange::SameTextAgain:
        fake.setUnitText(4, 9, QStringLiteral("RGB 1"));
        break;
    case WallChange::Size:
        fake.setWall(4, 4);
        break;
    case WallChange::Name:
        fake.setWallName(QStringLiteral("Hall B"));
        break;
    }
    // Sent in the same turn: whatever the wall gives comes before it.
    fake.setLinkState(actions::LinkState::Lost);
    const auto came = messagesBefore(*page, QStringLiteral("link"));
    QVERIFY(came);
    const QList<QJsonObject>& before = *came;
    QStringList types;
    for (const QJsonObject& m : before)
        types << m.value(u"type").toString();
    QCOMPARE(types, messages);
    // Only the first message's unit count is checked.
    if (!before.isEmpty())
        QCOMPARE(before.front().value(u"units").toArray().size(), units);
    // Whatever came, the page now holds the wall as it is.
    QJsonObject held = page->state->value(u"wall").toObject();
    for (const QJsonObject& m : before)
        applyWallMessage(held, m);
    QCOMPARE(held, wallJson(fake.wall()));
}

// Unit entries are taken from the wall the pages hold, and a page that
// connects holds the wall as it is then, whatever the others were last sent.
void TestWebPanel::pageThatCameAfterAChangeSeesItUndone()
{
    Panel p;
    auto& fake = p.actions;
    auto first = p.page();
    fake.setUnitText(1, 1, QStringLiteral("RGB 1"));
    QVERIFY(first->next("units"));
    // Waits until the first page is gone, so the next change happens with no page connected.
    first->socket.close();
    QTRY_COMPARE(p.panel->liveConnections(), 0);

    // Changed while no page is there; undone once one is.
    fake.setUnitText(1, 1, QStringLiteral("DVI 2"));
    auto second = p.page();
    // The new page's state already holds "DVI 2", the value no page was ever sent.
    QCOMPARE(unitIn(second->state->value(u"wall").toObject(), 1, 1), QStringLiteral("DVI 2"));
    fake.setUnitText(1, 1, QStringLiteral("RGB 1"));
    const auto undone = second->next("units");
    QVERIFY(undone);
    QJsonObject held = second->state->value(u"wall").toObject();
    // The units message undoes it against the second page's own state.
    applyWallMessage(held, *undone);
    QCOMPARE(unitIn(held, 1, 1), QStringLiteral("RGB 1"));
}

void TestWebPanel::withoutATokenOnlyThisMachinesNamesAreAnswered()
{
    // An empty token: login takes an empty token, so only the Host header keeps other sites' pages
    // out.
    Panel p({}, {});
    // A page elsewhere that points its own name at this machine finds nothing.
    const HttpResponse rebound = p.http.request("POST", "/api/login",
                                                {"Host: evil.example:" + QByteArray::number(p.http.port),
                                                 "Content-Type: application/json"},
                                                json({{"token", ""}}), false);
    // A Host naming another site is 421, and so is a request with no Host at all.
    QCOMPARE(rebound.status, 421);
    QCOMPARE(p.http.request("GET", "/", {"Host: evil.example"}, {}, false).status, 421);
    QCOMPARE(p.http.request("GET", "/", {}, {}, false).status, 421);  // no Host at all

    const HttpResponse session = p.http.request("GET", "/api/session");
    QCOMPARE(session.status, 401);
    // The session lookup says no token is required.
    QCOMPARE(session.json().value(u"tokenRequired").toBool(), false);
    // The loopback names, each with the panel's port, are answered: an empty-token login is 200
    // from each.
    for (const QByteArray& host : {QByteArray("127.0.0.1"), QByteArray("localhost"), QByteArray("[::1]")}) {
        const HttpResponse r = p.http.request("POST", "/api/login",
                                              {"Host: " + host + ':' + QByteArray::number(p.http.port),
                                               "Content-Type: application/json"},
                                              json({{"token", ""}}), false);
        QCOMPARE(r.status, 200);
    }
}

void TestWebPanel::httpsMarksTheCookieSecure()
{
    WebRefusal why;
    // A certificate and key from the test data; on failure, why gives the reason.
    const auto tls = loadTls(QStringLiteral(QV_TEST_DATA "/web/panel-cert.pem"),
                             QStringLiteral(QV_TEST_DATA "/web/panel-key.pem"), &why);
    QVERIFY2(tls, qPrintable(why.english));
    Panel p({}, kToken, tls);
    QCOMPARE(p.panel->url().scheme(), QStringLiteral("https"));
    const HttpResponse r = p.login();
    QCOMPARE(r.status, 200);
    // Over HTTPS the cookie ends with Secure.
    QVERIFY(r.header("Set-Cookie").endsWith("; Secure"));
    // The page's origin is the https one.
    SocketClient page(QStringLiteral("https://127.0.0.1:%1").arg(p.http.port));
    page.socket.setSslConfiguration([] {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        // Peer checks are turned off, so the test certificate is taken without a chain.
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        return c;
    }());
    QNetworkRequest request(QUrl(QStringLiteral("wss://127.0.0.1:%1/ws").arg(p.http.port)));
    request.setRawHeader("Cookie", "qv_session=" + r.sessionCookie());
    page.socket.open(request);
    // The socket opens on the https origin with the session cookie, and the page's state arrives.
    QVERIFY(page.next("state"));
    // Plain HTTP on the HTTPS port gets nowhere.
    HttpClient plain = p.http;
    plain.tls = false;
    plain.timeoutMs = 1000;
    // Plain HTTP on the HTTPS port gets no HTTP answer at all: status 0.
    QCOMPARE(plain.request("GET", "/").status, 0);
}

void TestWebPanel::pageIsServedFromTheProgram()
{
    Panel p;
    qsizetype total = 0;
    // Every page file is served with nosniff and a Content-Security-Policy starting from
    // default-src 'none'.
    for (const char* path : {"/", "/panel.css", "/panelwords.js", "/panel.js", "/panelwall.js"}) {
        const HttpResponse r = p.http.request("GET", path);
        QCOMPARE(r.status, 200);
        QVERIFY(!r.body.isEmpty());
        QCOMPARE(r.header("X-Content-Type-Options"), QByteArray("nosniff"));
        QVERIFY(r.header("Content-Security-Policy").contains("default-src 'none'"));
        total += r.body.size();
    }
    // All five files together stay under 150 KiB.
    QVERIFY2(total < 150 * 1024, qPrintable(QString::number(total)));
    const HttpResponse page = p.http.request("GET", "/");
    QVERIFY(page.header("Content-Type").startsWith("text/html"));
    // Nothing from elsewhere: control rooms are often offline.
    for (const char* path : {"/", "/panel.css", "/panelwords.js", "/panel.js", "/panelwall.js"}) {
        const HttpResponse r = p.http.request("GET", path);
        QCOMPARE(r.status, 200);
        // No file names an absolute http or https address or a CDN.
        QVERIFY2(!r.body.contains("http://") && !r.body.contains("https://") && !r.body.contains("//cdn"), path);
    }
    // The icon's only address is its XML namespace: it links to nothing.
    const HttpResponse icon = p.http.request("GET", "/favicon.svg");
    QCOMPARE(icon.status, 200);
    QCOMPARE(icon.header("Content-Type"), QByteArray("image/svg+xml"));
    // The icon is SVG with no href, and the page points at it by a relative address.
    QVERIFY(icon.body.startsWith("<svg") && !icon.body.contains("href"));
    QVERIFY(page.body.contains("href=\"favicon.svg\""));
}

void TestWebPanel::pageFilesGoGzippedToBrowsersThatTakeIt_data()
{
    QTest::addColumn<QByteArray>("acceptEncoding");
    QTest::addColumn<bool>("gzipped");
    QTest::newRow("a browser's usual") << QByteArray("gzip, deflate, br, zstd") << true;
    QTest::newRow("gzip alone") << QByteArray("gzip") << true;
    // Encodings are matched without regard to case or surrounding spaces, and "x-gzip" counts as
    // gzip.
    QTest::newRow("case and spaces") << QByteArray(" GZip ;q=0.8 ") << true;
    QTest::newRow("old name") << QByteArray("x-gzip") << true;
    // "*" takes gzip unless gzip itself is refused with q=0; any spelling of zero counts, such as
    // q=0.000.
    QTest::newRow("anything") << QByteArray("*") << true;
    // A null array sends no Accept-Encoding header at all.
    QTest::newRow("none asked") << QByteArray() << false;
    QTest::newRow("identity only") << QByteArray("identity") << false;
    QTest::newRow("others only") << QByteArray("br, deflate") << false;
    QTest::newRow("gzip refused") << QByteArray("gzip;q=0") << false;
    QTest::newRow("gzip refused, anything else taken") << QByteArray("*, gzip;q=0.000") << false;
    QTest::newRow("anything refused") << QByteArray("*;q=0") << false;
}

void TestWebPanel::pageFilesGoGzippedToBrowsersThatTakeIt()
{
    QFETCH(QByteArray, acceptEncoding);
    QFETCH(bool, gzipped);
    Panel p;
    for (const char* path : {"/", "/panel.css", "/panelwords.js", "/panel.js", "/panelwall.js"}) {
        // The plain copy is fetched with no Accept-Encoding, as the reference body and content
        // type.
        const HttpResponse plain = p.http.request("GET", path);
        QList<QByteArray> headers;
        if (!acceptEncoding.isNull())
            headers << "Accept-Encoding: " + acceptEncoding;
        const HttpResponse r = p.http.request("GET", path, headers);
        QCOMPARE(r.status, 200);
        // Vary is present whether or not the body was compressed.
        QCOMPARE(r.header("Vary"), QByteArray("Accept-Encoding"));
        QCOMPARE(r.header("Content-Type"), plain.header("Content-Type"));
        // Content-Length gives the size of the body as sent, compressed or not.
        QCOMPARE(r.header("Content-Length").toLongLong(), r.body.size());
        if (gzipped) {
            QCOMPARE(r.header("Content-Encoding"), QByteArray("gzip"));
            QCOMPARE(gunzip(r.body), plain.body);
            // Worth it: the script and the style sheet shrink to a third or less.
            QVERIFY2(r.body.size() * 2 < plain.body.size(), path);
        } else {
            QVERIFY(r.header("Content-Encoding").isEmpty());
            QCOMPARE(r.body, plain.body);
        }
    }
}

// QTEST_MAIN supplies main() and runs every private slot in order.
QTEST_MAIN(TestWebPanel)
#include "tst_webpanel.moc"
