// The front ends' shared account of their clients' actions, over the fake
// action layer: one cap for both front ends together, each client's own cap,
// what goes when a client or only its listener leaves, and plans that end
// before the call that queued them returns.

#include "fakefrontendactions.h"
#include "frontends/clientactions.h"

#include "control/controlcommand.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using namespace qv::frontends;

Q_DECLARE_METATYPE(qv::frontends::FrontEnd)

namespace {

// The fake, with one plan that plays and so cannot be cancelled.
class Actions : public test::FakeFrontEndActions {
public:
    PlanId playing = 0;
    bool cancel(PlanId id) override
    {
        if (id == playing) {
            calls << QStringLiteral("cancel %1").arg(id);
            return false;
        }
        return FakeFrontEndActions::cancel(id);
    }
};

struct Fixture {
    Actions actions;
    ClientActions clients{actions};
    QSignalSpy ended{&clients, &ClientActions::ended};

    Taken power(FrontEnd frontEnd, const QByteArray& client, quint64 listener = 1)
    {
        return clients.take({frontEnd, client, listener, 0}, [this] { return actions.power(true, actions::Origin::Web); });
    }
    // The plan ids the fake was asked to cancel, in order.
    QList<PlanId> cancelled() const
    {
        QList<PlanId> ids;
        for (const QString& call : actions.calls) {
            if (call.startsWith(u"cancel "))
                ids << call.mid(7).toULongLong();
        }
        return ids;
    }
    Asker endedAsker(int k) const { return ended.at(k).at(0).value<Asker>(); }
};

QByteArray clientName(int k)
{
    return "client" + QByteArray::number(k);
}

}  // namespace

class TestClientActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void oneCapForBothFrontEnds_data();
    void oneCapForBothFrontEnds();
    void eachClientHasItsShare();
    void theEndIsToldToItsAsker();
    void aLeavingClientsWaitingActionsAreDropped_data();
    void aLeavingClientsWaitingActionsAreDropped();
    void aLeavingListenerHearsNothingButItsActionsGoOn();
    void aPlanThatEndsWhileItIsTakenIsNotKept();
    void aPlanEndingInsideAnotherTakeReachesItsAsker();
    void refusalsCountNothing();
};

void TestClientActions::initTestCase()
{
    qRegisterMetaType<Asker>();
}

void TestClientActions::oneCapForBothFrontEnds_data()
{
    QTest::addColumn<int>("remoteClients");
    QTest::addColumn<int>("webSessions");
    QTest::addColumn<FrontEnd>("last");
    // Each client fills its own share; the last asker is a fresh client.
    QTest::newRow("remote clients fill it, a tablet is refused") << 4 << 0 << FrontEnd::Web;
    QTest::newRow("tablets fill it, a remote client is refused") << 0 << 4 << FrontEnd::Remote;
    QTest::newRow("both fill it, a remote client is refused") << 2 << 2 << FrontEnd::Remote;
    QTest::newRow("both fill it, a tablet is refused") << 3 << 1 << FrontEnd::Web;
}

void TestClientActions::oneCapForBothFrontEnds()
{
    QFETCH(int, remoteClients);
    QFETCH(int, webSessions);
    QFETCH(FrontEnd, last);
    Fixture f;
    for (int c = 0; c < remoteClients + webSessions; ++c) {
        const FrontEnd frontEnd = c < remoteClients ? FrontEnd::Remote : FrontEnd::Web;
        for (int k = 0; k < ClientActions::kMaxPerClient; ++k)
            QVERIFY(f.power(frontEnd, clientName(c)).queued.ok());
    }
    QCOMPARE(f.clients.waiting(), ClientActions::kMaxFromAllClients);
    const Taken refused = f.power(last, "newcomer");
    QVERIFY(!refused.queued.ok());
    QCOMPARE(refused.queued.error, control::errors::kTooManyRemoteActions);
    QCOMPARE(f.actions.calls.size(), ClientActions::kMaxFromAllClients);  // the refused one never reached the layer
    // One ending makes room for the other front end's client.
    f.actions.end(1, PlanOutcome::Played);
    QVERIFY(f.power(last, "newcomer").queued.ok());
}

void TestClientActions::eachClientHasItsShare()
{
    Fixture f;
    for (int k = 0; k < ClientActions::kMaxPerClient; ++k)
        QVERIFY(f.power(FrontEnd::Remote, "7").queued.ok());
    const Taken refused = f.power(FrontEnd::Remote, "7");
    QCOMPARE(refused.queued.error, control::errors::kTooManyActions);
    // The same name in the other front end is another client.
    QVERIFY(f.power(FrontEnd::Web, "7").queued.ok());
    QCOMPARE(f.clients.waiting(FrontEnd::Remote, "7"), ClientActions::kMaxPerClient);
    QCOMPARE(f.clients.waiting(FrontEnd::Web, "7"), 1);
    // Once one of its actions has ended, the client may queue again.
    f.actions.end(3, PlanOutcome::Dropped, QStringLiteral("stopped"));
    QVERIFY(f.power(FrontEnd::Remote, "7").queued.ok());
}

void TestClientActions::theEndIsToldToItsAsker()
{
    Fixture f;
    const PlanId remote = f.power(FrontEnd::Remote, "1", 1).queued.id;
    const PlanId web = f.clients.take({FrontEnd::Web, "session", 5, 42}, [&] {
        return f.actions.scene(actions::SceneOp::Recall, 2, actions::Origin::Web);
    }).queued.id;
    const PlanId operators = f.actions.power(false, actions::Origin::Window).id;
    f.actions.end(operators, PlanOutcome::Played);
    f.actions.end(web, PlanOutcome::Stopped, QStringLiteral("no reply"));
    f.actions.end(remote, PlanOutcome::Played);
    QCOMPARE(f.ended.size(), 2);  // the operator's plan is nobody's business here
    QCOMPARE(f.endedAsker(0).frontEnd, FrontEnd::Web);
    QCOMPARE(f.endedAsker(0).listener, quint64(5));
    QCOMPARE(f.endedAsker(0).ref, 42.0);
    QCOMPARE(f.ended.at(0).at(1).value<PlanId>(), web);
    QCOMPARE(f.ended.at(0).at(2).value<PlanOutcome>(), PlanOutcome::Stopped);
    QCOMPARE(f.ended.at(0).at(3).toString(), QStringLiteral("no reply"));
    QCOMPARE(f.endedAsker(1).frontEnd, FrontEnd::Remote);
    QCOMPARE(f.ended.at(1).at(1).value<PlanId>(), remote);
    QCOMPARE(f.clients.waiting(), 0);
}

void TestClientActions::aLeavingClientsWaitingActionsAreDropped_data()
{
    QTest::addColumn<FrontEnd>("frontEnd");
    QTest::newRow("a remote client") << FrontEnd::Remote;
    QTest::newRow("a web session") << FrontEnd::Web;
}

void TestClientActions::aLeavingClientsWaitingActionsAreDropped()
{
    QFETCH(FrontEnd, frontEnd);
    const FrontEnd other = frontEnd == FrontEnd::Remote ? FrontEnd::Web : FrontEnd::Remote;
    Fixture f;
    for (int k = 0; k < 3; ++k)
        f.power(frontEnd, "leaving");  // plans 1 to 3
    f.power(frontEnd, "staying");      // 4
    f.power(other, "leaving");         // 5: the same name at the other front end
    f.actions.playing = 1;
    f.clients.clientLeft(frontEnd, "leaving");
    QCOMPARE(f.cancelled(), (QList<PlanId>{1, 2, 3}));
    QCOMPARE(f.actions.open, (QList<PlanId>{1, 4, 5}));
    QVERIFY(f.ended.isEmpty());  // nobody is left to hear of the dropped ones
    // What plays goes on, unheard, and no longer counts against anyone.
    QCOMPARE(f.clients.waiting(frontEnd, "leaving"), 0);
    QCOMPARE(f.clients.waiting(), 2);
    f.actions.end(1, PlanOutcome::Played);
    QVERIFY(f.ended.isEmpty());
    f.actions.end(4, PlanOutcome::Played);
    f.actions.end(5, PlanOutcome::Played);
    QCOMPARE(f.ended.size(), 2);
}

void TestClientActions::aLeavingListenerHearsNothingButItsActionsGoOn()
{
    // A page closes; its session, and what the page queued, stay.
    Fixture f;
    f.power(FrontEnd::Web, "session", 3);  // 1
    f.power(FrontEnd::Web, "session", 4);  // 2: another page of the session
    f.power(FrontEnd::Remote, "9", 3);     // 3: the same number at the other front end
    f.clients.listenerLeft(FrontEnd::Web, 3);
    QVERIFY(f.cancelled().isEmpty());
    QCOMPARE(f.clients.waiting(FrontEnd::Web, "session"), 2);
    for (PlanId id : {1, 2, 3})
        f.actions.end(id, PlanOutcome::Played);
    QCOMPARE(f.ended.size(), 2);
    QCOMPARE(f.ended.at(0).at(1).value<PlanId>(), PlanId(2));
    QCOMPARE(f.ended.at(1).at(1).value<PlanId>(), PlanId(3));
    QCOMPARE(f.clients.waiting(), 0);
}

void TestClientActions::aPlanThatEndsWhileItIsTakenIsNotKept()
{
    Fixture f;
    const Taken taken = f.clients.take({FrontEnd::Remote, "1", 1, 0}, [&] {
        const actions::Queued q = f.actions.power(true, actions::Origin::Remote);
        f.actions.end(q.id, PlanOutcome::Stopped, QStringLiteral("not a number"));
        return q;
    });
    QVERIFY(taken.queued.ok());
    QVERIFY(taken.endedAlready);
    QCOMPARE(taken.endedAlready->outcome, PlanOutcome::Stopped);
    QCOMPARE(taken.endedAlready->message, QStringLiteral("not a number"));
    QVERIFY(f.ended.isEmpty());  // the asker hears of it from its reply
    QCOMPARE(f.clients.waiting(), 0);
    // What ended then is forgotten: a later take of another plan is not mistaken for it.
    QVERIFY(!f.power(FrontEnd::Remote, "1").endedAlready);
}

void TestClientActions::aPlanEndingInsideAnotherTakeReachesItsAsker()
{
    // A modal box for the first plan's error runs an event loop in which a
    // second client queues; the first plan ends only after that.
    Fixture f;
    PlanId inner = 0;
    const Taken outer = f.clients.take({FrontEnd::Remote, "1", 1, 0}, [&] {
        const actions::Queued q = f.actions.power(true, actions::Origin::Remote);
        inner = f.power(FrontEnd::Web, "session", 7).queued.id;
        f.actions.end(q.id, PlanOutcome::Stopped);
        return q;
    });
    QVERIFY(outer.endedAlready);
    QCOMPARE(f.clients.waiting(FrontEnd::Web, "session"), 1);
    f.actions.end(inner, PlanOutcome::Played);
    QCOMPARE(f.ended.size(), 1);
    QCOMPARE(f.endedAsker(0).listener, quint64(7));
}

void TestClientActions::refusalsCountNothing()
{
    Fixture f;
    f.actions.refusal = QStringLiteral("link closed");
    const Taken refused = f.power(FrontEnd::Web, "session");
    QCOMPARE(refused.queued.error, QStringLiteral("link closed"));
    QVERIFY(!refused.endedAlready);
    QCOMPARE(f.clients.waiting(), 0);
}

QTEST_GUILESS_MAIN(TestClientActions)
#include "tst_clientactions.moc"
