// The link opened and closed by a front end other than the window: the
// window's own open and close, each journaled with the front end's origin,
// refused while the program closes; the wait before the next reconnect.

#include "actionlayer.h"
#include "link/frontendlink.h"
#include "link/linklifetime.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using actions::LinkState;
using actions::Origin;

namespace {

// Builds the test action layer, then a LinkLifetime over the layer's link, comm settings, config,
// state and actions, then a FrontEndLink that drives that lifetime and journals through the same
// actions. Members are initialised in declaration order, so layer must stay declared before
// lifetime, and lifetime before link.
struct WebLink {
    WebLink()
        : lifetime(LinkLifetimeDeps{layer.link, layer.comm, layer.config, layer.state, *layer.actions})
        , link(lifetime, *layer.actions)
    {
        // The port list names the fake wall port and wallPort 0 selects it, so each reopen asks
        // the factory for "ttyWALL", the name the tests script failures under.
        layer.comm.portNames = QStringList{QStringLiteral("ttyWALL")};
        layer.comm.wallPort = 0;
        // The first wait is 1500 ms, which the countdown test expects to be told as 2 seconds,
        // rounded up; 3000 ms is the longest wait.
        lifetime.setRetryDelays(1500, 3000);
        // Makes the actions report the lifetime's state, so linkState() and linkStateChanged
        // follow the lifetime, including Reconnecting, rather than only the link being open or
        // closed.
        layer.actions->setLinkStateSource(&lifetime);
    }
    // Joins the origin, action and outcome of the last journal entry with '|', the form of the
    // expected strings such as "web|link open|done".
    QString journaled() const
    {
        const actions::JournalEntry e = layer.lastEntry();
        return e.origin + u'|' + e.action + u'|' + e.outcome;
    }

    test::ActionLayer layer;
    LinkLifetime lifetime;
    FrontEndLink link;
};

}  // namespace

class TestFrontEndLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAndCloseAreTheWindowsJournaledAsTheAskers_data();
    void openAndCloseAreTheWindowsJournaledAsTheAskers();
    void closeStopsWhatWaits();
    void closeWaitsForTheUncuttableStretch();
    void theWaitBeforeTheNextAttemptIsTold();
    void aFailedOpenIsABoxOnlyForTheWindow_data();
    void aFailedOpenIsABoxOnlyForTheWindow();
};

// Each row gives the starting state, whether the program is closing, the command, the text the
// command must return (empty when accepted), the link's state afterwards and the journal line. A
// refused command leaves the link as it found it.
void TestFrontEndLink::openAndCloseAreTheWindowsJournaledAsTheAskers_data()
{
    QTest::addColumn<bool>("openBefore");
    QTest::addColumn<bool>("closing");  // the program is closing
    QTest::addColumn<bool>("open");     // the command: open, else close
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("openAfter");
    QTest::addColumn<QString>("journal");
    QTest::newRow("open a closed link") << false << false << true << "" << true << "web|link open|done";
    QTest::newRow("open an open link") << true << false << true << "" << true << "web|link open|already open";
    QTest::newRow("close an open link") << true << false << false << "" << false << "web|link close|done";
    QTest::newRow("close a closed link") << false << false << false << "" << false << "web|link close|already closed";
    QTest::newRow("no open while closing")
        << false << true << true << "program closing" << false << "web|link open|refused: program closing";
    QTest::newRow("no close while closing")
        << true << true << false << "program closing" << true << "web|link close|refused: program closing";
}

void TestFrontEndLink::openAndCloseAreTheWindowsJournaledAsTheAskers()
{
    QFETCH(bool, openBefore);
    QFETCH(bool, closing);
    QFETCH(bool, open);
    QFETCH(QString, refusal);
    QFETCH(bool, openAfter);
    QFETCH(QString, journal);
    // A fresh WebLink starts with the link open, as the comparison below shows; closing it through
    // the lifetime gives the closed starting state.
    WebLink w;
    if (!openBefore)
        w.lifetime.close();
    QCOMPARE(w.layer.link.isOpen(), openBefore);
    w.layer.actions->setClosing(closing);
    // The spy is made after the setup, so it counts only what the command itself changes.
    QSignalSpy states(w.layer.actions.get(), &actions::FrontEndActions::linkStateChanged);

    // Both commands answer with a QString: empty when accepted, including "already open" and
    // "already closed", otherwise the refusal text.
    const QString answer = open ? w.link.open(Origin::Web) : w.link.close(Origin::Web);
    QCOMPARE(answer, refusal);
    QCOMPARE(w.layer.link.isOpen(), openAfter);
    // The front ends hear of it as of the window's own open and close.
    QCOMPARE(w.layer.actions->linkState(), openAfter ? LinkState::Open : LinkState::Closed);
    // A state signal is expected exactly when the link's state moved; a refusal or an "already"
    // answer emits none.
    QCOMPARE(states.isEmpty(), openBefore == openAfter);
    QCOMPARE(w.journaled(), journal);
}

void TestFrontEndLink::closeStopsWhatWaits()
{
    WebLink w;
    // Two long pauses are queued, so one runs while the other waits behind it; the close must drop
    // both.
    const PlanId busy = w.layer.queueLongPause();
    const PlanId waiting = w.layer.queueLongPause();
    QCOMPARE(w.link.close(Origin::Web), QString());
    QVERIFY(!w.layer.actions->isPending(busy));
    QVERIFY(!w.layer.actions->isPending(waiting));
    // Nothing more goes out until the link is opened again.
    QCOMPARE(w.layer.actions->power(true, Origin::Web).error, QStringLiteral("link closed"));
    QCOMPARE(w.link.open(Origin::Web), QString());
    QVERIFY(w.layer.actions->power(true, Origin::Web).ok());
}

// The upgrade plan marks its two writes and the 200 ms pause between them as a stretch that may
// not be cut. A close from the page is accepted at once, journaled as deferred, and carried out
// only after both writes have gone out.
void TestFrontEndLink::closeWaitsForTheUncuttableStretch()
{
    WebLink w;
    Plan upgrade;
    upgrade.beginUncuttable(QStringLiteral("单元 1,1"), QStringLiteral("unit 1,1"));
    upgrade.write(PortId::Wall, QByteArray::fromHex("D51111E00FAA"));
    upgrade.pause(200);
    upgrade.write(PortId::Wall, QByteArray::fromHex("D51111E100AA"));
    upgrade.endUncuttable();
    QVERIFY(w.layer.actions->run(upgrade, {QStringLiteral("upgrade"), QStringLiteral("升级"), QStringLiteral("Upgrade")},
                                 Origin::Window));
    // Waits until the stretch has begun, so the close falls inside it.
    QTRY_VERIFY(w.layer.actions->uncuttableUnderWay());
    QCOMPARE(w.link.close(Origin::Web), QString());
    QCOMPARE(w.journaled(), QStringLiteral("web|link close|after the firmware upgrade"));
    // Right after the close the link is still open; it closes on its own once the stretch ends.
    QVERIFY(w.layer.link.isOpen());
    QTRY_VERIFY(!w.layer.link.isOpen());
    QCOMPARE(w.layer.written, (QStringList{QStringLiteral("D5 11 11 E0 0F AA"), QStringLiteral("D5 11 11 E1 00 AA")}));
}

// The failing open script is installed before the line is lost, so every reconnect attempt fails
// and the lifetime stays Reconnecting, counting down to the next attempt.
void TestFrontEndLink::theWaitBeforeTheNextAttemptIsTold()
{
    WebLink w;
    QSignalSpy countdown(&w.link, &actions::LinkCommands::retryCountdown);
    // Zero while no reconnect is waiting.
    QCOMPARE(w.link.secondsToRetry(), 0);
    test::TransportScript fails;
    fails.openFails = true;
    w.layer.factory.script(QStringLiteral("ttyWALL"), fails);
    w.layer.factory.last(QStringLiteral("ttyWALL"))->loseLine();
    QTRY_COMPARE(w.layer.actions->linkState(), LinkState::Reconnecting);
    QVERIFY(!countdown.isEmpty());
    // The first wait is 1500 ms; rounded up, that is 2 whole seconds.
    QCOMPARE(countdown.first().first().toInt(), 2);  // 1.5 s, rounded up
    QCOMPARE(w.link.secondsToRetry(), 2);
    // Once a second while it waits, down and never up.
    QTRY_VERIFY(countdown.size() >= 2);
    QVERIFY(countdown.at(1).first().toInt() <= countdown.at(0).first().toInt());
    // The page's close ends the attempts.
    QCOMPARE(w.link.close(Origin::Web), QString());
    QCOMPARE(w.link.secondsToRetry(), 0);
    QCOMPARE(w.layer.actions->linkState(), LinkState::Closed);
    QCOMPARE(w.journaled(), QStringLiteral("web|link close|done"));
}

// The same failed open reaches the operator differently: a box when the window's button asked, a
// standing notice when the page asked.
void TestFrontEndLink::aFailedOpenIsABoxOnlyForTheWindow_data()
{
    QTest::addColumn<bool>("fromWindow");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("notices");
    QTest::newRow("the window's button") << true << 1 << 0;
    QTest::newRow("the page") << false << 0 << 1;
}

void TestFrontEndLink::aFailedOpenIsABoxOnlyForTheWindow()
{
    QFETCH(bool, fromWindow);
    QFETCH(int, boxes);
    QFETCH(int, notices);
    WebLink w;
    // The link is closed first so the open has something to do; the script makes that open fail.
    w.lifetime.close();
    test::TransportScript fails;
    fails.openFails = true;
    w.layer.factory.script(QStringLiteral("ttyWALL"), fails);
    QSignalSpy box(&w.lifetime, &LinkLifetime::errorToShow);
    QSignalSpy notice(&w.lifetime, &LinkLifetime::standingErrorToShow);
    if (fromWindow)
        w.lifetime.open();
    else
        QCOMPARE(w.link.open(Origin::Web), QString());
    // One signal of either kind is expected; the short wait afterwards gives time for a second one
    // to show up.
    QTRY_COMPARE(box.size() + notice.size(), 1);
    QTest::qWait(20);
    QCOMPARE(box.size(), boxes);
    QCOMPARE(notice.size(), notices);
    // The next failure, the window's own, is a box again.
    w.lifetime.open();
    QTRY_COMPARE(box.size(), boxes + 1);
}

QTEST_MAIN(TestFrontEndLink)
#include "tst_frontendlink.moc"
