// Who gets one of the remote control's places when they are taken, and how
// the wait between token guesses from one peer grows.

#include "control/admission.h"

#include <QTest>

using namespace qv::control;
using namespace std::chrono_literals;

namespace {

// "L" a client on this machine, "F" one from elsewhere; lower case: not yet authorised.
// Places are taken in this order, and the elsewhere ones come from 10.0.0.<n>, where n
// follows the letter ("f2"), 1 when none is given.
std::vector<PlaceHolder> holders(const QString& text)
{
    std::vector<PlaceHolder> out;
    ClientId id = 1;
    for (const QString& h : text.split(u' ', Qt::SkipEmptyParts)) {
        PlaceHolder p;
        p.id = id++;
        p.authorised = h[0].isUpper();
        p.peer = h[0].toUpper() == u'L' ? QHostAddress(QHostAddress::LocalHost)
                                       : QHostAddress(QStringLiteral("10.0.0.%1").arg(h.size() > 1 ? h.mid(1) : QStringLiteral("1")));
        out.push_back(p);
    }
    return out;
}

}  // namespace

class TestAdmission : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void places_data();
    void places();
    void peersAreHostsOrIPv6Networks();
    void guessingSlowsDown();
    void peersAreSlowedApart();
    void quietPeersAreForgotten();
};

void TestAdmission::places_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("newcomer");  // "L" or "F<n>"
    QTest::addColumn<int>("outcome");       // 0 no room, -1 a free place, else the id of the client it replaces
    QTest::newRow("room for anyone") << "F L f" << "F9" << -1;
    QTest::newRow("the last place is this machine's") << "F F F F F F F" << "F9" << 0;
    QTest::newRow("this machine takes it") << "F F F F F F F" << "L" << -1;
    QTest::newRow("all authorised: no room") << "F F F F F F F L" << "L" << 0;
    QTest::newRow("eight strangers: the first gives way") << "f f f f f f f l" << "F9" << 1;
    QTest::newRow("one from this machine waiting, the rest from elsewhere authorised")
        << "F F F F F F F l" << "F9" << 0;
    QTest::newRow("this machine replaces it") << "F F F F F F F l" << "L" << 8;
    QTest::newRow("the peer with most waiting clients gives way")
        << "f2 F f3 f3 F F f3 L" << "F9" << 3;
    QTest::newRow("one from elsewhere short of the kept place: a waiting local client gives way")
        << "F F F F F F l l" << "F9" << 7;
    QTest::newRow("the controller replaces the stranger that waited longest")
        << "F F F f4 f5 F F L" << "F9" << 4;
}

void TestAdmission::places()
{
    QFETCH(QString, taken);
    QFETCH(QString, newcomer);
    QFETCH(int, outcome);
    const QHostAddress peer = newcomer == u"L" ? QHostAddress(QHostAddress::LocalHost)
                                               : QHostAddress(QStringLiteral("10.0.0.%1").arg(newcomer.mid(1)));
    const Admission a = admit(holders(taken), peer, 8);
    QCOMPARE(a.admitted, outcome != 0);
    QCOMPARE(a.replaces.has_value(), outcome > 0);
    if (outcome > 0)
        QCOMPARE(*a.replaces, ClientId(outcome));
}

void TestAdmission::peersAreHostsOrIPv6Networks()
{
    auto key = [](const char* a) { return peerKey(QHostAddress(QString::fromLatin1(a))); };
    QCOMPARE(key("192.168.1.20"), key("::ffff:192.168.1.20"));
    QVERIFY(key("192.168.1.20") != key("192.168.1.21"));
    QCOMPARE(key("2001:db8:1:2::1"), key("2001:db8:1:2:ffff:1:2:3"));
    QVERIFY(key("2001:db8:1:2::1") != key("2001:db8:1:3::1"));
}

void TestAdmission::guessingSlowsDown()
{
    AuthThrottle t(250ms, 5s);
    const QHostAddress peer(QStringLiteral("10.0.0.7"));
    const auto t0 = AuthThrottle::Clock::time_point{} + 1h;
    QCOMPARE(t.waitFor(peer, t0), 0ms);
    // Each wrong token, compared as soon as allowed, makes the next wait twice as long, up to the cap.
    auto now = t0;
    const std::chrono::milliseconds waits[] = {250ms, 500ms, 1000ms, 2000ms, 4000ms, 5000ms, 5000ms};
    for (const auto wait : waits) {
        t.failed(peer, now);
        QCOMPARE(t.waitFor(peer, now), wait);
        QCOMPARE(t.waitFor(peer, now + wait - 1ms), 1ms);
        now += wait;
        QCOMPARE(t.waitFor(peer, now), 0ms);
    }
    QCOMPARE(t.failures(peer), 7);
    t.succeeded(peer);
    QCOMPARE(t.failures(peer), 0);
    t.failed(peer, now);
    QCOMPARE(t.waitFor(peer, now), 250ms);
}

void TestAdmission::peersAreSlowedApart()
{
    AuthThrottle t(250ms, 5s);
    const auto now = AuthThrottle::Clock::time_point{} + 1h;
    const QHostAddress guesser(QStringLiteral("10.0.0.7"));
    for (int k = 0; k < 5; ++k)
        t.failed(guesser, now);
    QCOMPARE(t.waitFor(guesser, now), 4000ms);
    QCOMPARE(t.waitFor(QHostAddress(QStringLiteral("10.0.0.8")), now), 0ms);
    QCOMPARE(t.waitFor(QHostAddress(QStringLiteral("::ffff:10.0.0.7")), now), 4000ms);
}

void TestAdmission::quietPeersAreForgotten()
{
    AuthThrottle t(250ms, 5s);
    const auto t0 = AuthThrottle::Clock::time_point{} + 1h;
    const QHostAddress peer(QStringLiteral("10.0.0.7"));
    for (int k = 0; k < 3; ++k)
        t.failed(peer, t0);
    // Another peer's guess long after cleans up.
    const auto later = t0 + AuthThrottle::kForgetAfter + 5s;
    t.failed(QHostAddress(QStringLiteral("10.0.0.8")), later);
    QCOMPARE(t.failures(peer), 0);
    // However many peers guess, what is kept stays bounded.
    for (quint32 k = 0; k < AuthThrottle::kMaxPeers + 100; ++k)
        t.failed(QHostAddress(0x0B000000 + k), later);
    QVERIFY(t.failures(QHostAddress(quint32(0x0B000000 + AuthThrottle::kMaxPeers + 99))) == 1);
    int kept = 0;
    for (quint32 k = 0; k < AuthThrottle::kMaxPeers + 100; ++k)
        kept += t.failures(QHostAddress(0x0B000000 + k));
    QVERIFY(kept <= int(AuthThrottle::kMaxPeers));
}

QTEST_GUILESS_MAIN(TestAdmission)
#include "tst_admission.moc"
