// The one login throttle of both front ends: what counts as one peer, the
// remote control's growing delay, the web panel's lockout after so many
// wrong tokens, and what is kept when many peers guess at once.

#include "frontends/loginthrottle.h"

#include <QTest>

using namespace qv::frontends;
using namespace std::chrono_literals;

namespace {

using Clock = LoginThrottle::Clock;
// A fixed made-up instant, clear of the clock's zero, so every test runs on chosen times rather
// than the real clock.
const Clock::time_point t0 = Clock::time_point{} + 1h;

// The remote control's and the web panel's parameters, as they start.
ThrottlePolicy policyNamed(const QString& name)
{
    // For "remote", the first wait is 250 ms and doubles with each wrong token up to 5 s. For any
    // other name, five wrong tokens within a minute lock the peer out for a minute, as the rows
    // below trace.
    return name == u"remote" ? ThrottlePolicy::growingDelay(250ms, 5s) : ThrottlePolicy::lockout(5, 1min, 1min);
}

QHostAddress address(const QString& text)
{
    return QHostAddress(text);
}

}  // namespace

// Drives LoginThrottle with explicit time points, checking peer keys, the waits of both policies,
// forgetting, and the bound on the number of peers kept.
class TestLoginThrottle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void peerKeys_data();
    void peerKeys();
    void guessingSlowsDown();
    void quietPeersAreForgotten();
    void lockoutAfterSoManyWithinTheWindow_data();
    void lockoutAfterSoManyWithinTheWindow();
    void aPeerIsItsAddressOrItsNetwork_data();
    void aPeerIsItsAddressOrItsNetwork();
    void aGoodTokenClearsTheCount_data();
    void aGoodTokenClearsTheCount();
    void whatIsKeptStaysBounded_data();
    void whatIsKeptStaysBounded();
};

void TestLoginThrottle::peerKeys_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // An IPv4-mapped IPv6 address must fold onto its IPv4 key, so one host counts once whichever
    // family it uses.
    QTest::newRow("IPv4 and the same IPv4-mapped") << "192.168.1.20" << "::ffff:192.168.1.20" << true;
    QTest::newRow("two IPv4 hosts") << "192.168.1.20" << "192.168.1.21" << false;
    // IPv6 peers are keyed by their /64, so every address within one prefix is the same peer.
    QTest::newRow("one IPv6 /64") << "2001:db8:1:2::1" << "2001:db8:1:2:ffff:1:2:3" << true;
    QTest::newRow("neighbouring /64s") << "2001:db8:1:2::1" << "2001:db8:1:3::1" << false;
    QTest::newRow("IPv4 and an IPv6 of the same bits") << "10.0.0.7" << "::a00:7" << false;
}

void TestLoginThrottle::peerKeys()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(peerKey(address(a)) == peerKey(address(b)), same);
}

void TestLoginThrottle::guessingSlowsDown()
{
    LoginThrottle t(policyNamed("remote"));
    const QHostAddress peer(QStringLiteral("10.0.0.7"));
    QCOMPARE(t.waitFor(peer, t0), 0ms);
    // Each wrong token, compared as soon as allowed, makes the next wait twice as long, up to the cap.
    auto now = t0;
    // Trace: 250 doubles to 500, 1000, 2000 and 4000; the next doubling, 8000, is cut to the 5 s
    // cap, which then repeats.
    const std::chrono::milliseconds waits[] = {250ms, 500ms, 1000ms, 2000ms, 4000ms, 5000ms, 5000ms};
    for (const auto wait : waits) {
        t.failed(peer, now);
        QCOMPARE(t.waitFor(peer, now), wait);
        // The wait runs from the time of the failure: asking one millisecond short of its end
        // leaves exactly 1 ms.
        QCOMPARE(t.waitFor(peer, now + wait - 1ms), 1ms);
        now += wait;
        QCOMPARE(t.waitFor(peer, now), 0ms);
    }
    // The count keeps rising after the wait has reached its cap.
    QCOMPARE(t.failures(peer), 7);
    t.succeeded(peer);
    QCOMPARE(t.failures(peer), 0);
    t.failed(peer, now);
    // After a success the count starts over, so the next failure waits only the first 250 ms
    // again.
    QCOMPARE(t.waitFor(peer, now), 250ms);
}

void TestLoginThrottle::quietPeersAreForgotten()
{
    LoginThrottle t(policyNamed("remote"));
    const QHostAddress peer(QStringLiteral("10.0.0.7"));
    for (int k = 0; k < 3; ++k)
        t.failed(peer, t0);
    // Another peer's guess long after cleans up.
    const auto later = t0 + 10min + 5s;
    // Over ten minutes later, a failed() from another peer is the only call made, and after it the
    // first peer's three failures are gone.
    t.failed(QHostAddress(QStringLiteral("10.0.0.8")), later);
    QCOMPARE(t.failures(peer), 0);
}

void TestLoginThrottle::lockoutAfterSoManyWithinTheWindow_data()
{
    QTest::addColumn<QList<int>>("failuresAtSeconds");
    QTest::addColumn<int>("askedAtSeconds");
    QTest::addColumn<int>("waitSeconds");
    QTest::newRow("five at once") << QList<int>{0, 0, 0, 0, 0} << 0 << 60;
    QTest::newRow("four are not enough") << QList<int>{0, 0, 0, 0} << 0 << 0;
    // The fifth failure falls at 59 s, within a minute of the first, so the lockout starts at 59 s
    // and asking then gives the whole 60 s.
    QTest::newRow("five within the minute") << QList<int>{0, 10, 20, 30, 59} << 59 << 60;
    // By the fifth failure at 60 s the first has left the window, so only four count and there is
    // no wait.
    QTest::newRow("the first a minute before the fifth") << QList<int>{0, 10, 20, 30, 60} << 60 << 0;
    QTest::newRow("the lockout is over") << QList<int>{0, 0, 0, 0, 0} << 60 << 0;
    // Locked out at 0 s for a minute and asked at 45 s, so 15 s remain.
    QTest::newRow("partly over") << QList<int>{0, 0, 0, 0, 0} << 45 << 15;
    // The five failures before the lockout no longer count once it ends, and four new ones at 60 s
    // fall short.
    QTest::newRow("four after a lockout are not enough") << QList<int>{0, 0, 0, 0, 0, 60, 60, 60, 60} << 60 << 0;
    QTest::newRow("five after a lockout: again") << QList<int>{0, 0, 0, 0, 0, 60, 60, 60, 60, 60} << 60 << 60;
}

void TestLoginThrottle::lockoutAfterSoManyWithinTheWindow()
{
    QFETCH(QList<int>, failuresAtSeconds);
    QFETCH(int, askedAtSeconds);
    QFETCH(int, waitSeconds);
    LoginThrottle t(policyNamed("web"));
    const QHostAddress peer(QStringLiteral("10.0.0.7"));
    for (int at : failuresAtSeconds)
        t.failed(peer, t0 + std::chrono::seconds(at));
    QCOMPARE(t.waitFor(peer, t0 + std::chrono::seconds(askedAtSeconds)), std::chrono::milliseconds(waitSeconds * 1000));
}

void TestLoginThrottle::aPeerIsItsAddressOrItsNetwork_data()
{
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("guesser");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("otherWaits");
    for (const char* policy : {"remote", "web"}) {
        // Names each row "policy: what" and fills the policy column; the caller appends the other
        // three columns.
        const auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s: %s", policy, what) << QString::fromLatin1(policy); };
        row("another IPv4 host") << "10.0.0.7" << "10.0.0.8" << false;
        row("the same host IPv4-mapped") << "10.0.0.7" << "::ffff:10.0.0.7" << true;
        row("the IPv4-mapped host as IPv4") << "::ffff:10.0.0.7" << "10.0.0.7" << true;
        row("another address of the /64") << "2001:db8:1:2::1" << "2001:db8:1:2:abcd::9" << true;
        row("another /64") << "2001:db8:1:2::1" << "2001:db8:1:3::1" << false;
    }
}

void TestLoginThrottle::aPeerIsItsAddressOrItsNetwork()
{
    QFETCH(QString, policy);
    QFETCH(QString, guesser);
    QFETCH(QString, other);
    QFETCH(bool, otherWaits);
    LoginThrottle t(policyNamed(policy));
    // For either policy, failuresPerWait failures at one instant are exactly enough to bring its
    // first wait.
    for (int k = 0; k < t.policy().failuresPerWait; ++k)
        t.failed(address(guesser), t0);
    QCOMPARE(t.waitFor(address(guesser), t0), t.policy().firstWait);
    // other waits only when its key equals the guesser's, and then it gets the same first wait.
    QCOMPARE(t.waitFor(address(other), t0), otherWaits ? t.policy().firstWait : 0ms);
}

void TestLoginThrottle::aGoodTokenClearsTheCount_data()
{
    QTest::addColumn<QString>("policy");
    QTest::newRow("remote") << "remote";
    QTest::newRow("web") << "web";
}

void TestLoginThrottle::aGoodTokenClearsTheCount()
{
    QFETCH(QString, policy);
    LoginThrottle t(policyNamed(policy));
    const QHostAddress peer(QStringLiteral("2001:db8::7"));
    const int perWait = t.policy().failuresPerWait;
    for (int k = 0; k < perWait - 1; ++k)
        t.failed(peer, t0);
    // The success must clear the earlier failures: after it, perWait - 1 new failures still leave
    // no wait, and one more brings the first wait.
    t.succeeded(peer);
    QCOMPARE(t.failures(peer), 0);
    // Not one short of a wait any more: the full count again.
    for (int k = 0; k < perWait - 1; ++k)
        t.failed(peer, t0);
    QCOMPARE(t.waitFor(peer, t0), 0ms);
    t.failed(peer, t0);
    QCOMPARE(t.waitFor(peer, t0), t.policy().firstWait);
}

void TestLoginThrottle::whatIsKeptStaysBounded_data()
{
    QTest::addColumn<QString>("policy");
    // Both make room for a newcomer by forgetting the peer whose wait ends
    // first; neither turns away a stranger that never guessed.
    QTest::newRow("remote") << "remote";
    QTest::newRow("web") << "web";
}

void TestLoginThrottle::whatIsKeptStaysBounded()
{
    QFETCH(QString, policy);
    LoginThrottle t(policyNamed(policy));
    // Distinct IPv4 addresses, one per k, counting up from one fixed base.
    const auto peer = [](quint32 k) { return QHostAddress(0x0B000000 + k); };
    // One wrong token from each of more peers than are kept.
    for (quint32 k = 0; k < LoginThrottle::kMaxPeers; ++k)
        t.failed(peer(k), t0);
    // Index kMaxPeers is one past every peer that has already failed, so the table is over its
    // bound when this peer arrives.
    const QHostAddress newcomer = peer(LoginThrottle::kMaxPeers);
    t.failed(newcomer, t0);
    // The newcomer is recorded rather than turned away, so room must come from forgetting an
    // earlier peer.
    QCOMPARE(t.failures(newcomer), 1);
    int kept = 0;
    for (quint32 k = 0; k <= LoginThrottle::kMaxPeers; ++k)
        kept += t.failures(peer(k)) > 0 ? 1 : 0;
    QVERIFY(kept <= int(LoginThrottle::kMaxPeers));
    // A stranger with no failures has no wait, even while the table is full.
    QCOMPARE(t.waitFor(QHostAddress(QStringLiteral("192.0.2.1")), t0), 0ms);
    // A peer that guessed more than the crowd keeps its wait however many others guess.
    LoginThrottle full(policyNamed(policy));
    const QHostAddress persistent(QStringLiteral("198.51.100.9"));
    // Twice the failures per wait give this peer a wait that ends later than that of any crowd
    // peer, each of which fails only once.
    for (int k = 0; k < 2 * full.policy().failuresPerWait; ++k)
        full.failed(persistent, t0);
    const auto wait = full.waitFor(persistent, t0);
    QVERIFY(wait > 0ms);
    for (quint32 k = 0; k < 2 * LoginThrottle::kMaxPeers; ++k)
        full.failed(peer(k), t0);
    // 2 * kMaxPeers other peers each failing once must not evict this peer: its wait stays
    // unchanged.
    QCOMPARE(full.waitFor(persistent, t0), wait);
    // Long after, the guessers are forgotten and a stranger is let in again.
    const auto later = t0 + 11min;
    // Eleven minutes on, one more failure is the only call made before the stranger is asked about
    // again.
    t.failed(peer(0), later);
    QCOMPARE(t.waitFor(QHostAddress(QStringLiteral("192.0.2.1")), later), 0ms);
}

QTEST_GUILESS_MAIN(TestLoginThrottle)
#include "tst_loginthrottle.moc"
