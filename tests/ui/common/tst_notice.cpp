// The window's notice and the one-box rule: repeated errors are counted in one
// notice, and a box asked for while another is open never opens inside it.

#include "common/noticebar.h"
#include "common/oneboxatatime.h"
#include "uifakes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace qv::ui;

namespace {

// A box that, while it is open, lets the program go on: as a modal box's own
// event loop does, where timers and sockets report further errors.
struct BoxWithItsOwnLoop : RecordingNotifier {
    std::function<void()> whileOpen;
    void error(QWidget* parent, const QString& c, const QString& t) override
    {
        RecordingNotifier::error(parent, c, t);
        if (whileOpen)
            std::exchange(whileOpen, {})();
    }
};

}  // namespace

class TestNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void repeatsAreCountedAndAnotherTextReplaces_data();
    void repeatsAreCountedAndAnotherTextReplaces();
    void takenBackOnlyUnderItsKeyAndClosedByTheOperator();
    void clientTextIsShownPlain();
    void noBoxOpensInsideAnother();
    void realBoxesDoNotNest();
};

void TestNotice::repeatsAreCountedAndAnotherTextReplaces_data()
{
    QTest::addColumn<QStringList>("posts");  // "-" closes the notice
    QTest::addColumn<QString>("shown");
    QTest::newRow("once") << QStringList{"a"} << "a";
    QTest::newRow("37 times") << QStringList(37, QStringLiteral("'abc' is not a valid integer value")) << "'abc' is not a valid integer value ×37";
    QTest::newRow("another text takes its place") << QStringList{"a", "a", "b"} << "b";
    QTest::newRow("the first again counts anew") << QStringList{"a", "a", "b", "a"} << "a";
    QTest::newRow("after a close, from one") << QStringList{"a", "a", "-", "a"} << "a";
}

void TestNotice::repeatsAreCountedAndAnotherTextReplaces()
{
    QFETCH(QStringList, posts);
    QFETCH(QString, shown);
    NoticeBar notice;
    for (const QString& p : posts) {
        if (p == u"-")
            notice.dismiss();
        else
            notice.post(p);
    }
    QVERIFY(notice.showing());
    QCOMPARE(notice.shownText(), shown);
    QCOMPARE(notice.findChild<QLabel*>(QStringLiteral("NoticeText"))->text(), shown);
}

void TestNotice::takenBackOnlyUnderItsKeyAndClosedByTheOperator()
{
    NoticeBar notice;
    QVERIFY(!notice.showing());
    notice.post(QStringLiteral("link lost"), QStringLiteral("link lost"));
    notice.withdraw(QStringLiteral("other"));
    notice.withdraw(QString());
    QVERIFY(notice.showing());
    notice.withdraw(QStringLiteral("link lost"));
    QVERIFY(!notice.showing());
    // An error that came after the loss is not taken back with it.
    notice.post(QStringLiteral("link lost"), QStringLiteral("link lost"));
    notice.post(QStringLiteral("'abc' is not a valid integer value"));
    notice.withdraw(QStringLiteral("link lost"));
    QVERIFY(notice.showing());
    notice.findChild<QToolButton*>(QStringLiteral("NoticeClose"))->click();
    QVERIFY(!notice.showing());
    QCOMPARE(notice.repeats(), 0);
}

void TestNotice::clientTextIsShownPlain()
{
    NoticeBar notice;
    notice.post(QStringLiteral("unknown signal type <b>R\u202EGB</b>"));
    auto* label = notice.findChild<QLabel*>(QStringLiteral("NoticeText"));
    QCOMPARE(label->text(), QStringLiteral("unknown signal type <b>R\\u202EGB</b>"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestNotice::noBoxOpensInsideAnother()
{
    BoxWithItsOwnLoop boxes;
    QStringList overflow;
    OneBoxAtATime oneBox(boxes, [&overflow](const QString& text) { overflow << text; });
    bool answer = true;
    boxes.whileOpen = [&] {
        QVERIFY(oneBox.boxOpen());
        for (int k = 0; k < 50; ++k)
            oneBox.error(nullptr, QStringLiteral("错误"), QStringLiteral("again"));
        oneBox.warning(nullptr, QStringLiteral("警告"), QStringLiteral("a warning"));
        oneBox.information(nullptr, QStringLiteral("提示"), QStringLiteral("a note"));
        // Nobody can answer inside another box: nothing irreversible happens.
        answer = oneBox.question(nullptr, QStringLiteral("提示"), QStringLiteral("switch the wall off?"));
    };
    oneBox.error(nullptr, QStringLiteral("错误"), QStringLiteral("first"));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("first"));
    QCOMPARE(overflow.size(), 52);
    QCOMPARE(overflow.count(QStringLiteral("again")), 50);
    QVERIFY(!answer);
    // Once it is closed, the next box opens as before.
    QVERIFY(!oneBox.boxOpen());
    oneBox.warning(nullptr, QStringLiteral("警告"), QStringLiteral("later"));
    QVERIFY(oneBox.question(nullptr, QStringLiteral("提示"), QStringLiteral("sure?")));
    QCOMPARE(boxes.boxes.size(), 3);
}

// The same with the program's own modal boxes and their event loops: errors
// that arrive while the box waits for the operator go to the notice.
void TestNotice::realBoxesDoNotNest()
{
    MessageBoxNotifier real;
    QStringList overflow;
    OneBoxAtATime oneBox(real, [&overflow](const QString& text) { overflow << text; });
    const auto boxesUp = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<QMessageBox*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    int mostUp = 0;
    bool reported = false;
    // Inside the first box's loop: five more errors, as a socket or a timer would report them.
    QTimer reporter;
    reporter.setInterval(10);
    QObject::connect(&reporter, &QTimer::timeout, [&] {
        if (reported || boxesUp() == 0)
            return;
        reported = true;
        for (int k = 0; k < 5; ++k)
            oneBox.error(nullptr, QStringLiteral("错误"), QStringLiteral("again"));
    });
    // The operator closes whatever box is up, once the errors have come.
    QTimer operatorCloses;
    operatorCloses.setInterval(30);
    QObject::connect(&operatorCloses, &QTimer::timeout, [&] {
        mostUp = std::max(mostUp, boxesUp());
        if (QWidget* box = QApplication::activeModalWidget(); box && reported)
            box->close();
    });
    reporter.start();
    operatorCloses.start();
    oneBox.error(nullptr, QStringLiteral("错误"), QStringLiteral("first"));
    QVERIFY(reported);
    QCOMPARE(mostUp, 1);
    QCOMPARE(overflow, QStringList(5, QStringLiteral("again")));
}

QTEST_MAIN(TestNotice)
#include "tst_notice.moc"
