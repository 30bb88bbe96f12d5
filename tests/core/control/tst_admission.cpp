// Who gets one of the remote control's places when they are taken.

#include "control/admission.h"

#include <QTest>

using namespace qv::control;
using namespace std::chrono_literals;

namespace {

const AdmissionClock::time_point now = AdmissionClock::time_point{} + 1h;

// "L<n>" this machine at 127.0.0.<n>, "F<n>" 10.0.0.<n>, "K<n>" 10.0.0.<n>
// that authorised lately, "S<n>" 2001:db8::<n> (all of one /64); n is 1 when
// not given. Suffixes: "*" authorised lately, "^" a client of its peer was
// pushed out lately.
Newcomer newcomer(QString text)
{
    Newcomer c;
    c.known = text.contains(u'*') || text[0].toUpper() == u'K';
    c.pushedOutLately = text.contains(u'^');
    text.remove(u'*').remove(u'^');
    const QChar kind = text[0].toUpper();
    const QString n = text.size() > 1 ? text.mid(1) : QStringLiteral("1");
    if (kind == u'L')
        c.peer = QHostAddress(QStringLiteral("127.0.0.%1").arg(n));
    else if (kind == u'S')
        c.peer = QHostAddress(QStringLiteral("2001:db8::%1").arg(n));
    else
        c.peer = QHostAddress(QStringLiteral("10.0.0.%1").arg(n));
    return c;
}

// Holders as newcomers' names, in the order they took their places; lower
// case: not yet authorised. Suffixes: "~" connected just now (else ten seconds
// ago), "!" refused something, "?" its token waits for its turn.
std::vector<PlaceHolder> holders(const QString& text)
{
    std::vector<PlaceHolder> out;
    ClientId id = 1;
    for (QString h : text.split(u' ', Qt::SkipEmptyParts)) {
        PlaceHolder p;
        p.id = id++;
        p.authorised = h[0].isUpper();
        p.refused = h.contains(u'!');
        p.connectedAt = h.contains(u'~') ? now - 10ms : now - 10s;
        p.tokenWaiting = h.contains(u'?');
        h.remove(u'!').remove(u'~').remove(u'?');
        const Newcomer n = newcomer(h);
        p.peer = n.peer;
        p.known = n.known;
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
};

void TestAdmission::places_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<int>("outcome");  // 0 no room, -1 a free place, else the id of the client it replaces
    QTest::newRow("room for anyone") << "F L f" << "F9" << -1;
    QTest::newRow("the last place is this machine's") << "F F F F F F F" << "F9" << 0;
    QTest::newRow("this machine takes it") << "F F F F F F F" << "L" << -1;
    QTest::newRow("all authorised: no room") << "F F F F F F F L" << "L" << 0;

    // Strangers hold six places at most; the other two are kept.
    QTest::newRow("strangers' places taken") << "f2~ f3~ f4~ f5~ f6~ f7~" << "F9" << 0;
    QTest::newRow("a peer that authorised lately has its place") << "f2~ f3~ f4~ f5~ f6~ f7~" << "K9" << -1;
    QTest::newRow("and so has this machine") << "f2~ f3~ f4~ f5~ f6~ f7~" << "L" << -1;
    QTest::newRow("the known place taken by one of them") << "f2~ f3~ f4~ f5~ f6~ f7~ F8" << "K9" << 0;

    // Whom a newcomer replaces.
    QTest::newRow("a stranger replaces the stranger that waited longest") << "f2 f3 f4 f5 f6 f7 L F8" << "F9" << 1;
    QTest::newRow("not one that has just come") << "f2~ f3 f4 f5 f6 f7 L F8" << "F9" << 2;
    QTest::newRow("none that has just come") << "f2~ f3~ f4~ f5~ f6~ f7~ L F8" << "F9" << 0;
    QTest::newRow("a refused one first") << "f2 f3 f4! f5 f6 f7 L F8" << "F9" << 3;
    QTest::newRow("a refused one has no grace") << "f2~ f3~ f4~! f5~ f6~ f7~ L F8" << "F9" << 3;
    QTest::newRow("nor one whose token waits for its turn") << "f2? f3 f4 f5 f6 f7 L F8" << "F9" << 2;
    QTest::newRow("one that guessed wrong and waits again") << "f2?! f3 f4 f5 f6 f7 L F8" << "F9" << 1;
    QTest::newRow("the peer with most waiting clients gives way") << "f2 F f3 f3 F F f4 L" << "F9" << 3;
    QTest::newRow("the controller replaces the stranger that waited longest") << "F F F f4 f5 F F L" << "F9" << 4;
    QTest::newRow("one from this machine waiting, the rest from elsewhere authorised") << "F F F F F F F l" << "F9" << 0;
    QTest::newRow("this machine replaces it") << "F F F F F F F l" << "L" << 8;
    QTest::newRow("one from elsewhere short of the kept place: a waiting local client gives way")
        << "F F F F F F l l" << "F9" << 7;

    // Two waiting per peer, this machine's too; those that authorised do not count.
    QTest::newRow("a third from one peer replaces its first") << "f2 f2" << "F2" << 1;
    QTest::newRow("not while both are new") << "f2~ f2~" << "F2" << 0;
    QTest::newRow("one of them refused something gives way") << "f2~! f2~" << "F2" << 1;
    QTest::newRow("the one no longer new") << "f2~ f2" << "F2" << 2;
    QTest::newRow("another peer is let in") << "f2~ f2~" << "F3" << -1;
    QTest::newRow("authorised ones from the peer do not count") << "F2 F2 F2 f2" << "F2" << -1;
    QTest::newRow("one IPv6 /64 is one peer") << "s1~ s2~" << "S3" << 0;
    QTest::newRow("this machine's waiting clients count too") << "l~ l~" << "L" << 0;
    QTest::newRow("a peer that authorised lately too") << "k2~ k2~" << "K2" << 0;

    // Pushing out does not chain: a peer pushed out lately pushes out none of another's.
    QTest::newRow("pushed out, it finds no place") << "f2 f3 f4 f5 f6 f7 L F8" << "F9^" << 0;
    QTest::newRow("but a free one") << "f2 f3 f4 f5 f6 L F8" << "F9^" << -1;
    QTest::newRow("or one of its own peer's") << "f2 f9 f4 f5 f6 f7 L F8" << "F9^" << 2;

    // Strangers on this machine itself leave the last place to one that authorised lately.
    QTest::newRow("local strangers fill all but one") << "l2~ l3~ l4~ l5~ l6~ l7~ l8~" << "L9" << 0;
    QTest::newRow("the last is for this machine's controller") << "l2~ l3~ l4~ l5~ l6~ l7~ l8~" << "L9*" << -1;
    QTest::newRow("a local stranger no longer new gives way") << "l2 l3~ l4~ l5~ l6~ l7~ l8~" << "L9" << 1;
}

void TestAdmission::places()
{
    QFETCH(QString, taken);
    QFETCH(QString, arriving);
    QFETCH(int, outcome);
    const Admission a = admit(holders(taken), newcomer(arriving), AdmissionRules{}, now);
    QCOMPARE(a.admitted, outcome != 0);
    QCOMPARE(a.replaces.has_value(), outcome > 0);
    if (outcome > 0)
        QCOMPARE(*a.replaces, ClientId(outcome));
}

QTEST_GUILESS_MAIN(TestAdmission)
#include "tst_admission.moc"
