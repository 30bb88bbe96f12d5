// The link session against a recording link: what a lost link does with and
// without reconnecting, and the operator's close.

#include "actionlayer.h"
#include "base/rightspolicy.h"
#include "common/noticebar.h"
#include "link/linksession.h"
#include "timed/timedsending.h"
#include "uifakes.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

using namespace qv;
using namespace qv::ui;
using actions::LinkState;
using actions::Origin;

namespace {

struct FakeTimed : timed::TimedSending {
    bool running = true;
    int stops = 0;
    bool stopTimedSending() override
    {
        ++stops;
        return std::exchange(running, false);
    }
};

struct Session {
    explicit Session(const QString& settings = {})
        : layer(settings)
        , policy(
              [this] {
                  RightsState r;
                  r.linkOpen = layer.link.isOpen();
                  r.connecting = layer.link.isConnecting();
                  r.reopening = lifetime.reopening();
                  return r;
              },
              [](QWidget*, bool) {})
        , lifetime(LinkLifetimeDeps{layer.link, layer.comm, layer.config, layer.state, *layer.actions, &timed})
        , session(LinkSessionDeps{lifetime, notifier, notice, policy, nullptr})
        , status(&session, &LinkSession::statusText)
        , log(&session, &LinkSession::logLine)
    {
        // The communication settings name the fake wall port the layer opened.
        layer.comm.portNames = QStringList{QStringLiteral("ttyWALL")};
        layer.comm.wallPort = 0;
        session.setRetryDelays(20, 80);
        layer.actions->setLinkStateSource(&lifetime);
    }
    void loseLine() { layer.factory.last(QStringLiteral("ttyWALL"))->loseLine(); }
    void failOpens(bool fail)
    {
        test::TransportScript s;
        s.openFails = fail;
        layer.factory.script(QStringLiteral("ttyWALL"), s);
    }
    int opens() const { return int(layer.factory.events(QStringLiteral("make")).size()); }
    QString lastStatus() const { return status.isEmpty() ? QString() : status.last().first().toString(); }

    test::ActionLayer layer;
    RecordingNotifier notifier;
    NoticeBar notice;
    RightsPolicy policy;
    FakeTimed timed;
    LinkLifetime lifetime;
    LinkSession session;
    QSignalSpy status;
    QSignalSpy log;
};

}  // namespace

class TestLinkSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aLostLinkComesBackOnItsOwn();
    void theOperatorsCloseEndsTheAttempts();
    void withoutReconnectingTheTimedFunctionsStopAndSaySo();
    void theButtonsFollowTheLink();
    void aButtonThatCannotActSaysWhy();
};

void TestLinkSession::aLostLinkComesBackOnItsOwn()
{
    Session s;
    QCOMPARE(s.session.linkState(), LinkState::Open);
    s.failOpens(true);
    s.loseLine();
    QTRY_COMPARE(s.session.linkState(), LinkState::Reconnecting);
    QCOMPARE(s.layer.actions->linkState(), LinkState::Reconnecting);
    QCOMPARE(s.timed.stops, 0);  // the cycles and browses wait for the link
    QVERIFY2(s.lastStatus().contains(QStringLiteral("秒后重新连接")), qPrintable(s.lastStatus()));
    // The loss gets a notice, no box, which says the link is being opened again.
    QTRY_VERIFY(s.notice.showing());
    QVERIFY(s.notice.text().contains(QStringLiteral("正在自动重新连接")));
    // Meanwhile nothing is queued into nothing.
    QCOMPARE(s.layer.actions->power(true, Origin::Remote).error, QStringLiteral("link closed"));
    Plan tick;
    tick.write(PortId::Wall, "x");
    QCOMPARE(s.layer.actions->run(tick, describePlan(tick), Origin::Cycle), PlanId(0));
    QCOMPARE(s.layer.lastEntry().outcome, QStringLiteral("refused: link reconnecting"));

    // Failed attempts: status only, no notice each; the waits grow.
    QTRY_VERIFY(s.opens() >= 3);
    QCOMPARE(s.notice.repeats(), 1);
    s.failOpens(false);
    QTRY_COMPARE_WITH_TIMEOUT(s.session.linkState(), LinkState::Open, 2000);
    QVERIFY(s.layer.link.isOpen());
    QVERIFY(s.notifier.boxes.isEmpty());
    QVERIFY(!s.notice.showing());  // the notice that said it was lost goes
    QVERIFY(s.log.last().first().toString().contains(QStringLiteral("连接已恢复")));
    QVERIFY(s.layer.actions->power(true, Origin::Remote).ok());
}

void TestLinkSession::theOperatorsCloseEndsTheAttempts()
{
    Session s;
    s.failOpens(true);
    s.loseLine();
    QTRY_COMPARE(s.session.linkState(), LinkState::Reconnecting);
    s.session.close();
    QCOMPARE(s.session.linkState(), LinkState::Closed);
    QCOMPARE(s.timed.stops, 1);  // an operator's close stops them, as it always did
    const int opens = s.opens();
    s.failOpens(false);
    QTest::qWait(200);
    QCOMPARE(s.opens(), opens);
    QVERIFY(!s.layer.link.isOpen());
}

void TestLinkSession::withoutReconnectingTheTimedFunctionsStopAndSaySo()
{
    Session s(QStringLiteral("auto reconnect=0\r\n"));
    s.loseLine();
    QTRY_COMPARE(s.session.linkState(), LinkState::Lost);
    QCOMPARE(s.timed.stops, 1);
    const QString note = QStringLiteral("浏览和循环已停止：连接中断");
    QVERIFY2(s.lastStatus().contains(note), qPrintable(s.lastStatus()));
    QTRY_VERIFY(s.notice.showing());
    QVERIFY2(s.notice.text().contains(note), qPrintable(s.notice.text()));
    QVERIFY(s.notifier.boxes.isEmpty());
    QTest::qWait(100);
    QCOMPARE(s.opens(), 1);  // nobody tries again
}

// The buttons are refreshed on every change the lifetime reports, and the
// open button takes over from the automatic attempts.
void TestLinkSession::theButtonsFollowTheLink()
{
    Session s;
    QPushButton* open = s.session.openButton();
    QPushButton* close = s.session.closeButton();
    QCOMPARE(open->objectName(), QStringLiteral("BitBtn1"));
    QCOMPARE(close->objectName(), QStringLiteral("BitBtn2"));
    s.session.start();  // "打开软件时自动点亮大屏" is off: the link is closed
    QVERIFY(open->isEnabled());
    QVERIFY(!close->isEnabled());
    open->click();
    QVERIFY(!open->isEnabled());
    QVERIFY(close->isEnabled());

    s.failOpens(true);
    s.loseLine();
    QTRY_VERIFY(s.session.reopening());
    QVERIFY(open->isEnabled());
    QVERIFY(close->isEnabled());  // it ends the attempts
    QTRY_VERIFY(s.notice.showing());
    open->click();  // fails, as the attempts did, but it is the operator's: it gets its box
    QVERIFY(!s.session.reopening());
    QVERIFY(!close->isEnabled());
    QTRY_COMPARE(s.notifier.boxes.size(), 1);
    QCOMPARE(s.notifier.boxes[0].kind, QStringLiteral("error"));
    const int opens = s.opens();
    QTest::qWait(150);
    QCOMPARE(s.opens(), opens);

    s.failOpens(false);
    open->click();
    QVERIFY(s.layer.link.isOpen());
    QVERIFY(!s.notice.showing());
    close->click();
    QVERIFY(!s.layer.link.isOpen());
    QCOMPARE(s.session.linkState(), LinkState::Closed);
}

void TestLinkSession::aButtonThatCannotActSaysWhy()
{
    Session s;
    QPushButton execute(QStringLiteral("执行"));
    execute.setToolTip(QStringLiteral("切换选中单元的信号源"));
    s.policy.add(&execute, Rule::LinkOpen);
    s.session.start();  // closed
    s.policy.refresh();
    QVERIFY(!execute.isEnabled());
    QCOMPARE(RightsPolicy::whyDisabled(&execute), QStringLiteral("连接未打开，请先打开连接"));
    QCOMPARE(execute.toolTip(), QStringLiteral("切换选中单元的信号源"));  // its own text stays
    // Hovering shows both, its own text first.
    execute.show();
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), execute.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&execute, &hover);
    QCOMPARE(QToolTip::text(), QStringLiteral("切换选中单元的信号源\n连接未打开，请先打开连接"));
    QToolTip::hideText();
    QCOMPARE(RightsPolicy::whyDisabled(s.session.openButton()), QString());  // the open button can act

    s.session.openButton()->click();
    QVERIFY(execute.isEnabled());
    QCOMPARE(RightsPolicy::whyDisabled(&execute), QString());
    QCOMPARE(RightsPolicy::whyDisabled(s.session.openButton()), QStringLiteral("请先关闭连接"));

    s.failOpens(true);
    s.loseLine();
    QTRY_VERIFY(s.session.reopening());
    s.policy.refresh();
    QVERIFY(!execute.isEnabled());
    QCOMPARE(RightsPolicy::whyDisabled(&execute), QStringLiteral("连接正在重新打开"));
}

QTEST_MAIN(TestLinkSession)
#include "tst_linksession.moc"
