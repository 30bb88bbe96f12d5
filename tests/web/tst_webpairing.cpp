// Tablets paired by a code and the link from the page, over real loopback
// sockets with the fake actions: the code logs a device in once, with a
// cookie that lasts; wrong codes count with wrong tokens; the device's
// session survives a restart of the panel from its file and ends at once
// when revoked; the page opens and closes the link and hears its countdown.

#include "fakefrontendactions.h"
#include "fakelinkcommands.h"
#include "pairing.h"
#include "webclient.h"
#include "webpanel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace qv::test;
using namespace qv::web;
using namespace std::chrono_literals;

namespace {

const QByteArray kToken = "correct-horse-battery-staple";

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

struct Panel {
    FakeFrontEndActions actions;
    FakeLinkCommands link{actions};
    frontends::ClientActions clients{actions};
    std::unique_ptr<WebPanel> panel;
    HttpClient http;
    PairingClock::time_point now = PairingClock::now();

    explicit Panel(const QString& devicesFile = {}, quint16 port = 0, WebLimits limits = {})
    {
        start(devicesFile, port, limits);
    }
    // The panel as a program's start makes it; the one before goes first.
    void start(const QString& devicesFile, quint16 port = 0, WebLimits limits = {})
    {
        panel.reset();
        WebSettings s;
        s.address.host = QHostAddress(QHostAddress::LocalHost);
        s.address.port = port;
        s.token = kToken;
        s.devicesFile = devicesFile;
        panel = std::make_unique<WebPanel>(clients, s, limits);
        panel->setPairingClock([this] { return now; });
        QString error;
        if (!panel->listen(&error))
            qFatal("cannot listen: %s", qPrintable(error));
        http.port = panel->port();
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(http.port); }

    HttpResponse pair(const QString& code) const
    {
        return http.request("POST", "/api/pair", {"Content-Type: application/json"}, json({{"code", code}}));
    }
    HttpResponse login(const QByteArray& token = kToken) const
    {
        return http.request("POST", "/api/login", {"Content-Type: application/json"},
                            json({{"token", QString::fromUtf8(token)}}));
    }
    HttpResponse session(const QByteArray& cookie) const
    {
        return http.request("GET", "/api/session", {"Cookie: qv_session=" + cookie});
    }
    // A paired device's cookie.
    QByteArray pairedCookie()
    {
        const HttpResponse r = pair(panel->startPairing().code);
        if (r.status != 200)
            qFatal("pairing failed: %d %s", r.status, r.body.constData());
        return r.sessionCookie();
    }
    std::unique_ptr<SocketClient> page(const QByteArray& cookie)
    {
        auto c = std::make_unique<SocketClient>(origin());
        if (!c->open(http.port, cookie))
            qFatal("the page's WebSocket did not open");
        return c;
    }
};

}  // namespace

class TestWebPairing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theCodeInTheQrCodeLogsInOnce();
    void aCodeExpiresAfterTwoMinutes();
    void wrongCodesCountWithWrongTokens();
    void pairedSessionSurvivesARestartTokenSessionsDoNot();
    void revokingEndsTheSessionAtOnce();
    void renamedDeviceIsListedByItsName();
    void linkOpensAndClosesFromThePage_data();
    void linkOpensAndClosesFromThePage();
    void linkCountdownIsPushed();
};

void TestWebPairing::theCodeInTheQrCodeLogsInOnce()
{
    Panel p;
    const PairingOffer offer = p.panel->startPairing();
    // The address the QR code holds: the page, with the code where no request carries it.
    QCOMPARE(offer.url.fragment(), QStringLiteral("pair=") + offer.code);
    QCOMPARE(offer.url.adjusted(QUrl::RemoveFragment), p.panel->url());
    QCOMPARE(p.panel->pairingSecondsLeft(), 120);

    const HttpResponse r = p.pair(offer.code);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.json().value(u"device").toString(), QStringLiteral("Tablet 1"));
    // A cookie the tablet's browser keeps across its own restarts.
    QVERIFY2(r.header("Set-Cookie").contains("; Max-Age=34560000"), r.header("Set-Cookie").constData());
    QVERIFY(r.header("Set-Cookie").contains("HttpOnly; SameSite=Strict"));
    QCOMPARE(p.session(r.sessionCookie()).status, 200);
    QCOMPARE(p.panel->pairingSecondsLeft(), 0);

    const HttpResponse again = p.pair(offer.code);
    QCOMPARE(again.status, 401);
    QCOMPARE(again.json().value(u"error").toString(), QStringLiteral("wrong or expired pairing code"));
    QVERIFY(again.header("Set-Cookie").isEmpty());

    // Listed beside the token sessions, with where it came from.
    QVERIFY(p.login().status == 200);
    const QList<SessionEntry> listed = p.panel->sessionList();
    QCOMPARE(listed.size(), 2);
    const auto paired = std::find_if(listed.begin(), listed.end(), [](const SessionEntry& e) { return e.paired; });
    QVERIFY(paired != listed.end());
    QCOMPARE(paired->name, QStringLiteral("Tablet 1"));
    QCOMPARE(paired->address, QStringLiteral("127.0.0.1"));
    QVERIFY(paired->live);
    QVERIFY(qAbs(paired->lastUse.secsTo(QDateTime::currentDateTime())) < 60);
    // The token login stays as it was: no lasting cookie.
    QVERIFY(!p.login().header("Set-Cookie").contains("Max-Age"));
}

void TestWebPairing::aCodeExpiresAfterTwoMinutes()
{
    Panel p;
    const QString code = p.panel->startPairing().code;
    p.now += 119s;
    QCOMPARE(p.panel->pairingSecondsLeft(), 1);
    p.now += 1s;
    QCOMPARE(p.panel->pairingSecondsLeft(), 0);
    QCOMPARE(p.pair(code).status, 401);
    QVERIFY(p.panel->sessionList().isEmpty());
}

void TestWebPairing::wrongCodesCountWithWrongTokens()
{
    WebLimits limits;
    limits.lockout = 700ms;
    Panel p({}, 0, limits);
    const QString code = p.panel->startPairing().code;
    for (int k = 0; k < 3; ++k)
        QCOMPARE(p.login("wrong-token-" + QByteArray::number(k)).status, 401);
    for (const char* guess : {"AAAAAAAA", "BBBBBBBB"})
        QCOMPARE(p.pair(QString::fromLatin1(guess) == code ? QStringLiteral("CCCCCCCC") : QString::fromLatin1(guess)).status,
                 401);
    // Five wrong tries, whatever they were: even the right code waits now.
    const HttpResponse turnedAway = p.pair(code);
    QCOMPARE(turnedAway.status, 429);
    QVERIFY(!turnedAway.header("Retry-After").isEmpty());
    QCOMPARE(p.login().status, 429);
    QTest::qWait(800);
    // The code was not spent by the guesses.
    QCOMPARE(p.pair(code).status, 200);
}

void TestWebPairing::pairedSessionSurvivesARestartTokenSessionsDoNot()
{
    QTemporaryDir dir;
    const QString file = PairedDevices::pathBeside(dir.filePath(QStringLiteral("cfg.ini")));
    Panel p(file);
    const QByteArray paired = p.pairedCookie();
    const QByteArray token = p.login().sessionCookie();
    const QString firstRun = p.session(token).json().value(u"instance").toString();

    // The tablet comes back from another address: the list and the file follow it.
    HttpClient moved = p.http;
    moved.from = QHostAddress(QStringLiteral("127.0.0.2"));
    QCOMPARE(moved.request("GET", "/api/session", {"Cookie: qv_session=" + paired}).status, 200);
    QCOMPARE(p.panel->sessionList().size(), 2);
    for (const SessionEntry& e : p.panel->sessionList())
        QCOMPARE(e.address, e.paired ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.1"));

    p.start(file, p.http.port);  // the program again, on the same port
    QCOMPARE(p.panel->sessionList().front().address, QStringLiteral("127.0.0.2"));
    const HttpResponse device = p.session(paired);
    QCOMPARE(device.status, 200);
    QCOMPARE(device.json().value(u"device").toString(), QStringLiteral("Tablet 1"));
    auto page = p.page(paired);
    QVERIFY(page->state);
    // A token session is gone; the page can tell the restart by the run.
    const HttpResponse tokenSession = p.session(token);
    QCOMPARE(tokenSession.status, 401);
    QVERIFY(tokenSession.json().value(u"instance").toString() != firstRun);
    QVERIFY(!tokenSession.json().value(u"instance").toString().isEmpty());

    // The file knows the device by a hash: neither the cookie nor a code is in it.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    QVERIFY(!stored.contains(paired));
    QVERIFY(stored.contains(PairedDevices::hashOf(paired)));
    QCOMPARE(f.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
}

void TestWebPairing::revokingEndsTheSessionAtOnce()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("webdevices.json"));
    Panel p(file);
    const QByteArray paired = p.pairedCookie();
    auto page = p.page(paired);
    QSignalSpy changed(p.panel.get(), &WebPanel::sessionsChanged);
    const QList<SessionEntry> listed = p.panel->sessionList();
    QCOMPARE(listed.size(), 1);

    QVERIFY(p.panel->revoke(listed.front().key));
    QVERIFY(page->waitClosed());
    QCOMPARE(page->socket.closeReason(), QStringLiteral("session revoked"));
    QCOMPARE(p.session(paired).status, 401);
    QVERIFY(p.panel->sessionList().isEmpty());
    QVERIFY(!changed.isEmpty());
    QVERIFY(!p.panel->revoke(listed.front().key));
    // Nor does a restart bring it back.
    p.start(file, p.http.port);
    QCOMPARE(p.session(paired).status, 401);

    // A token session is revoked the same way.
    const QByteArray token = p.login().sessionCookie();
    QCOMPARE(p.panel->sessionList().size(), 1);
    QVERIFY(p.panel->revoke(p.panel->sessionList().front().key));
    QCOMPARE(p.session(token).status, 401);
}

void TestWebPairing::renamedDeviceIsListedByItsName()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("webdevices.json"));
    Panel p(file);
    const QByteArray paired = p.pairedCookie();
    const QString key = p.panel->sessionList().front().key;
    QVERIFY(p.panel->renameDevice(key, QStringLiteral("值班台")));
    QCOMPARE(p.panel->sessionList().front().name, QStringLiteral("值班台"));
    QCOMPARE(p.session(paired).json().value(u"device").toString(), QStringLiteral("值班台"));
    QVERIFY(!p.panel->renameDevice(key, QStringLiteral(" ")));
    // Token sessions have no name of their own to change.
    p.login();
    for (const SessionEntry& e : p.panel->sessionList()) {
        if (!e.paired)
            QVERIFY(!p.panel->renameDevice(e.key, QStringLiteral("x")));
    }
    // Listed from the file while it has no session held.
    p.start(file, p.http.port);
    const QList<SessionEntry> listed = p.panel->sessionList();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.front().name, QStringLiteral("值班台"));
    QVERIFY(!listed.front().live);
}

void TestWebPairing::linkOpensAndClosesFromThePage_data()
{
    QTest::addColumn<bool>("overHttp");
    QTest::addColumn<bool>("control");  // the panel was given the link's commands
    QTest::addColumn<QString>("refusal");
    QTest::newRow("socket") << false << true << "";
    QTest::newRow("http") << true << true << "";
    QTest::newRow("socket, refused") << false << true << "program closing";
    QTest::newRow("http, refused") << true << true << "program closing";
    QTest::newRow("socket, no control") << false << false << "the link is opened and closed in the main window";
    QTest::newRow("http, no control") << true << false << "the link is opened and closed in the main window";
}

void TestWebPairing::linkOpensAndClosesFromThePage()
{
    QFETCH(bool, overHttp);
    QFETCH(bool, control);
    QFETCH(QString, refusal);
    Panel p;
    p.link.refusal = control ? refusal : QString();
    if (control)
        p.panel->setLinkCommands(&p.link);
    const HttpResponse login = p.login();
    const QByteArray cookie = login.sessionCookie();
    const QByteArray csrf = login.json().value(u"csrf").toString().toLatin1();
    auto page = p.page(cookie);
    QCOMPARE(page->state->value(u"linkDetail").toObject().value(u"control").toBool(), control);

    const auto ask = [&](const char* op) -> QString {
        if (overHttp) {
            const HttpResponse r = p.http.request(
                "POST", "/api/action",
                {"Content-Type: application/json", "Cookie: qv_session=" + cookie, "X-Quorvane-CSRF: " + csrf},
                json({{"type", "link"}, {"op", op}}));
            return r.status == 200 ? QString() : r.json().value(u"error").toString();
        }
        page->send({{"type", "link"}, {"op", op}, {"ref", 7}});
        const auto answer = page->next("linkAnswer");
        if (!answer || answer->value(u"ref").toInt() != 7)
            return QStringLiteral("no answer");
        return answer->value(u"error").toString();
    };
    QCOMPARE(ask("close"), refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(p.actions.linkState(), actions::LinkState::Open);
        QCOMPARE(p.actions.calls, control ? QStringList{"link close web"} : QStringList{});
        return;
    }
    QCOMPARE(p.actions.calls, QStringList{"link close web"});
    QCOMPARE(page->next("link")->value(u"state").toString(), QStringLiteral("closed"));
    QCOMPARE(ask("open"), QString());
    QCOMPARE(p.actions.calls, (QStringList{"link close web", "link open web"}));
    QCOMPARE(page->next("link")->value(u"state").toString(), QStringLiteral("open"));
}

void TestWebPairing::linkCountdownIsPushed()
{
    Panel p;
    p.panel->setLinkCommands(&p.link);
    auto page = p.page(p.login().sessionCookie());
    p.link.waitToRetry(8);
    const auto first = page->next("link");
    QVERIFY(first);
    QCOMPARE(first->value(u"state").toString(), QStringLiteral("reconnecting"));
    QCOMPARE(first->value(u"retryIn").toInt(), 8);
    p.link.waitToRetry(7);
    QCOMPARE(page->next("link")->value(u"retryIn").toInt(), 7);
    // A page that comes now starts from the wait as it is.
    auto late = p.page(p.login().sessionCookie());
    QCOMPARE(late->state->value(u"linkDetail").toObject().value(u"retryIn").toInt(), 7);
    // A bad op is answered, not taken.
    page->send({{"type", "link"}, {"op", "toggle"}, {"ref", 3}});
    QCOMPARE(page->next("error")->value(u"error").toString(), QStringLiteral("link needs op: open or close"));
}

QTEST_MAIN(TestWebPairing)
#include "tst_webpairing.moc"
