// What every front end shares about tokens: the program's budget of
// comparisons and who goes first in it, how a token stands, and the
// journal's summary of wrong tokens.

#include "fakefrontendactions.h"
#include "frontends/tokenchecks.h"

#include <QTest>

using namespace qv;
using namespace qv::frontends;
using namespace std::chrono_literals;

namespace {

using Clock = TokenBudget::Clock;
// A fixed made-up instant, clear of the clock's zero, shared by every test here.
const Clock::time_point t0 = Clock::time_point{} + 1h;

Standing standingNamed(QChar c)
{
    // Any letter other than K or F reads as Guessing.
    return c == u'K' ? Standing::Known : c == u'F' ? Standing::Fresh : Standing::Guessing;
}

QString text(const RefusalSummary::Line& line)
{
    // A line whose otherPeers is above zero stands for several unnamed peers, so it is printed
    // with their count instead of an address.
    return line.otherPeers > 0 ? QStringLiteral("%1 others x%2").arg(line.otherPeers).arg(line.times)
                               : QStringLiteral("%1 x%2").arg(line.peer).arg(line.times);
}

}  // namespace

// Checks the reserve order of TokenBudget, the standings and journal writes of TokenChecks, and
// the per-minute lines of RefusalSummary, all on explicit time points.
class TestTokenChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLastChecksAreKept_data();
    void theLastChecksAreKept();
    void rotatingPeersGainNothing();
    void goodTokensDoNotUseTheBudgetUp();
    void howATokenStands_data();
    void howATokenStands();
    void refusalsAreSummarised_data();
    void refusalsAreSummarised();
    void theFirstRefusalReachesTheJournalAtOnce();
};

void TestTokenChecks::theLastChecksAreKept_data()
{
    // Checks asked for at one instant, in order, each letter a standing (Known,
    // Fresh, Guessing); then how long each standing waits for the next.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("granted");  // '+' or '-' per ask
    QTest::addColumn<int>("knownWaits");
    QTest::addColumn<int>("freshWaits");
    QTest::addColumn<int>("guessingWaits");
    QTest::newRow("nothing asked") << "" << "" << 0 << 0 << 0;
    // Guessers may draw the budget down only to the four kept from them: four of the eight go, and
    // the fifth must wait one refill, 250 ms at four a second.
    QTest::newRow("guessers stop short of the kept ones") << "GGGGG" << "++++-" << 0 << 0 << 250;
    // Fresh askers draw on down to the two kept for known ones, so both go; after that, fresh
    // needs one more token and guessing three more.
    QTest::newRow("after the guessers, fresh ones still go at once") << "GGGGGFF" << "++++-++" << 0 << 250 << 750;
    // Trace: four G leave 4; two F leave 2 and the third F is refused; two K leave 0. Known then
    // needs 1 back (250 ms), fresh 3 (750 ms) and guessing 5 (1250 ms).
    QTest::newRow("after everyone, known ones still go at once") << "GGGGFFFKK" << "++++++-++" << 250 << 750 << 1250;
    QTest::newRow("known ones may take all") << "KKKKKKKKK" << "++++++++-" << 250 << 750 << 1250;
    // Six F leave the two kept for known ones and the seventh is refused. K takes one of those
    // two, so known still goes at once, while fresh needs two more tokens (500 ms).
    QTest::newRow("fresh ones leave the known ones theirs") << "FFFFFFFK" << "++++++-+" << 0 << 500 << 1000;
}

void TestTokenChecks::theLastChecksAreKept()
{
    QFETCH(QString, asked);
    QFETCH(QString, granted);
    QFETCH(int, knownWaits);
    QFETCH(int, freshWaits);
    QFETCH(int, guessingWaits);
    TokenBudget budget;  // 4 a second, 8 at once, 2 kept for known, 4 kept from guessing
    QString got;
    for (QChar c : asked)
        got += budget.take(standingNamed(c), t0) ? u'+' : u'-';
    QCOMPARE(got, granted);
    QCOMPARE(budget.waitFor(Standing::Known, t0), std::chrono::milliseconds(knownWaits));
    QCOMPARE(budget.waitFor(Standing::Fresh, t0), std::chrono::milliseconds(freshWaits));
    QCOMPARE(budget.waitFor(Standing::Guessing, t0), std::chrono::milliseconds(guessingWaits));
    // Waiting that long is enough, a little less is not.
    const auto waited = t0 + std::chrono::milliseconds(guessingWaits);
    QVERIFY(budget.waitFor(Standing::Guessing, waited) == 0ms);
    // Waiting the stated time is enough and 5 ms less is not, so each stated wait is tight to
    // within 5 ms.
    if (guessingWaits > 0)
        QVERIFY(!budget.take(Standing::Guessing, waited - 5ms));
}

void TestTokenChecks::rotatingPeersGainNothing()
{
    // Fresh askers from ever new addresses, a hundred a second for ten seconds:
    // the budget's burst and its rate, no more.
    TokenBudget budget;
    int taken = 0;
    // A fresh ask every 10 ms for 10 s, a thousand in all.
    for (int ms = 0; ms < 10000; ms += 10)
        taken += budget.take(Standing::Fresh, t0 + std::chrono::milliseconds(ms)) ? 1 : 0;
    // The burst less the part kept for known peers, plus ten seconds of refill: with the figures
    // above, 8 - 2 + 40 = 46, with up to two fewer allowed for timing at the edges.
    const int most = budget.policy().burst - budget.policy().keptForKnown + int(10 * budget.policy().perSecond);
    QVERIFY2(taken <= most && taken >= most - 2, qPrintable(QString::number(taken)));
    // Meanwhile a known peer's token would still have gone at once.
    QCOMPARE(budget.waitFor(Standing::Known, t0 + 10s), 0ms);
}

void TestTokenChecks::goodTokensDoNotUseTheBudgetUp()
{
    // A hundred clients in a row with the good token: each comparison is given back.
    TokenBudget budget;
    for (int k = 0; k < 100; ++k) {
        // Taking and then giving back at one instant leaves the budget as it was, so all hundred
        // asks pass.
        QVERIFY2(budget.take(Standing::Fresh, t0), qPrintable(QString::number(k)));
        budget.giveBack(t0);
    }
    // Never beyond the burst either.
    budget.giveBack(t0);
    for (int k = 0; k < budget.policy().burst; ++k)
        QVERIFY(budget.take(Standing::Known, t0));
    QVERIFY(!budget.take(Standing::Known, t0));
}

void TestTokenChecks::howATokenStands_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("authorisedBefore");
    QTest::addColumn<int>("authorisedHoursAgo");
    QTest::addColumn<bool>("guessedWrong");
    QTest::addColumn<QChar>("standing");
    // This machine's own address counts as known without any earlier authorisation.
    QTest::newRow("this machine") << "127.0.0.1" << false << 0 << false << QChar(u'K');
    // A wrong token outweighs everything else, so the standing is Guessing even here.
    QTest::newRow("this machine, guessing") << "127.0.0.1" << false << 0 << true << QChar(u'G');
    QTest::newRow("a stranger") << "192.0.2.7" << false << 0 << false << QChar(u'F');
    QTest::newRow("a stranger, guessing") << "192.0.2.7" << false << 0 << true << QChar(u'G');
    QTest::newRow("authorised an hour ago") << "192.0.2.7" << true << 1 << false << QChar(u'K');
    // The authorisation came from 2001:db8::1, and another address in the same /64 inherits it.
    QTest::newRow("another address of its /64") << "2001:db8::9" << true << 1 << false << QChar(u'K');
    QTest::newRow("authorised, guessing now") << "192.0.2.7" << true << 1 << true << QChar(u'G');
    // An authorisation 48 hours old no longer counts, while one an hour old does.
    QTest::newRow("authorised two days ago") << "192.0.2.7" << true << 48 << false << QChar(u'F');
}

void TestTokenChecks::howATokenStands()
{
    QFETCH(QString, peer);
    QFETCH(bool, authorisedBefore);
    QFETCH(int, authorisedHoursAgo);
    QFETCH(bool, guessedWrong);
    QFETCH(QChar, standing);
    test::FakeFrontEndActions actions;
    TokenChecks checks(&actions);
    // Far enough past t0 that now minus 48 hours still lies after it.
    const auto now = t0 + 72h;
    // IPv6 rows authorise 2001:db8::1, which differs from the address asked about, to exercise the
    // /64 sharing.
    if (authorisedBefore)
        checks.authorised(QHostAddress(peer.startsWith(u"2001") ? QStringLiteral("2001:db8::1") : peer),
                          now - std::chrono::hours(authorisedHoursAgo));
    QCOMPARE(checks.standing(QHostAddress(peer), guessedWrong, now), standingNamed(standing));
}

void TestTokenChecks::refusalsAreSummarised_data()
{
    // Refusals as "address@second"; lines as "address xN", "M others xN".
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<int>("dueAtSecond");
    QTest::addColumn<QStringList>("atOnce");  // written as the refusals came
    QTest::addColumn<QStringList>("due");     // written at dueAtSecond
    using L = QStringList;
    // A single refusal is written at once, and nothing more is due even long after.
    QTest::newRow("one") << L{"a@0"} << 120 << L{"a x1"} << L{};
    // The first refusal of a minute is written at once, and when that minute ends the line counts
    // all three.
    QTest::newRow("a minute's guessing") << L{"a@0", "a@10", "a@59"} << 60 << L{"a x1"} << L{"a x3"};
    QTest::newRow("not before its minute ends") << L{"a@0", "a@10"} << 59 << L{"a x1"} << L{};
    // a@60 ends a's first minute, so refused() returns that minute's x2 and a new x1 together;
    // a@61 joins the new minute and is due as x2 at 200 s.
    QTest::newRow("the next minute starts afresh")
        << L{"a@0", "a@30", "a@60", "a@61"} << 200 << L{"a x1", "a x2", "a x1"} << L{"a x2"};
    QTest::newRow("two addresses, their own lines")
        << L{"a@0", "b@1", "a@2", "b@3", "b@4"} << 61 << L{"a x1", "b x1"} << L{"a x2", "b x3"};
    L many;
    L named;
    for (int k = 0; k < int(RefusalSummary::kMaxNamedPeers); ++k) {
        many << QStringLiteral("p%1@0").arg(k);
        named << QStringLiteral("p%1 x1").arg(k);
    }
    // Only the named peers are written at once; q1 and q2, beyond kMaxNamedPeers, share one line
    // when the minute ends.
    QTest::newRow("beyond so many addresses, one line for the others")
        << (many + L{"q1@1", "q2@1", "q2@2"}) << 61 << named << L{"2 others x3"};
}

void TestTokenChecks::refusalsAreSummarised()
{
    QFETCH(QStringList, refusals);
    QFETCH(int, dueAtSecond);
    QFETCH(QStringList, atOnce);
    QFETCH(QStringList, due);
    RefusalSummary summary;
    QStringList written;
    for (const QString& r : refusals) {
        const auto at = t0 + std::chrono::seconds(r.section(u'@', 1).toInt());
        // refused() hands back the lines to write right away.
        for (const auto& line : summary.refused(r.section(u'@', 0, 0), at))
            written << text(line);
    }
    QCOMPARE(written, atOnce);
    QStringList later;
    for (const auto& line : summary.due(t0 + std::chrono::seconds(dueAtSecond)))
        later << text(line);
    // The order of due() is not pinned down, so the lines are compared sorted.
    later.sort();
    QCOMPARE(later, due);
    // Once lines are due or written, whatever comes due next must lie after the time asked, or
    // nothing may be due.
    if (!due.isEmpty() || !later.isEmpty())
        QVERIFY(!summary.nextDue() || *summary.nextDue() > t0 + std::chrono::seconds(dueAtSecond));
}

void TestTokenChecks::theFirstRefusalReachesTheJournalAtOnce()
{
    test::FakeFrontEndActions actions;
    TokenChecks checks(&actions);
    const QHostAddress peer(QStringLiteral("192.0.2.7"));
    // Five refusals of one peer by the remote control put one entry in the journal, and the web
    // panel's refusal right after gets its own; each entry counts one.
    for (int k = 0; k < 5; ++k)
        checks.refused(actions::Origin::Remote, peer, Clock::now());
    checks.refused(actions::Origin::Web, peer, Clock::now());
    QCOMPARE(actions.refusedLogins.size(), 2);
    QCOMPARE(actions.refusedLogins[0].origin, actions::Origin::Remote);
    QCOMPARE(actions.refusedLogins[1].origin, actions::Origin::Web);
    for (const auto& r : actions.refusedLogins) {
        QCOMPARE(r.peer, QStringLiteral("192.0.2.7"));
        QCOMPARE(r.times, 1);
    }
}

QTEST_GUILESS_MAIN(TestTokenChecks)
#include "tst_tokenchecks.moc"
