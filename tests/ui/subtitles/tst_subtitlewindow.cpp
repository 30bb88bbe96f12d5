// The subtitle window and its way in from the main window.

#include "runningprogram.h"

#include "common/radiogroup.h"
#include "plan/sequencer.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "subtitles/limitedmemo.h"
#include "subtitles/subtitlewindow.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Starts the program with a fake link and step recording, then sets the link open or closed. The
// recorded steps are what played and writes() return in the tests.
struct Running : test::RunningProgram {
    explicit Running(const ScratchConfig& cfg, bool linkOpen = true)
        : RunningProgram(cfg, {.fakeLink = true, .recordSteps = true})
    {
        setLinkOpen(linkOpen);
    }
    // The subtitle window is reached through the main window.
    SubtitleWindow& window() const { return main().subtitles(); }
    QPlainTextEdit* memo() const { return find<QPlainTextEdit>(window(), "Memo1"); }
    // A button of the subtitle window.
    void click(const char* name) const { RunningProgram::click(window(), name); }
};

// Typed one character at a time, as a keyboard or an input method delivers
// them (QTest::keyClicks takes Latin-1 only).
void type(QWidget* w, const QString& text)
{
    // Each character is sent as a key press with Key_unknown and the character as its text. That
    // is how text with no Qt key code reaches the editor.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The serial link, subtitle controls offered.
QString serial(const QString& rest = {})
{
    // The three [zimu] entries offer the subtitle controls; rest is appended after them.
    return QStringLiteral("[config]\r\nNET连接=0\r\n[zimu]\r\n字幕设定=1\r\n字幕同步=1\r\n字幕设置=1\r\n") + rest;
}

}  // namespace

class TestSubtitleWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnlyWhileTheButtonIsEnabled();
    void captions_data();
    void captions();
    void memoKeepsSixtyBytes();
    void byteCountFollowsTheText();
    void emptyMemoSendsTheSummaryOnly();
    void secondApplyQueues();
    void settingCommandsGoToTheSelection();
    void syncFromBothWindows();
};

void TestSubtitleWindow::opensOnlyWhileTheButtonIsEnabled()
{
    ScratchConfig cfg(serial());
    Running r(cfg, false);
    auto* button = r.find<QPushButton>(r.main(), "BitBtn28");
    auto* menu = r.find<QAction>(r.main(), "N8");
    QVERIFY(!button->isEnabled());
    // With the link closed, the button is disabled and the menu action does nothing, so the window
    // is never even created.
    menu->trigger();
    QVERIFY(r.main().findChild<SubtitleWindow*>() == nullptr);  // not even made
    r.setLinkOpen();
    // Once the link is open, both the menu action and the button open the window, and it is not
    // modal.
    menu->trigger();
    QVERIFY(r.window().isVisible());
    r.window().close();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(r.window().isVisible());
    QVERIFY(r.window().isModal() == false);
}

void TestSubtitleWindow::captions_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");  // title, Label2, size group, its last item, Button8, Button1, Label1 start
    QTest::newRow("Chinese") << 0
                             << QStringList{"字幕设定", "字幕内容", "字幕大小", "大", "字幕同步", "应用", "提示: 请使用"};
    QTest::newRow("English") << 1
                             << QStringList{"Set Subtitles", "Subtitle Content", "Subtitle Size", "Large",
                                            "Subtitle Synchronization", "Apply", "Please use the Chinese"};
    // Language 3 is neither 0 nor 1, so the design captions stay, including the size group's
    // design title "99".
    QTest::newRow("other value keeps the design") << 3
                                                  << QStringList{"字幕设定", "字幕内容", "99", "大", "字幕同步", "应用",
                                                                 "提示: 请使用"};
}

void TestSubtitleWindow::captions()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\nlanguage=%1\r\n").arg(language));
    Running r(cfg);
    SubtitleWindow& w = r.window();
    w.show();
    auto* size = r.find<RadioGroup>(w, "RadioGroup1");
    // Label1 is compared only over the first characters, as many as the expected start has.
    QCOMPARE((QStringList{w.windowTitle(), r.find<QLabel>(w, "Label2")->text(), size->title(), size->item(2)->text(),
                          r.find<QPushButton>(w, "Button8")->text(), r.find<QPushButton>(w, "Button1")->text(),
                          r.find<QLabel>(w, "Label1")->text().left(texts[6].size())}),
             texts);
    if (language == 1) {
        QCOMPARE(r.find<RadioGroup>(w, "RadioGroup4")->item(2)->text(), QStringLiteral("In"));
        QCOMPARE(r.find<RadioGroup>(w, "rg1")->title(), QStringLiteral("Video Mode "));
    }
    // The initial choices.
    const std::pair<const char*, int> initial[] = {{"RadioGroup5", 0}, {"RadioGroup1", 0}, {"RadioGroup2", 1},
                                                   {"RadioGroup3", 0}, {"RadioGroup4", 0}, {"rg1", 0}};
    // Each group starts at its listed index in every language.
    for (const auto& [group, index] : initial)
        QCOMPARE(r.find<RadioGroup>(w, group)->itemIndex(), index);
}

void TestSubtitleWindow::memoKeepsSixtyBytes()
{
    ScratchConfig cfg(serial());
    Running r(cfg);
    r.window().show();
    QPlainTextEdit* memo = r.memo();
    // The check follows each change once it is complete.
    auto settle = [] { QCoreApplication::processEvents(); };
    // 28 Chinese characters and a line break: 58 bytes; "ab" fills it, "c" is refused.
    type(memo, QString(28, QChar(0x5B57)));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    settle();
    QTest::keyClicks(memo, QStringLiteral("c"));
    settle();
    QCOMPARE(memo->toPlainText(), QString(28, QChar(0x5B57)) + QStringLiteral("\nab"));
    // memoText gives the line break as CR LF, which is why the break counts as two bytes.
    QCOMPARE(r.window().findChild<LimitedMemo*>()->memoText(), QString(28, QChar(0x5B57)) + QStringLiteral("\r\nab"));
    // A Chinese character does not fit in the last byte.
    memo->selectAll();
    // 59 single-byte characters leave one byte, which a two-byte character cannot use.
    memo->insertPlainText(QString(59, u'x'));
    settle();
    type(memo, QStringLiteral("幕"));
    settle();
    QCOMPARE(memo->toPlainText(), QString(59, u'x'));
    // A paste in the middle is cut at the limit, never inside a character.
    memo->setPlainText(QStringLiteral("开始结束"));
    settle();
    QTextCursor c = memo->textCursor();
    c.setPosition(2);
    memo->setTextCursor(c);
    // The paste goes after the first 2 of 4 characters (8 bytes). "a" takes 1 byte, leaving 51, so
    // 25 of the 30 two-byte characters fit and 1 byte stays unused. The cursor ends at 2 + 1 + 25
    // = 28.
    QGuiApplication::clipboard()->setText(QStringLiteral("a") + QString(30, QChar(0x5C4F)));
    memo->paste();
    settle();
    QCOMPARE(memo->toPlainText(),
             QStringLiteral("开始a") + QString(25, QChar(0x5C4F)) + QStringLiteral("结束"));
    QCOMPARE(memo->textCursor().position(), 28);
    // Undo takes the whole shortened paste back at once.
    memo->undo();
    settle();
    QCOMPARE(memo->toPlainText(), QStringLiteral("开始结束"));
}

void TestSubtitleWindow::byteCountFollowsTheText()
{
    ScratchConfig cfg(serial());
    Running r(cfg);
    r.window().show();
    QPlainTextEdit* memo = r.memo();
    auto* count = r.find<QLabel>(r.window(), "ByteCount");
    // Shows the bytes used out of 60.
    QCOMPARE(count->text(), QStringLiteral("0/60"));
    // Eleven Chinese characters and a line break, two bytes each.
    type(memo, QString(11, QChar(0x5B57)));
    QTest::keyClick(memo, Qt::Key_Return);
    QCoreApplication::processEvents();
    // 11 × 2 for the characters plus 2 for the line break gives 24.
    QCOMPARE(count->text(), QStringLiteral("24/60"));
    // Cut at the limit: the count shows what stays.
    QGuiApplication::clipboard()->setText(QString(30, QChar(0x5C4F)));
    memo->paste();
    QCoreApplication::processEvents();
    // 36 bytes are left, so 18 of the 30 pasted characters fit and the count reaches 60.
    QCOMPARE(count->text(), QStringLiteral("60/60"));
    // Undo takes back the shortened paste in one step, returning to 24.
    memo->undo();
    QCoreApplication::processEvents();
    QCOMPARE(count->text(), QStringLiteral("24/60"));
    memo->clear();
    QCoreApplication::processEvents();
    QCOMPARE(count->text(), QStringLiteral("0/60"));
}

void TestSubtitleWindow::emptyMemoSendsTheSummaryOnly()
{
    ScratchConfig cfg(serial());
    Running r(cfg);
    r.window().show();
    r.click("Button2");
    QVERIFY(r.waitIdle());
    // An empty memo gives one write and its log line, with no content frame and no pause before
    // it.
    QCOMPARE(r.played, (QStringList{"write wall 37 FF 00 00 00 00 00 00 00 00 00 00 00 00 FF",
                                    "log 37,FF,00,00,00,00,00,00,00,00,00,00,00,00,FF"}));
}

void TestSubtitleWindow::secondApplyQueues()
{
    ScratchConfig cfg(serial());
    Running r(cfg);
    r.window().show();
    // The memo holds "A", a line break and "B".
    QTest::keyClicks(r.memo(), QStringLiteral("A"));
    QTest::keyClick(r.memo(), Qt::Key_Return);
    QTest::keyClicks(r.memo(), QStringLiteral("B"));
    r.click("Button2");
    QVERIFY(r.program->sequencer().isBusy());  // in its 500 ms pause; the window stays usable
    // A click while the sequencer is busy queues a second plan instead of mixing into the first;
    // one plan waits.
    r.click("Button2");
    QCOMPARE(r.program->sequencer().pendingPlans(), 1);
    QVERIFY(r.waitIdle());
    const QStringList one{"write wall 37 00 41 00 0D 00 0A 00 42 00 00 00 00 00 9A", "pause 500",
                          "write wall 37 FF 9A 00 00 00 00 00 00 00 00 00 08 00 A1"};
    // Each apply plays the content frame, a 500 ms pause and a second frame. writes() leaves the
    // pause out, so the two applies give four writes in order, which shows they did not
    // interleave.
    QCOMPARE(r.writes(), (QStringList{one[0], one[2], one[0], one[2]}));
    QCOMPARE(r.played.count(QStringLiteral("pause 500")), 2);
}

void TestSubtitleWindow::settingCommandsGoToTheSelection()
{
    ScratchConfig cfg(serial());
    Running r(cfg);
    // Selects two cells, so the setting commands go to that selection.
    r.main().grid()->select(Selection{1, 1, 2, 1});
    SubtitleWindow& w = r.window();
    w.show();
    const struct {
        const char* group;
        const char* button;
        int index;
        const char* frame;
    } cases[] = {
        {"RadioGroup5", "Button7", 1, "D5 11 21 61 01 AA"}, {"RadioGroup1", "Button3", 2, "D5 11 21 62 02 AA"},
        {"RadioGroup2", "Button4", 0, "D5 11 21 63 00 AA"}, {"RadioGroup3", "Button5", 3, "D5 11 21 64 03 AA"},
        {"RadioGroup4", "Button6", 1, "D5 11 21 65 01 AA"}, {"rg1", "Button1", 1, "D5 11 21 66 01 AA"},
    };
    QStringList expected;
    // Each case picks an item in its group and presses that group's button. Every press must give
    // exactly one write, in click order.
    for (const auto& c : cases) {
        r.find<RadioGroup>(w, c.group)->item(c.index)->click();
        r.click(c.button);
        expected << QStringLiteral("write wall ") + QLatin1String(c.frame);
    }
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), expected);
}

void TestSubtitleWindow::syncFromBothWindows()
{
    ScratchConfig cfg(serial());
    Running r(cfg);
    r.window().show();
    // Button8 in the subtitle window and BitBtn29 in the main window each send the same sync frame
    // to the wall.
    r.click("Button8");
    QTest::mouseClick(r.find<QPushButton>(r.main(), "BitBtn29"), Qt::LeftButton);
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), (QStringList{"write wall D5 55 55 55 FF 55", "write wall D5 55 55 55 FF 55"}));
}

QTEST_MAIN(TestSubtitleWindow)
#include "tst_subtitlewindow.moc"
