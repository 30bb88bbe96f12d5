// The status bar's counts of remote clients and of web panel sessions: their
// words in both languages, and out of the way while there are none.

#include "frontends/clientcountlabel.h"
#include "session/appstate.h"

#include <QApplication>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Only the kind "remote" picks the remote-client texts; any other string, "web" included, gets the
// web-session texts.
const ClientCountLabel::Texts& textsNamed(const QString& kind)
{
    return kind == u"remote" ? ClientCountLabel::kRemoteClients : ClientCountLabel::kWebSessions;
}

}  // namespace

class TestClientCountLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void followsTheLanguage_data();
    void followsTheLanguage();
};

void TestClientCountLabel::text_data()
{
    // Each row gives the label kind, the objectName the label must carry, the language (0 gives
    // the Chinese words, 1 the English), the count passed to setCount, the expected text and
    // whether the label is visible afterwards.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    const QString web = QStringLiteral("WebPanelStatus");
    // The count 0 rows name a text that is never compared, because the text check below runs only
    // for rows that expect the label shown.
    QTest::newRow("web: none") << "web" << web << 0 << 0 << QStringLiteral("网页面板：0 个会话") << false;
    QTest::newRow("web: one") << "web" << web << 0 << 1 << QStringLiteral("网页面板：1 个会话") << true;
    QTest::newRow("web: sixteen") << "web" << web << 0 << 16 << QStringLiteral("网页面板：16 个会话") << true;
    QTest::newRow("web: one, English") << "web" << web << 1 << 1 << QStringLiteral("Web panel: 1 session") << true;
    QTest::newRow("web: three, English") << "web" << web << 1 << 3 << QStringLiteral("Web panel: 3 sessions") << true;
    const QString remote = QStringLiteral("RemoteControlStatus");
    QTest::newRow("remote: none") << "remote" << remote << 0 << 0 << QStringLiteral("远程控制：0 个连接") << false;
    QTest::newRow("remote: two") << "remote" << remote << 0 << 2 << QStringLiteral("远程控制：2 个连接") << true;
    QTest::newRow("remote: one, English") << "remote" << remote << 1 << 1 << QStringLiteral("Remote control: 1 client")
                                          << true;
    QTest::newRow("remote: eight, English")
        << "remote" << remote << 1 << 8 << QStringLiteral("Remote control: 8 clients") << true;
}

void TestClientCountLabel::text()
{
    QFETCH(QString, kind);
    QFETCH(QString, objectName);
    QFETCH(int, language);
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    AppState state;
    state.language = language;
    // The label sits in a parent that is shown, so isVisible reports the label's own show state
    // and not only that it has no window.
    QWidget bar;
    auto* label = new ClientCountLabel(state, textsNamed(kind), &bar);
    bar.show();
    QCOMPARE(label->objectName(), objectName);
    // Before any setCount the label is already out of the way, even with its parent on screen.
    QVERIFY(!label->isVisible());
    label->setCount(count);
    // A hidden label's text is not part of the contract, so rows with shown false skip the text
    // comparison.
    if (shown)
        QCOMPARE(label->text(), text);
    QCOMPARE(label->isVisible(), shown);
}

void TestClientCountLabel::followsTheLanguage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    QTest::newRow("web") << "web" << QStringLiteral("网页面板：2 个会话") << QStringLiteral("Web panel: 2 sessions");
    QTest::newRow("remote") << "remote" << QStringLiteral("远程控制：2 个连接") << QStringLiteral("Remote control: 2 clients");
}

void TestClientCountLabel::followsTheLanguage()
{
    QFETCH(QString, kind);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    AppState state;
    ClientCountLabel label(state, textsNamed(kind));
    label.setCount(2);
    QCOMPARE(label.text(), chinese);
    // Only the shared state's language changes here; refresh() then rebuilds the text, and the
    // count of 2 set earlier carries over into the English words ("2 clients", "2 sessions").
    state.language = 1;
    label.refresh();
    QCOMPARE(label.text(), english);
    // isHidden rather than isVisible: this label has no parent and was never shown, so isVisible
    // would be false whether or not setCount(0) hid it.
    label.setCount(0);
    QVERIFY(label.isHidden());
}

QTEST_MAIN(TestClientCountLabel)
#include "tst_clientcountlabel.moc"
