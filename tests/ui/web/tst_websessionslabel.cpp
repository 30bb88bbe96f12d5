// The status bar's count of web panel sessions: its words in both languages,
// and out of the way while nobody is logged in.

#include "session/appstate.h"
#include "web/websessionslabel.h"

#include <QApplication>
#include <QTest>

using namespace qv;
using namespace qv::ui;

class TestWebSessionsLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void followsTheLanguage();
};

// Each row gives a language (0 yields the Chinese text, 1 the English), a session count, the
// expected text and whether the label shows. Zero sessions must leave it hidden, and English
// switches from "session" at one to "sessions" at three.
void TestWebSessionsLabel::text_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("sessions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::newRow("none") << 0 << 0 << QStringLiteral("网页面板：0 个会话") << false;
    QTest::newRow("one") << 0 << 1 << QStringLiteral("网页面板：1 个会话") << true;
    QTest::newRow("sixteen") << 0 << 16 << QStringLiteral("网页面板：16 个会话") << true;
    QTest::newRow("one, English") << 1 << 1 << QStringLiteral("Web panel: 1 session") << true;
    QTest::newRow("three, English") << 1 << 3 << QStringLiteral("Web panel: 3 sessions") << true;
}

void TestWebSessionsLabel::text()
{
    QFETCH(int, language);
    QFETCH(int, sessions);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    AppState state;
    state.language = language;
    QWidget bar;
    auto* label = new WebSessionsLabel(state, &bar);
    bar.show();
    QCOMPARE(label->objectName(), QStringLiteral("WebPanelStatus"));
    // The label stays hidden while its parent is shown, before any count has been set.
    QVERIFY(!label->isVisible());
    label->setSessions(sessions);
    // Text is compared only for rows where the label shows, so the hidden "none" row checks
    // visibility alone.
    if (shown)
        QCOMPARE(label->text(), text);
    QCOMPARE(label->isVisible(), shown);
}

void TestWebSessionsLabel::followsTheLanguage()
{
    AppState state;
    WebSessionsLabel label(state);
    label.setSessions(2);
    QCOMPARE(label.text(), QStringLiteral("网页面板：2 个会话"));
    // After the language changes the label is refreshed explicitly, so the stored count of 2 is
    // rendered again, now in English.
    state.language = 1;
    label.refresh();
    QCOMPARE(label.text(), QStringLiteral("Web panel: 2 sessions"));
    // Dropping back to zero hides the label again, whatever the language.
    label.setSessions(0);
    QVERIFY(label.isHidden());
}

QTEST_MAIN(TestWebSessionsLabel)
#include "tst_websessionslabel.moc"
