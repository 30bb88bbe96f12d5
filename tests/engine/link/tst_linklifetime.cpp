// The link's lifetime without a window, over a recording link: close, loss
// with and without reconnecting, the back-off and its countdown, the
// light-up after a connect, the switch-off, a close that waits for an
// uncuttable stretch. What the operator would see is what it emits.

#include "actionlayer.h"
#include "enginefixture.h"
#include "link/linklifetime.h"
#include "timed/timedsending.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace qv;
using actions::LinkState;
using actions::Origin;

// Lets LinkState travel in QVariant, so QFETCH and the state spies can carry it; initTestCase also
// registers it at run time.
Q_DECLARE_METATYPE(qv::actions::LinkState)

namespace {

// The exact bytes expected on the wire for power on, and for power off, in the spaced form the
// factory records.
const QString kPowerOn = QStringLiteral("D5 11 FF 10 01 AA");
const QString kPowerOff = QStringLiteral("D5 11 FF 10 00 AA");
const QString kWallHost = QStringLiteral("10.0.0.20");

// Counts stop requests and reports whether something was running; std::exchange returns the old
// flag and clears it, so a second stop in a row reports false.
struct FakeTimed : timed::TimedSending {
    bool running = true;
    int stops = 0;
    bool stopTimedSending() override
    {
        ++stops;
        return std::exchange(running, false);
    }
};

// Fixture: the settings text goes to the action layer, and the lifetime gets the fake timed
// sending. Each spy is made after the lifetime and listens to one of its signals; member order
// keeps layer and timed built before lifetime.
struct Lifetime {
    explicit Lifetime(const QString& settings = {})
        : layer(settings)
        , lifetime(LinkLifetimeDeps{layer.link, layer.comm, layer.config, layer.state, *layer.actions, &timed})
        , status(&lifetime, &LinkLifetime::statusText)
        , log(&lifetime, &LinkLifetime::logLine)
        , states(&lifetime, &LinkLifetime::stateChanged)
        , errors(&lifetime, &LinkLifetime::errorToShow)
        , standing(&lifetime, &LinkLifetime::standingErrorToShow)
        , withdrawn(&lifetime, &LinkLifetime::withdrawStanding)
        , controls(&lifetime, &LinkLifetime::controlsChanged)
    {
        // The communication settings name the fake wall port the layer opened.
        layer.comm.portNames = QStringList{QStringLiteral("ttyWALL")};
        layer.comm.wallPort = 0;
        // Waits of 20 ms, growing to at most 80 ms, let reconnect attempts follow each other
        // quickly in the tests.
        lifetime.setRetryDelays(20, 80);
        layer.actions->setLinkStateSource(&lifetime);
    }
    // Drops the line of the most recent transport made for the wall port, which is the one the
    // link holds.
    void loseLine() { layer.factory.last(QStringLiteral("ttyWALL"))->loseLine(); }
    // Scripts the wall port's later opens to fail or to succeed.
    void failOpens(bool fail)
    {
        test::TransportScript s;
        s.openFails = fail;
        layer.factory.script(QStringLiteral("ttyWALL"), s);
    }
    // The link chosen is the network, whose connect waits for the test.
    void chooseNetwork()
    {
        layer.setLinkOpen(false);
        layer.comm.mode = LinkMode::Network;
        layer.comm.host = kWallHost;
        layer.comm.portText = QStringLiteral("23");
        test::TransportScript s;
        s.openWaits = true;
        layer.factory.script(kWallHost, s);
    }
    // Counts transports the factory has made; each open attempt makes one, so this is the number
    // of attempts.
    int opens() const { return int(layer.factory.events(QStringLiteral("make")).size()); }
    // What reached the transports, bytes only.
    QStringList writes() const
    {
        QStringList bytes;
        for (const QString& e : layer.factory.events(QStringLiteral("write")))
            bytes << e.section(u' ', 2);
        return bytes;
    }
    QStringList statuses() const
    {
        QStringList texts;
        for (const QList<QVariant>& s : status)
            texts << s.first().toString();
        return texts;
    }
    QStringList logLines() const
    {
        QStringList texts;
        for (const QList<QVariant>& l : log)
            texts << l.first().toString();
        return texts;
    }
    // The third argument of the latest standing signal is its message; empty when none was shown.
    QString standingText() const { return standing.isEmpty() ? QString() : standing.last().at(2).toString(); }

    test::ActionLayer layer;
    FakeTimed timed;
    LinkLifetime lifetime;
    QSignalSpy status;
    QSignalSpy log;
    QSignalSpy states;
    QSignalSpy errors;
    QSignalSpy standing;
    QSignalSpy withdrawn;
    QSignalSpy controls;
};

}  // namespace

class TestLinkLifetime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<LinkState>(); }
    void closeStopsWhatWouldStillBeSent_data();
    void closeStopsWhatWouldStillBeSent();
    void aLostLink_data();
    void aLostLink();
    void aLostLinkComesBackOnItsOwn();
    void theStatusSaysWhatTheLinkPlaceShows_data();
    void theStatusSaysWhatTheLinkPlaceShows();
    void theWaitsDoubleUpToTheLongest_data();
    void theWaitsDoubleUpToTheLongest();
    void theOperatorTakesOverFromTheAttempts_data();
    void theOperatorTakesOverFromTheAttempts();
    void aFailedOpenIsShownAfterItsHandler();
    void lightUp_data();
    void lightUp();
    void switchOff_data();
    void switchOff();
    void closeWaitsForTheUncuttableStretch();
    void aLossEndsTheWaitingClose();
    void theEngineRunsTheLifetime();
};

// ---- Close -----------------------------------------------------------------------------

void TestLinkLifetime::closeStopsWhatWouldStillBeSent_data()
{
    // "none" hands the lifetime no timed sending; "later" takes it away and hands it back, to
    // check that a late hand-over is still stopped by close.
    QTest::addColumn<QString>("timed");  // "running", "idle", "none", "later"
    QTest::addColumn<bool>("saysSo");
    QTest::newRow("a cycle runs") << "running" << true;
    QTest::newRow("nothing runs") << "idle" << false;
    QTest::newRow("no timed functions yet") << "none" << false;
    QTest::newRow("timed functions handed later") << "later" << true;
}

void TestLinkLifetime::closeStopsWhatWouldStillBeSent()
{
    QFETCH(QString, timed);
    QFETCH(bool, saysSo);
    Lifetime s;
    // Only "idle" has nothing running; with "none" the flag is set but never read.
    s.timed.running = timed != QStringLiteral("idle");
    if (timed == QStringLiteral("none") || timed == QStringLiteral("later"))
        s.lifetime.setTimedSending(nullptr);
    if (timed == QStringLiteral("later"))
        s.lifetime.setTimedSending(&s.timed);
    const PlanId busy = s.layer.queueLongPause();
    const PlanId waiting = s.layer.queueLongPause();

    s.lifetime.close();
    QVERIFY(!s.layer.link.isOpen());
    QCOMPARE(s.lifetime.linkState(), LinkState::Closed);
    QCOMPARE(s.layer.actions->linkState(), LinkState::Closed);
    QVERIFY(!s.layer.actions->isPending(busy));
    QVERIFY(!s.layer.actions->isPending(waiting));
    QVERIFY(!s.controls.isEmpty());
    // stopTimedSending is called once whenever a timed sending was handed over, even when idle.
    // The log line appears only when the stop found something running.
    const bool handed = timed != QStringLiteral("none");
    QCOMPARE(s.timed.stops, handed ? 1 : 0);
    QCOMPARE(s.logLines().contains(QStringLiteral("浏览和循环已停止：连接已关闭")), saysSo);
    // An operator's close is no failure: no box, and no word of reconnecting.
    QVERIFY(!s.statuses().contains(QStringLiteral("重新连接已停止")));
    // Boxes are delivered later, so the test waits a little before checking that none came.
    QTest::qWait(20);
    QCOMPARE(s.errors.size(), 0);
    QCOMPARE(s.standing.size(), 0);
}

// ---- A lost link ------------------------------------------------------------------------

void TestLinkLifetime::aLostLink_data()
{
    // With the default settings the lifetime reconnects; with "auto reconnect=0" it stays Lost.
    // Only then is timed sending stopped, and the note is added only when a cycle was running.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("cycleRuns");
    QTest::addColumn<LinkState>("state");
    QTest::addColumn<int>("timedStops");
    QTest::addColumn<QString>("note");  // in the status bar and the standing box
    const QString stopped = QStringLiteral("浏览和循环已停止：连接中断");
    QTest::newRow("reconnecting") << QString() << true << LinkState::Reconnecting << 0
                                  << QStringLiteral("正在自动重新连接");
    QTest::newRow("not reconnecting, a cycle runs")
        << QStringLiteral("auto reconnect=0\r\n") << true << LinkState::Lost << 1 << stopped;
    QTest::newRow("not reconnecting, nothing runs")
        << QStringLiteral("auto reconnect=0\r\n") << false << LinkState::Lost << 1 << QString();
}

void TestLinkLifetime::aLostLink()
{
    QFETCH(QString, settings);
    QFETCH(bool, cycleRuns);
    QFETCH(LinkState, state);
    QFETCH(int, timedStops);
    QFETCH(QString, note);
    Lifetime s(settings);
    s.timed.running = cycleRuns;
    // Every reopen fails, so the link stays down and, when reconnecting, attempts keep coming.
    s.failOpens(true);
    const PlanId queued = s.layer.queueLongPause();
    s.loseLine();
    QTRY_COMPARE(s.lifetime.linkState(), state);
    QCOMPARE(s.layer.actions->linkState(), state);
    QVERIFY(!s.layer.actions->isPending(queued));
    QCOMPARE(s.timed.stops, timedStops);
    QCOMPARE(s.lifetime.reopening(), state == LinkState::Reconnecting);
    // While reconnecting the status bar shows the loss prefix and the countdown; otherwise the
    // note itself.
    if (state == LinkState::Reconnecting) {
        QVERIFY2(s.statuses().last().startsWith(QStringLiteral("连接中断：")), qPrintable(s.statuses().last()));
    } else if (!note.isEmpty()) {
        QVERIFY(s.statuses().contains(note));
    }

    // One standing box, after the handler that reported the loss, taken back once the link is open.
    QTRY_COMPARE(s.standing.size(), 1);
    QCOMPARE(s.standing[0].at(0).toString(), QString::fromLatin1(LinkLifetime::kLossBox));
    QCOMPARE(s.standing[0].at(1).toString(), QStringLiteral("错误"));
    // After what the link says.
    const QString lost = QStringLiteral("串口 ttyWALL 已断开, 连接已关闭!\npeer gone");
    QCOMPARE(s.standingText(), note.isEmpty() ? lost : lost + u'\n' + note);
    QCOMPARE(s.errors.size(), 0);

    // 150 ms is well past the 80 ms longest wait, so still a single transport proves no attempt
    // was made. Three transports are the first open plus two attempts.
    if (state == LinkState::Lost) {
        QTest::qWait(150);
        QCOMPARE(s.opens(), 1);  // nobody tries again
    } else {
        QTRY_VERIFY(s.opens() >= 3);
    }
    // Each failed attempt updates the status bar only; the one standing box is all the operator
    // gets.
    QCOMPARE(s.errors.size(), 0);  // failed attempts say so in the status bar only
    QCOMPARE(s.standing.size(), 1);
}

void TestLinkLifetime::aLostLinkComesBackOnItsOwn()
{
    Lifetime s;
    s.failOpens(true);
    s.loseLine();
    QTRY_VERIFY(s.opens() >= 3);
    // While down, the actions refuse to send, with "link closed".
    QCOMPARE(s.layer.actions->power(true, Origin::Remote).error, QStringLiteral("link closed"));
    s.failOpens(false);
    // Once opens succeed, the next attempt restores the link; the standing box is withdrawn
    // exactly once, by its id.
    QTRY_COMPARE_WITH_TIMEOUT(s.lifetime.linkState(), LinkState::Open, 2000);
    QVERIFY(s.layer.link.isOpen());
    QVERIFY(!s.lifetime.reopening());
    QCOMPARE(s.withdrawn.size(), 1);
    QCOMPARE(s.withdrawn[0].first().toString(), QString::fromLatin1(LinkLifetime::kLossBox));
    QCOMPARE(s.logLines().last(), QStringLiteral("连接已恢复"));
    QCOMPARE(s.states.last().first().value<LinkState>(), LinkState::Open);
    // The state before Open is Reconnecting, so the lifetime reports no separate step between
    // them.
    QCOMPARE(s.states.at(s.states.size() - 2).first().value<LinkState>(), LinkState::Reconnecting);
    QVERIFY(s.layer.actions->power(true, Origin::Remote).ok());

    // A later loss starts again from the first wait.
    s.status.clear();
    s.failOpens(true);
    s.loseLine();
    QTRY_COMPARE(s.lifetime.linkState(), LinkState::Reconnecting);
    QVERIFY2(s.statuses().last().endsWith(QStringLiteral("（第 1 次）")), qPrintable(s.statuses().last()));
}

void TestLinkLifetime::theStatusSaysWhatTheLinkPlaceShows_data()
{
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<QString>("end");  // how the loss ends: the operator's "open" or "close"
    QTest::newRow("lost, opened again by the operator") << false << "open";
    QTest::newRow("reconnecting, closed by the operator") << true << "close";
    QTest::newRow("reconnecting, opened by the operator") << true << "open";
}

void TestLinkLifetime::theStatusSaysWhatTheLinkPlaceShows()
{
    QFETCH(bool, reconnect);
    QFETCH(QString, end);
    Lifetime s(reconnect ? QString() : QStringLiteral("auto reconnect=0\r\n"));
    QSignalSpy changed(&s.lifetime, &LinkLifetime::statusChanged);
    // With no loss, the status is a bare LinkStatus holding only the state.
    QCOMPARE(s.lifetime.status(), LinkStatus{.state = LinkState::Open});
    // Equal 60 ms waits: each countdown rounds up to 1 second and attempts follow quickly.
    s.lifetime.setRetryDelays(60, 60);
    s.failOpens(true);
    s.loseLine();
    QTRY_COMPARE(s.lifetime.linkState(), reconnect ? LinkState::Reconnecting : LinkState::Lost);
    LinkStatus st = s.lifetime.status();
    QCOMPARE(st.lossReason, QStringLiteral("peer gone"));
    QCOMPARE(st.lossMessage, QStringLiteral("串口 ttyWALL 已断开, 连接已关闭!\npeer gone"));
    QCOMPARE(st.reopening, reconnect);
    if (reconnect) {
        // Waiting for the first attempt, then for the next: the status moves on, and says so.
        QCOMPARE(st.attempt, 1);
        QCOMPARE(st.secondsToAttempt, 1);
        QTRY_VERIFY(s.lifetime.status().attempt >= 3);
        QVERIFY(s.lifetime.status().secondsToAttempt >= 0);
        QCOMPARE(s.lifetime.status().lossReason, QStringLiteral("peer gone"));
    } else {
        QCOMPARE(st.attempt, 0);
        QCOMPARE(st.secondsToAttempt, 0);
    }
    QVERIFY(changed.size() >= 2);

    // The operator's word ends the loss: nothing of it is left in the status.
    const qsizetype before = changed.size();
    s.failOpens(false);
    if (end == u"open")
        s.lifetime.open();
    else
        s.lifetime.close();
    QTRY_COMPARE(s.lifetime.linkState(), end == u"open" ? LinkState::Open : LinkState::Closed);
    // After the operator's word the status again holds only the state, so no loss fields are left
    // over.
    QCOMPARE(s.lifetime.status(), LinkStatus{.state = s.lifetime.linkState()});
    QVERIFY(changed.size() > before);
}

// The countdown reads the timer just started: its seconds are the wait,
// rounded up. Waits off the whole second, as coarse timers move by 5 %.
void TestLinkLifetime::theWaitsDoubleUpToTheLongest_data()
{
    // Language 0 selects Chinese texts and 1 English; each row gives the countdown text and the
    // attempt text to expect.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("countdown");  // %1 seconds, %2 attempt
    QTest::addColumn<QString>("attempt");
    QTest::newRow("Chinese") << 0 << QStringLiteral("连接中断：%1 秒后重新连接（第 %2 次）")
                             << QStringLiteral("正在重新连接（第 %1 次）...");
    QTest::newRow("English") << 1 << QStringLiteral("Link lost: reconnecting in %1 s (attempt %2)")
                             << QStringLiteral("Reconnecting (attempt %1) ...");
}

void TestLinkLifetime::theWaitsDoubleUpToTheLongest()
{
    QFETCH(int, language);
    QFETCH(QString, countdown);
    QFETCH(QString, attempt);
    Lifetime s;
    s.layer.state.language = language;
    // The waits go 1200 ms, then 2400 ms, then 4800 ms capped at 3500 ms; rounded up that is 2, 3
    // and 4 seconds before attempts 1, 2 and 3.
    s.lifetime.setRetryDelays(1200, 3500);
    s.failOpens(true);
    QElapsedTimer clock;
    QList<qint64> attemptsAt;
    // Records the elapsed time at each attempt text, to check the waits really took their length.
    QObject::connect(&s.lifetime, &LinkLifetime::statusText, &s.lifetime, [&](const QString& text) {
        if (text.startsWith(attempt.section(u'%', 0, 0)))
            attemptsAt << clock.elapsed();
    });
    clock.start();
    s.loseLine();
    // The close comes as soon as the third wait is told; 8000 ms covers 1.2 s plus 2.4 s with room
    // to spare.
    QTRY_VERIFY_WITH_TIMEOUT(s.statuses().contains(countdown.arg(4).arg(3)), 8000);
    s.lifetime.close();

    // The attempts, and the first text of each wait.
    const QString waitPrefix = countdown.section(u'%', 0, 0);
    const QString attemptPrefix = attempt.section(u'%', 0, 0);
    QStringList firsts;
    for (const QString& text : s.statuses()) {
        // A countdown text is kept only when the last kept text was not a countdown, so each wait
        // adds its first text alone. On an empty list value(-1) returns an empty string, so the
        // first countdown is kept.
        const bool waitStarts = text.startsWith(waitPrefix) && !firsts.value(firsts.size() - 1).startsWith(waitPrefix);
        if (text.startsWith(attemptPrefix) || waitStarts)
            firsts << text;
    }
    QCOMPARE(firsts, (QStringList{countdown.arg(2).arg(1), attempt.arg(1), countdown.arg(3).arg(2), attempt.arg(2),
                                  countdown.arg(4).arg(3)}));
    // The countdown goes on during a wait, down and never up.
    QList<int> secondWait;
    // Collects the countdown seconds told during the second wait, 2.4 s long, so values from 3
    // down to 0 for attempt 2.
    for (const QString& text : s.statuses()) {
        for (int seconds = 3; seconds >= 0; --seconds) {
            if (text == countdown.arg(seconds).arg(2))
                secondWait << seconds;
        }
    }
    QVERIFY2(secondWait.size() >= 2, qPrintable(s.statuses().join(u'|')));
    // Sorted in reverse order means the collected seconds never rise.
    QVERIFY(std::is_sorted(secondWait.rbegin(), secondWait.rend()));
    // And the attempts really wait that long (coarse timers may be a little early).
    QCOMPARE(attemptsAt.size(), 2);
    QVERIFY2(attemptsAt[0] >= 1100, qPrintable(QString::number(attemptsAt[0])));
    QVERIFY2(attemptsAt[1] - attemptsAt[0] >= 2200, qPrintable(QString::number(attemptsAt[1] - attemptsAt[0])));
}

// ---- The operator ------------------------------------------------------------------------

void TestLinkLifetime::theOperatorTakesOverFromTheAttempts_data()
{
    QTest::addColumn<bool>("byOpening");
    QTest::newRow("open") << true;
    QTest::newRow("close") << false;
}

void TestLinkLifetime::theOperatorTakesOverFromTheAttempts()
{
    // Either word from the operator ends the attempts at once and leaves the link Closed; opening
    // fails here because opens still fail.
    QFETCH(bool, byOpening);
    Lifetime s;
    s.failOpens(true);
    s.loseLine();
    QTRY_COMPARE(s.lifetime.linkState(), LinkState::Reconnecting);
    QTRY_COMPARE(s.standing.size(), 1);
    if (byOpening)
        s.lifetime.open();
    else
        s.lifetime.close();
    QVERIFY(!s.lifetime.reopening());
    QCOMPARE(s.lifetime.linkState(), LinkState::Closed);
    // The operator's own open that fails gets its box, as any open.
    QTRY_COMPARE(s.errors.size(), byOpening ? 1 : 0);
    if (!byOpening) {
        QCOMPARE(s.statuses().last(), QStringLiteral("重新连接已停止"));
        QCOMPARE(s.timed.stops, 1);  // an operator's close stops them, as it always did
    }
    // Opens now succeed, and 200 ms is more than the longest wait, so an unchanged count shows no
    // attempt is left pending.
    const int opens = s.opens();
    s.failOpens(false);
    QTest::qWait(200);
    QCOMPARE(s.opens(), opens);
    QVERIFY(!s.layer.link.isOpen());
}

void TestLinkLifetime::aFailedOpenIsShownAfterItsHandler()
{
    // The link is closed first so the open really tries, and fails.
    Lifetime s;
    s.layer.setLinkOpen(false);
    s.failOpens(true);
    s.lifetime.open();
    QVERIFY(!s.layer.link.isOpen());
    QCOMPARE(s.errors.size(), 0);  // a box would run its own event loop inside the link's handler
    QTRY_COMPARE(s.errors.size(), 1);
    QCOMPARE(s.errors[0].at(0).toString(), QStringLiteral("错误"));
    QVERIFY(!s.errors[0].at(1).toString().isEmpty());
    QCOMPARE(s.standing.size(), 0);

    // The box title follows the language at the time of the failure: language 1 gives "Error".
    s.layer.state.language = 1;
    s.lifetime.open();
    QTRY_COMPARE(s.errors.size(), 2);
    QCOMPARE(s.errors[1].at(0).toString(), QStringLiteral("Error"));
}

// ---- Light-up and switch-off -------------------------------------------------------------

void TestLinkLifetime::lightUp_data()
{
    // autoOpen decides whether start opens the link, network switches to the hanging connect, and
    // connects decides how that connect ends; sent is what must reach the wire.
    QTest::addColumn<bool>("autoOpen");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("serial") << true << false << true << QStringList{kPowerOn};
    QTest::newRow("network, after the connect") << true << true << true << QStringList{kPowerOn};
    QTest::newRow("network that fails to connect") << true << true << false << QStringList{};
    QTest::newRow("not set to light up") << false << false << true << QStringList{};
}

void TestLinkLifetime::lightUp()
{
    QFETCH(bool, autoOpen);
    QFETCH(bool, network);
    QFETCH(bool, connects);
    QFETCH(QStringList, sent);
    Lifetime s;
    s.layer.comm.autoOpen = autoOpen;
    if (network)
        s.chooseNetwork();
    // start emits controlsChanged; powerOnWhenReady asks for power on once the link is ready.
    s.lifetime.start();
    QVERIFY(!s.controls.isEmpty());
    s.lifetime.powerOnWhenReady();
    // A network link is still connecting, so nothing may be written until finishOpen; then the
    // power-on follows only a successful connect.
    if (network) {
        QVERIFY(s.layer.link.isConnecting());
        QCOMPARE(s.lifetime.linkState(), LinkState::Connecting);
        QTest::qWait(50);
        QCOMPARE(s.writes(), QStringList{});  // nothing before the connection
        s.layer.factory.last(kWallHost)->finishOpen(connects);
    }
    QTRY_COMPARE(s.writes(), sent);
    // The extra wait checks that the power-on is sent once, not repeated.
    QTest::qWait(50);
    QCOMPARE(s.writes(), sent);
    QCOMPARE(s.lifetime.linkState(), autoOpen && connects ? LinkState::Open : LinkState::Closed);
    if (!sent.isEmpty())
        QTRY_COMPARE(s.layer.lastEntry().action, QStringLiteral("power on (at start)"));
    // A failed connect has its one box: no second for a frame into nothing.
    QTRY_COMPARE(s.errors.size(), connects ? 0 : 1);
}

// autoClose decides whether switchOff queues a power-off.
void TestLinkLifetime::switchOff_data()
{
    QTest::addColumn<bool>("autoClose");
    QTest::newRow("set to switch off") << true;
    QTest::newRow("not set") << false;
}

void TestLinkLifetime::switchOff()
{
    QFETCH(bool, autoClose);
    Lifetime s;
    s.layer.comm.autoClose = autoClose;
    // switchOff returns the plan id, 0 when nothing is queued; waitIdle lets the power-off reach
    // the wire before the link is closed at exit.
    const PlanId off = s.lifetime.switchOff();
    QCOMPARE(off != 0, autoClose);
    QVERIFY(s.layer.waitIdle());
    QCOMPARE(s.writes(), autoClose ? QStringList{kPowerOff} : QStringList{});
    if (autoClose)
        QCOMPARE(s.layer.lastEntry().action, QStringLiteral("power off (at exit)"));
    // closeAtExit closes the link whether or not a power-off was sent.
    s.lifetime.closeAtExit();
    QVERIFY(!s.layer.link.isOpen());
}

// ---- An uncuttable stretch ------------------------------------------------------------------

namespace {

// Queues the two-write stretch from the window; the 250 ms pause leaves time to call close while
// the stretch is under way. The returned id is nonzero when the plan was accepted.
PlanId queueUpgrade(test::ActionLayer& layer)
{
    Plan upgrade;
    upgrade.beginUncuttable(QStringLiteral("单元 1,1"), QStringLiteral("unit 1,1"));
    upgrade.write(PortId::Wall, QByteArray::fromHex("D51111E00FAA"));
    upgrade.pause(250);
    upgrade.write(PortId::Wall, QByteArray::fromHex("D51111E100AA"));
    upgrade.endUncuttable();
    return layer.actions->run(upgrade, {QStringLiteral("upgrade"), QStringLiteral("升级"), QStringLiteral("Upgrade")},
                              Origin::Window);
}

}  // namespace

void TestLinkLifetime::closeWaitsForTheUncuttableStretch()
{
    Lifetime s;
    QVERIFY(queueUpgrade(s.layer));
    QTRY_VERIFY(s.layer.actions->uncuttableUnderWay());
    s.lifetime.close();
    // The reason the close waits is shown in the status bar and written to the log alike.
    const QString why = QStringLiteral("固件升级不能中途停止：升级命令全部发出后关闭连接");
    QCOMPARE(s.statuses().last(), why);
    QCOMPARE(s.logLines().last(), why);
    QVERIFY(s.layer.link.isOpen());
    QCOMPARE(s.lifetime.linkState(), LinkState::Open);

    // The close is carried out after the second write, so both writes reach the wire.
    QTRY_COMPARE(s.lifetime.linkState(), LinkState::Closed);
    QVERIFY(!s.layer.link.isOpen());
    QCOMPARE(s.writes(), (QStringList{QStringLiteral("D5 11 11 E0 0F AA"), QStringLiteral("D5 11 11 E1 00 AA")}));
}

void TestLinkLifetime::aLossEndsTheWaitingClose()
{
    // Opens are set to fail before the loss, so the reconnect attempts that follow keep failing
    // and can be counted.
    Lifetime s;
    s.failOpens(true);
    QVERIFY(queueUpgrade(s.layer));
    QTRY_VERIFY(s.layer.actions->uncuttableUnderWay());
    s.lifetime.close();
    s.loseLine();
    QTRY_COMPARE(s.lifetime.linkState(), LinkState::Reconnecting);
    // The stretch is cut by the loss; the close it waited for does not end the attempts.
    const int opens = s.opens();
    QTRY_VERIFY(s.opens() > opens + 1);
    QVERIFY(s.lifetime.reopening());
    QCOMPARE(s.writes(), QStringList{QStringLiteral("D5 11 11 E0 0F AA")});
}

// ---- In the engine ------------------------------------------------------------------------------

// A program without a window: a lost link comes back on its own, the front
// ends read the lifetime's state, and its end switches the wall off.
void TestLinkLifetime::theEngineRunsTheLifetime()
{
    // An engine on a fake link built from a config text; the wall port is then named as in the
    // other fixtures, and waits are kept short.
    test::EngineOnFakeLink e(QStringLiteral("[config]\r\nNET连接=0\r\n"));
    e.engine.comm().portNames = QStringList{QStringLiteral("ttyWALL")};
    e.engine.comm().wallPort = 0;
    e.engine.linkLifetime().setRetryDelays(20, 80);
    test::TransportScript fails;
    fails.openFails = true;
    e.factory.script(QStringLiteral("ttyWALL"), fails);
    e.factory.last(QStringLiteral("ttyWALL"))->loseLine();
    QTRY_COMPARE(e.engine.actions().linkState(), LinkState::Reconnecting);
    QVERIFY(!e.engine.actions().power(true, Origin::Remote).ok());
    // An empty script lets the next open succeed, so the engine's lifetime reconnects by itself.
    e.factory.script(QStringLiteral("ttyWALL"), {});
    QTRY_COMPARE(e.engine.actions().linkState(), LinkState::Open);

    // With autoClose set, closing the headless engine sends the power-off before the link is
    // closed, then calls the callback.
    e.engine.comm().autoClose = true;
    bool finished = false;
    e.engine.closeHeadless([&finished](bool) { finished = true; });
    QTRY_VERIFY(finished);
    QCOMPARE(e.written, QStringList{kPowerOff});
    QVERIFY(!e.link.isOpen());
}

QTEST_MAIN(TestLinkLifetime)
#include "tst_linklifetime.moc"
