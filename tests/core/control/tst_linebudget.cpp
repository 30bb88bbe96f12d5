// The remote control's budget of lines: each client's own, all clients'
// together, and the few lines of each that never wait for the others.

#include "control/linebudget.h"

#include <QTest>

#include <map>

using namespace qv::control;
using namespace std::chrono_literals;

namespace {

const LineClock::time_point t0 = LineClock::time_point{} + 1h;

// 10 a second each (10 at once), 20 a second for all (20 at once), 2 a second kept for each.
LineLimits small()
{
    LineLimits l;
    l.perClient = 10;
    l.clientBurst = 10;
    l.allClients = 20;
    l.allBurst = 20;
    l.keptPerClient = 2;
    return l;
}

}  // namespace

class TestLineBudget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesAtOnce_data();
    void linesAtOnce();
    void aBusyClientWaitsForTheEarliestRoom();
};

void TestLineBudget::linesAtOnce_data()
{
    // Lines asked for at one instant, a letter per client; '+' handled, '-' waits.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("handled");
    QTest::newRow("a client's own burst") << "AAAAAAAAAAA" << "++++++++++-";
    QTest::newRow("two busy clients use up all clients' lines") << "AAAAAAAAAABBBBBBBBBB" << "++++++++++++++++++++";
    QTest::newRow("a third still has its kept lines") << "AAAAAAAAAABBBBBBBBBBCCC" << "++++++++++++++++++++++-";
    QTest::newRow("the busy ones have spent their own") << "AAAAAAAAAABBBBBBBBBBAB" << "++++++++++++++++++++--";
    QTest::newRow("one client alone is held by its own rate, not all clients'")
        << "AAAAAAAAAAAA" << "++++++++++--";
}

void TestLineBudget::linesAtOnce()
{
    QFETCH(QString, asked);
    QFETCH(QString, handled);
    LineBudget budget(small());
    std::map<QChar, ClientLines> clients;
    QString got;
    for (QChar c : asked) {
        auto it = clients.try_emplace(c, budget.client()).first;
        const bool now = budget.waitFor(it->second, t0) == 0ms;
        if (now)
            budget.take(it->second, t0);
        got += now ? u'+' : u'-';
    }
    QCOMPARE(got, handled);
}

void TestLineBudget::aBusyClientWaitsForTheEarliestRoom()
{
    LineBudget budget(small());
    ClientLines a = budget.client();
    ClientLines b = budget.client();
    ClientLines c = budget.client();
    for (int k = 0; k < 10; ++k) {
        budget.take(a, t0);
        budget.take(b, t0);
    }
    // A has spent its own: its next line comes with its own rate.
    QCOMPARE(budget.waitFor(a, t0), 100ms);
    // C has its own, and its kept lines while all clients' are spent; then it
    // waits for the first of all clients' lines (50 ms) or its kept ones (500 ms).
    QCOMPARE(budget.waitFor(c, t0), 0ms);
    budget.take(c, t0);
    budget.take(c, t0);
    QCOMPARE(budget.waitFor(c, t0), 50ms);
    QCOMPARE(budget.waitFor(c, t0 + 50ms), 0ms);
}

QTEST_GUILESS_MAIN(TestLineBudget)
#include "tst_linebudget.moc"
