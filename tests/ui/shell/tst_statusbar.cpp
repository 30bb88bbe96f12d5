// The status bar: the link's own place that no note writes over, the notes
// beside it, the progress field's end said whole, and the event list.

#include "runningprogram.h"

#include "actions/eventlistwindow.h"
#include "actions/operatoractions.h"
#include "engine.h"
#include "link/linkcontroller.h"
#include "link/linklifetime.h"
#include "link/linksession.h"
#include "plan/sequencer.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "shell/statusnoteplace.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// The fake serial port's name. serialConfig and bigPacedWall turn it into the "com port" setting
// through test::portPosition, so each config and its WithFakes must be given the same extra port
// list.
const QString kWallPort = QStringLiteral("ttyQVWALL");

// Starts the program with the extra fake port and a fake link, and finds status-bar widgets by
// object name.
struct WithFakes : test::RunningProgram {
    WithFakes(const ScratchConfig& cfg, QStringList extraPorts)
        : RunningProgram(cfg, {.extraPorts = extraPorts, .fakeLink = true})
    {
    }
    QLabel* label(const char* name) const { return find<QLabel>(QString::fromLatin1(name)); }
    // StatusBar1Panel0 is the link's own field; StatusNote is the notes field beside it.
    QString linkText() const { return label("StatusBar1Panel0")->text(); }
    QString noteText() const { return label("StatusNote")->text(); }
    // Triggers the English1 menu action, which the tests use to switch to the other language.
    void toggleLanguage() const { find<QAction>(QStringLiteral("English1"))->trigger(); }
};

// The serial link on the fake wall port, opened at start, in a language.
QString serialConfig(const QStringList& extra, int language, const QString& moreSettings = {})
{
    // Written in the program's ini form with CRLF line ends. moreSettings is appended after "auto
    // open port", so it lands in the [setting] section.
    return QStringLiteral("[config]\r\nNET连接=0\r\nlanguage=%1\r\n[setting]\r\ncom port=%2\r\nauto open port=1\r\n")
               .arg(language)
               .arg(test::portPosition(kWallPort, extra))
           + moreSettings;
}

// 15 × 15 with the video matrix on the wall port, 150 ms between matrix
// commands: a stop comes long before the 225th.
QString bigPacedWall(const QStringList& extra, int language)
{
    // The same port serves as both the wall's and the matrix's ("com port A"). 15 × 15 = 225 cells
    // at 150 ms apart makes the matrix part take about 33.75 s, so a stop in the test always lands
    // mid-run.
    return QStringLiteral("[config]\r\nNET连接=0\r\nrow=15\r\ncol=15\r\nlanguage=%1\r\n[setting]\r\ncom port=%2\r\n"
                          "auto open port=1\r\nauto reconnect=0\r\n矩阵联动=1\r\nauto open port A=1\r\ncom port A=%2\r\n"
                          "videomux=7\r\nmux_delay2=150\r\n")
        .arg(language)
        .arg(test::portPosition(kWallPort, extra));
}

// Nothing of the label's text is cut: it takes no more room than the label has.
bool shownWhole(const QLabel& label)
{
    // Compares the text's pixel width in the label's font with the width inside its margins; equal
    // widths count as whole.
    return label.fontMetrics().horizontalAdvance(label.text()) <= label.contentsRect().width();
}

}  // namespace

class TestStatusBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noNoteWritesOverTheLinkState_data();
    void noNoteWritesOverTheLinkState();
    void aStopIsSaidWholeInTheProgressField_data();
    void aStopIsSaidWholeInTheProgressField();
    void theEventListOpensFromTheMenuAndTheStatusBar();
    void aNoteTooLongSaysWhatHappened_data();
    void aNoteTooLongSaysWhatHappened();
    void aSceneSavedFromTheWindowIsNoted_data();
    void aSceneSavedFromTheWindowIsNoted();
};

void TestStatusBar::noNoteWritesOverTheLinkState_data()
{
    QTest::addColumn<QString>("link");      // how the link stands when the note comes
    QTest::addColumn<QString>("note");      // who says it: the action layer, the link's owner
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("linkText");  // a pattern: the reconnect's seconds run
    QTest::addColumn<QString>("otherLanguage");
    const struct {
        const char* link;
        const char* chinese;
        const char* english;
    } links[] = {
        {"serial open", "^连接已打开$", "^Link open$"},
        {"network open", "^连接已打开$", "^Link open$"},
        {"network connecting", "^正在连接$", "^Connecting$"},
        {"closed", "^连接已关闭$", "^Link closed$"},
        {"lost", "^连接已断开：peer gone$", "^Link lost: peer gone$"},
        {"reconnecting", "^正在重新连接（第 1 次，\\d+ 秒后）$", "^Reconnecting \\(attempt 1, in \\d+ s\\)$"},
    };
    // Six link states, two note sources and two languages give 24 rows.
    for (const auto& l : links) {
        for (const char* note : {"matrix", "link"}) {
            for (int language : {0, 1}) {
                const QString chinese = QString::fromUtf8(l.chinese);
                const QString english = QString::fromUtf8(l.english);
                // linkText is the pattern for the starting language and otherLanguage the pattern
                // for the other one, used after toggleLanguage. Both are regular expressions, so
                // \d+ in the reconnecting row accepts whatever seconds remain.
                QTest::addRow("%s, %s note, %s", l.link, note, language ? "English" : "Chinese")
                    << QString::fromLatin1(l.link) << QString::fromLatin1(note) << language
                    << (language ? english : chinese) << (language ? chinese : english);
            }
        }
    }
}

void TestStatusBar::noNoteWritesOverTheLinkState()
{
    QFETCH(QString, link);
    QFETCH(QString, note);
    QFETCH(int, language);
    QFETCH(QString, linkText);
    QFETCH(QString, otherLanguage);
    const QStringList extra{kWallPort};
    QString config;
    const bool network = link.startsWith(u"network");
    // Network rows use a network config. Only "network open" opens at start; "network connecting"
    // starts closed so the test can begin a connect itself.
    if (network)
        config = QStringLiteral("[config]\r\nCOM连接=0\r\nNET连接=1\r\nIP=192.168.1.20\r\nCom=23\r\nlanguage=%1\r\n"
                                "[setting]\r\nauto open port=%2\r\n")
                     .arg(language)
                     .arg(link == u"network open" ? 1 : 0);
    else if (link == u"closed")
        config = serialConfig(extra, language).replace(QStringLiteral("auto open port=1"), QStringLiteral("auto open port=0"));
    else
        config = serialConfig(extra, language, link == u"lost" ? QStringLiteral("auto reconnect=0\r\n") : QString());
    ScratchConfig cfg(config);
    WithFakes w(cfg, extra);
    // Start-up must settle before the test drives the link.
    QTRY_VERIFY(w.idle());
    if (link == u"network connecting") {
        // The connect waits for the test, which never lets it finish.
        test::TransportScript waits;
        // openWaits keeps the scripted transport's open from ever completing, so the link stays in
        // its connecting state.
        waits.openWaits = true;
        w.factory().script(QStringLiteral("192.168.1.20"), waits);
        // BitBtn1 starts the connect that the script holds.
        w.click("BitBtn1");
        QTRY_VERIFY(w.program->link().isConnecting());
    } else if (link != u"closed") {
        QTRY_VERIFY(w.program->link().isOpen());
    }
    if (link == u"lost" || link == u"reconnecting") {
        // Long waits: the attempt's countdown stays put while the test looks.
        w.main().linkSession().setRetryDelays(20000, 30000);
        // loseLine drops the last transport opened on the wall port; the QTRY waits for the link
        // to notice.
        w.factory().last(kWallPort)->loseLine();
        QTRY_VERIFY(!w.program->link().isOpen());
    }

    // The note names its source, so each row's note text is distinct.
    const QString said = language ? QStringLiteral("A note long enough to say something: %1").arg(note)
                                  : QStringLiteral("一条说明：%1").arg(note);
    // The same field must show notes from both sources: the action layer's statusNote and the link
    // lifetime's note.
    if (note == u"matrix")
        Q_EMIT w.program->actions().statusNote(said);
    else
        Q_EMIT w.program->engine().linkLifetime().note(said);
    QCOMPARE(w.noteText(), said);
    // The tooltip holds more than the note ahead of it, so only its end is checked.
    QVERIFY2(w.label("StatusNote")->toolTip().endsWith(said), qPrintable(w.label("StatusNote")->toolTip()));
    // The note is also written to the Memo1 log.
    QVERIFY(w.find<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText().contains(said));
    // The link field still shows the link's state, matched in the starting language, not the note.
    QVERIFY2(QRegularExpression(linkText).match(w.linkText()).hasMatch(), qPrintable(w.linkText()));
    QVERIFY(w.label("StatusBar1Panel0")->isVisible());

    // The other language: the link's state said again in it, the note left as it was said.
    w.toggleLanguage();
    QVERIFY2(QRegularExpression(otherLanguage).match(w.linkText()).hasMatch(), qPrintable(w.linkText()));
    // The note keeps the language it was said in; only the link field is said again after the
    // toggle.
    QCOMPARE(w.noteText(), said);
}

// summary is the start of the tooltip's full sentence. shown is the end of the field's visible
// text, with %1 filled in from the matrix commands actually sent. The English "lost" and "closed"
// summaries stop before the counts, which the test checks separately in either form.
void TestStatusBar::aStopIsSaidWholeInTheProgressField_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("summary");  // the whole sentence begins so
    QTest::addColumn<QString>("shown");    // the field's text ends so (%1: matrix commands sent)
    QTest::newRow("stop button, Chinese") << "stop" << 0 << "执行 15 × 15 — 已停止：屏幕命令已发送 1/1 条，矩阵命令 "
                                          << "停止：屏幕 1/1，矩阵 %1/225";
    QTest::newRow("stop button, English") << "stop" << 1 << "Run 15 × 15 — Stopped: 1 of 1 wall commands sent, "
                                          << "Stopped: wall 1/1, matrix %1/225";
    QTest::newRow("link lost, Chinese") << "lost" << 0 << "执行 15 × 15 — 连接中断，发送已停止：屏幕命令已发送 1/1 条"
                                        << "连接中断：屏幕 1/1，矩阵 %1/225";
    QTest::newRow("link lost, English") << "lost" << 1 << "Run 15 × 15 — Link lost, sending stopped: 1 of 1 wall"
                                        << "Link lost: wall 1/1, matrix %1/225";
    QTest::newRow("link closed, Chinese") << "close" << 0 << "执行 15 × 15 — 连接已关闭，发送已停止：屏幕命令已发送 1/1 条"
                                          << "连接关闭：屏幕 1/1，矩阵 %1/225";
    QTest::newRow("link closed, English") << "close" << 1 << "Run 15 × 15 — Link closed, sending stopped: 1 of 1 wall"
                                          << "Link closed: wall 1/1, matrix %1/225";
}

void TestStatusBar::aStopIsSaidWholeInTheProgressField()
{
    QFETCH(QString, how);
    QFETCH(int, language);
    QFETCH(QString, summary);
    QFETCH(QString, shown);
    const QStringList extra{kWallPort};
    ScratchConfig cfg(bigPacedWall(extra, language));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(w.program->link().isOpen());
    QTRY_VERIFY(w.idle());
    // Selects the whole 15 × 15 grid, so the run covers all 225 cells.
    main.grid()->select(Selection{1, 1, 15, 15});
    auto* signal = w.find<QComboBox>(QStringLiteral("ComboBox4"));
    // Choosing VIDEO gives the run matrix commands to send.
    signal->setCurrentIndex(signal->findText(QStringLiteral("VIDEO")));
    w.find<QPushButton>(QStringLiteral("BitBtn3"))->click();
    auto* text = w.label("PlanProgressText");
    // The progress field appears once the run started by BitBtn3 is under way.
    QTRY_VERIFY(text->isVisible());
    // Five writes are the light-up, the wall frame and three matrix commands, so the stop below
    // always comes mid-run.
    QTRY_VERIFY(w.portWrites().size() >= 5);
    // "stop" uses the run's own stop button, "close" closes the link with BitBtn2, and any other
    // value ("lost") drops the line.
    if (how == u"stop")
        w.find<QPushButton>(QStringLiteral("PlanStop"))->click();
    else if (how == u"close")
        w.find<QPushButton>(QStringLiteral("BitBtn2"))->click();
    else
        w.factory().last(kWallPort)->loseLine();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    // The light-up at start, the wall frame, then the matrix commands.
    const int matrixSent = int(w.portWrites().size()) - 2;
    // For example, 12 port writes mean 10 matrix commands, expected in the tooltip as "10/225" or
    // "10 of 225" and at the end of the field's text.
    QVERIFY2(text->toolTip().startsWith(summary), qPrintable(text->toolTip()));
    QVERIFY2(text->toolTip().contains(QStringLiteral("%1/225").arg(matrixSent))
                 || text->toolTip().contains(QStringLiteral("%1 of 225").arg(matrixSent)),
             qPrintable(text->toolTip()));
    QVERIFY2(text->text().endsWith(shown.arg(matrixSent)), qPrintable(text->text()));
    // The shortened form must fit the field uncut, with no ellipsis anywhere.
    QVERIFY2(shownWhole(*text), qPrintable(text->text()));
    QVERIFY(!text->text().contains(u'…'));
}

void TestStatusBar::theEventListOpensFromTheMenuAndTheStatusBar()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(serialConfig(extra, 0));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(w.program->link().isOpen());
    QTRY_VERIFY(w.idle());
    QVERIFY(!main.eventListIfMade());  // made when first opened

    w.find<QToolButton>(QStringLiteral("EventListButton"))->click();
    EventListWindow* list = main.eventListIfMade();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    auto* rows = list->findChild<QTreeWidget*>(QStringLiteral("EventList"));
    // Rows are counted before the actions below, which are then found by their positions after
    // this count.
    const int before = rows->topLevelItemCount();
    QVERIFY(before >= 1);  // the light-up at start
    list->close();

    // A refused remote action and a window action reach the open list as they happen.
    w.find<QAction>(QStringLiteral("EventList1"))->trigger();
    QCOMPARE(main.eventListIfMade(), list);
    QVERIFY(list->isVisible());
    // A power-off from the window, which adds the first new row.
    w.find<QPushButton>(QStringLiteral("BitBtn6"))->click();  // "电源关"
    QTRY_VERIFY(w.idle());
    // With the link closed, the remote power-on is refused but still listed, which adds the second
    // new row.
    w.setLinkOpen(false);
    QVERIFY(!w.program->actions().power(true, actions::Origin::Remote).ok());
    QTRY_COMPARE(rows->topLevelItemCount(), before + 2);
    const QTreeWidgetItem* last = rows->topLevelItem(before + 1);
    // Column 1 holds the origin's name and column 3 the outcome.
    QCOMPARE(last->text(1), QStringLiteral("中控"));
    QCOMPARE(last->text(3), QStringLiteral("refused: link closed"));
    // Filtering by the "remote" origin hides the window's row and keeps the refused remote row.
    list->showOrigin(QStringLiteral("remote"));
    QVERIFY(rows->topLevelItem(before)->isHidden());
    QVERIFY(!last->isHidden());
}

void TestStatusBar::aNoteTooLongSaysWhatHappened_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("head");  // what is shown where the whole does not fit
    // head is the note up to and including its colon, followed by an ellipsis.
    QTest::newRow("Chinese") << "矩阵未切换：通讯设置中视频矩阵控制端口的矩阵联动未选中" << "矩阵未切换：…";
    QTest::newRow("English") << "Matrix not switched: matrix linkage of the video matrix control port is off"
                             << "Matrix not switched:…";
}

void TestStatusBar::aNoteTooLongSaysWhatHappened()
{
    QFETCH(QString, note);
    QFETCH(QString, head);
    // The clock is fixed, so the time prefix of the tooltip is known in advance.
    StatusNotePlace place([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); });
    place.say(note);
    const QFontMetrics fm = place.fontMetrics();
    // The width of the text plus 4 pixels leaves room for the whole note, which must then be shown
    // uncut.
    place.resize(fm.horizontalAdvance(note) + 4, 20);
    QCOMPARE(place.shownText(), note);
    // With room for the head only, the place shows the head instead of cutting the sentence
    // anywhere.
    place.resize(fm.horizontalAdvance(head) + 4, 20);
    QCOMPARE(place.shownText(), head);
    // Narrower still: cut where the room ends, the whole in the tooltip with its time.
    place.resize(fm.horizontalAdvance(head) / 2, 20);
    QVERIFY(place.shownText().endsWith(u'…'));
    QVERIFY(fm.horizontalAdvance(place.shownText()) <= place.contentsRect().width());
    // The tooltip holds the full note after the time and two spaces, whatever the width.
    QCOMPARE(place.toolTip(), QStringLiteral("09:05:07  ") + note);
}

void TestStatusBar::aSceneSavedFromTheWindowIsNoted_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("note");
    QTest::newRow("the window, Chinese") << 0 << int(actions::Origin::Window) << "预案 2 已保存";
    QTest::newRow("the window, English") << 1 << int(actions::Origin::Window) << "Scene 2 saved";
    // Another front end's save is in the event list, not among the window's notes.
    QTest::newRow("the web panel") << 0 << int(actions::Origin::Web) << "";
}

void TestStatusBar::aSceneSavedFromTheWindowIsNoted()
{
    QFETCH(int, language);
    QFETCH(int, origin);
    QFETCH(QString, note);
    const QStringList extra{kWallPort};
    ScratchConfig cfg(serialConfig(extra, language));
    WithFakes w(cfg, extra);
    QTRY_VERIFY(w.program->link().isOpen());
    QTRY_VERIFY(w.idle());
    const QString linkBefore = w.linkText();
    // Saves scene 2 with the row's origin; the call must return non-zero.
    QVERIFY(w.program->actions().runScene(actions::SceneOp::Save, 2, actions::Origin(origin)) != 0);
    QTRY_VERIFY(w.idle());
    // An empty expected note means the field must stay empty for a save from another front end.
    QCOMPARE(w.noteText(), note);
    // Noting the save must not change the link field.
    QCOMPARE(w.linkText(), linkBefore);
}

// Defines main(), which makes a TestStatusBar and runs its private slots.
QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
