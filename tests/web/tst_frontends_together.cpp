// The remote control and the web panel over one account of their clients'
// actions, with the fake action layer and real loopback sockets: one cap for
// both front ends, and each client's leaving drops only its own actions.

#include "fakefrontendactions.h"
#include "lineclient.h"
#include "webclient.h"
#include "webpanel.h"

#include "control/controlbridge.h"
#include "control/controlcommand.h"

#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

// The panel's login token; session() hands the same value to the HTTP client to log in with.
const QByteArray kToken = "correct-horse-battery-staple";

// Both front ends share one ClientActions over the fake action layer, so the cap and each client's
// bookkeeping are counted once for remote and web clients alike. Members are initialised in
// declaration order, so actions and clients must stay above remote and panel, which are given them
// at construction.
struct FrontEnds {
    FakeFrontEndActions actions;
    frontends::ClientActions clients{actions};
    control::ControlBridge remote{control::ListenAddress{QHostAddress(QHostAddress::LocalHost), 0}, {}, clients};
    // An immediately called lambda builds the settings, so the member can be initialised inline
    // with the loopback host and kToken.
    web::WebPanel panel{clients, [] {
                            web::WebSettings s;
                            s.address.host = QHostAddress(QHostAddress::LocalHost);
                            s.token = kToken;
                            return s;
                        }()};
    HttpClient http;

    FrontEnds()
    {
        QString error;
        // The || stops at the first failure, so a bridge that fails leaves the panel unstarted and
        // error holds the bridge's reason; either failure aborts the whole test run.
        if (!remote.start(&error) || !panel.listen(&error))
            qFatal("cannot listen: %s", qPrintable(error));
        // The panel's port is known only once it listens, so the HTTP client is pointed at it
        // here.
        http.port = panel.port();
    }
    // A session's cookie and CSRF value.
    std::pair<QByteArray, QByteArray> session() const
    {
        return http.session(kToken);
    }
    std::unique_ptr<SocketClient> page(const QByteArray& cookie) const
    {
        auto c = std::make_unique<SocketClient>(QStringLiteral("http://127.0.0.1:%1").arg(http.port));
        if (!c->open(http.port, cookie))
            qFatal("the page's WebSocket did not open");
        return c;
    }
    std::unique_ptr<LineClient> remoteClient() const
    {
        auto c = std::make_unique<LineClient>();
        if (!c->connectTo(remote.port()))
            qFatal("the remote client did not connect");
        return c;
    }
    // The fake layer's recorded calls that are cancellations, in the order they came, as "cancel
    // <id>".
    QStringList cancels() const { return actions.calls.filter(QStringLiteral("cancel ")); }
};

// The request every tablet sends in these tests.
const QJsonObject kPowerOn{{"type", "power"}, {"on", true}};

}  // namespace

class TestFrontEndsTogether : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remoteClientsLeaveNoRoomForTablets();
    void tabletsLeaveNoRoomForRemoteClients();
    void eachLeavingClientTakesOnlyItsOwn();
};

// Four remote clients, each filled to its own cap, take up the shared cap, so a tablet is refused
// both over its WebSocket and over HTTP, where the refusal is a 409.
void TestFrontEndsTogether::remoteClientsLeaveNoRoomForTablets()
{
    FrontEnds f;
    std::vector<std::unique_ptr<LineClient>> remotes;
    for (int c = 0; c < 4; ++c) {
        remotes.push_back(f.remoteClient());
        for (int k = 0; k < control::kMaxActionsPerClient; ++k) {
            remotes.back()->sendLine("power on");
            QVERIFY(remotes.back()->line().startsWith("ok "));
        }
    }
    const auto s = f.session();
    auto page = f.page(s.first);
    page->send(kPowerOn);
    const auto refused = page->next("refused");
    QVERIFY(refused);
    QCOMPARE(refused->value(u"error").toString(), control::errors::kTooManyRemoteActions);
    const HttpResponse overHttp =
        f.http.request("POST", "/api/action",
                       {"Content-Type: application/json", "Cookie: qv_session=" + s.first, "X-Quorvane-CSRF: " + s.second},
                       QJsonDocument(kPowerOn).toJson());
    QCOMPARE(overHttp.status, 409);
    // One remote action ends: a tablet may take its place.
    f.actions.end(1, PlanOutcome::Played);
    // Ids are given in order, so action 1 belongs to the first remote client, and it alone hears
    // that it is done.
    QCOMPARE(remotes.front()->line(), QByteArray("done 1"));
    page->send(kPowerOn);
    QVERIFY(page->next("queued"));
}

void TestFrontEndsTogether::tabletsLeaveNoRoomForRemoteClients()
{
    FrontEnds f;
    std::vector<std::unique_ptr<SocketClient>> pages;
    // The same fill as above, but from four pages, so the remote client is the one turned away.
    for (int c = 0; c < 4; ++c) {
        pages.push_back(f.page(f.session().first));
        for (int k = 0; k < control::kMaxActionsPerClient; ++k) {
            pages.back()->send(kPowerOn);
            QVERIFY(pages.back()->next("queued"));
        }
    }
    auto remote = f.remoteClient();
    remote->sendLine("power on");
    // The refusal states the shared total across all clients.
    QCOMPARE(remote->line(), QByteArray("error too many actions waiting (at most 64 from all clients)"));
    // Action 64 is the last one the fourth page queued; ending it frees one place, and the
    // remote's next action takes the following id, 65.
    f.actions.end(64, PlanOutcome::Dropped, QStringLiteral("stopped"));
    QVERIFY(pages.back()->next("ended"));
    remote->sendLine("power on");
    QCOMPARE(remote->line(), QByteArray("ok 65"));
}

// Remote and page send in turn, so the remote holds the odd ids and the page the even ones.
void TestFrontEndsTogether::eachLeavingClientTakesOnlyItsOwn()
{
    FrontEnds f;
    auto remote = f.remoteClient();
    const auto s = f.session();
    auto page = f.page(s.first);
    for (int k = 0; k < 2; ++k) {
        remote->sendLine("power on");  // 1, 3
        QVERIFY(remote->line().startsWith("ok "));
        page->send(kPowerOn);  // 2, 4
        QVERIFY(page->next("queued"));
    }
    // Destroying the client closes its socket; its cancels arrive later from the event loop, hence
    // QTRY_COMPARE.
    remote.reset();
    QTRY_COMPARE(f.cancels(), (QStringList{"cancel 1", "cancel 3"}));
    // The page's two actions are still counted as waiting.
    QCOMPARE(f.clients.waiting(), 2);
    const HttpResponse out = f.http.request(
        "POST", "/api/logout", {"Content-Type: application/json", "Cookie: qv_session=" + s.first, "X-Quorvane-CSRF: " + s.second});
    // The plain QCOMPARE right after shows that the page's actions 2 and 4 are already cancelled
    // when the logout's reply has come.
    QCOMPARE(out.status, 200);
    QCOMPARE(f.cancels(), (QStringList{"cancel 1", "cancel 3", "cancel 2", "cancel 4"}));
    QCOMPARE(f.clients.waiting(), 0);
}

QTEST_MAIN(TestFrontEndsTogether)
#include "tst_frontends_together.moc"
