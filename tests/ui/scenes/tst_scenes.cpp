// The scene pages and windows in the running program, on a fake wall port:
// the buttons' frames, renaming, the mini panel, the cycle's prompt, the
// browses and cycles driven tick by tick, and the schedule on a clock the
// test sets.

#include "runningprogram.h"

#include "session/appstate.h"
#include "config/systemconfigdialog.h"
#include "config/configstore.h"
#include "link/commsettingsdialog.h"
#include "link/linkcontroller.h"
#include "manualtime.h"
#include "scenes/browsepages.h"
#include "scenes/matrixcyclepage.h"
#include "actions/operatoractions.h"
#include "timed/timedfunctions.h"
#include "scenes/schedulepage.h"
#include "scenes/scenespage.h"
#include "scenes/statusclock.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/program.h"
#include "base/shellcontext.h"
#include "common/noticebar.h"
#include "wall/wallgridwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

// Registers Selection with Qt's meta-type system, so it can be a QTest data column and be read
// back with QFETCH in the power-off test.
Q_DECLARE_METATYPE(qv::Selection)

using namespace qv;
using namespace qv::ui;

namespace {

// Used both in the cfg text and in extraPorts, so the port named in the config is one the fake
// factory offers; loseLine later finds the fake device by the same name.
const QString kWallPort = QStringLiteral("ttyQVWALL");

// The wall port opened at start-up; both matrix ports on it too, so that
// matrix commands show among the wall's writes.
struct Wall : test::RunningProgram {
    // The cfg.ini the program reads and writes. Tests reopen it with ConfigStore to see what
    // really reached the disk, not what the program holds in memory.
    ScratchConfig cfg;

    // `more` follows the [setting] lines; `config` goes into [config].
    explicit Wall(const QString& more = {}, const QString& config = {})
    {
        // The first arg() fills %1 with the port's position and the second fills %2, which sits
        // before [setting] so `config` lands in [config]. `more` is appended after both arg()
        // calls, so placeholder-like text in it is never replaced, and it may open sections of its
        // own such as [scene] or [schedule].
        cfg.write(QStringLiteral("[config]\r\nNET连接=0\r\n%2[setting]\r\ncom port=%1\r\ncom port A=%1\r\n"
                                 "com port B=%1\r\nauto open port=1\r\nvideomux=7\r\nvideo_id=01\r\n")
                      .arg(test::portPosition(kWallPort, {kWallPort}))
                      .arg(config)
                  + more);
        // The fake link plus the extra port let the program open the wall port at start-up, since
        // the cfg sets "auto open port=1".
        run(cfg.path(), {.extraPorts = {kWallPort}, .fakeLink = true});
        // One frame is expected at start-up. QTRY keeps polling until it arrives, and the test
        // fails if anything else was written.
        QTRY_COMPARE(writes(), QStringList{"D5 11 FF 10 01 AA"});  // the start-up power-on
        QTRY_VERIFY(idle());
        // Clearing the factory's journal empties what writes() returns, so each test compares only
        // the frames its own steps caused. Several tests check that writes() is empty at the end.
        factory().journal.clear();
    }
    // The program lives in the base class, which is destroyed after this class's members. Without
    // the reset, cfg would be deleted while the program still used its file.
    ~Wall() { program.reset(); }  // before the cfg.ini it uses
    // The bytes written to the fake port, in order.
    QStringList writes() const
    {
        QStringList out;
        // section(u' ', 2) drops the first two space-separated fields and keeps the rest, so only
        // the frame's bytes are left for the comparisons.
        for (const QString& e : portWrites())
            out << e.section(u' ', 2);
        return out;
    }
    // The last n journal lines as "origin: action = outcome".
    QStringList journal(int n) const
    {
        QStringList out;
        // journalTail(n) returns at most the last n entries, oldest first. Tests ask for one or
        // two entries to check the origin ("cycle", "browse", "schedule", "window") and the
        // outcome of the latest actions.
        for (const auto& e : program->actions().journalTail(n))
            out << QStringLiteral("%1: %2 = %3").arg(e.origin, e.action, e.outcome);
        return out;
    }
    template <typename P>
    P* page(const char* name) const
    {
        // Tests reach every page's widgets through this helper. scheduleOnOutlivesARestart relies
        // on it handing back a built page even when that page was never shown.
        return main().pages().built<P>(pageNamed(name));
    }
};

// Looks a window up by objectName among all top-level widgets, and returns nullptr when none has
// that name. The rename, mini-panel and prompt windows are found this way.
QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    return nullptr;
}

}  // namespace

// Each slot builds its own Wall, so every test starts a fresh program on a fresh cfg.ini. A _data
// slot supplies the rows that its test slot reads back with QFETCH.
class TestScenes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsSendTheSceneOfTheList();
    void startSceneSelectsTheEntry_data();
    void startSceneSelectsTheEntry();
    void actionsSelectTheSceneAndRunIt();
    void renameWritesAllSixteenNames();
    void renameInEnglishAndRefusedWithoutAnEntry();
    void miniPanelRecallsAndComesBack();
    void miniPanelReturnLeavesTheWindowAsItWas();
    void saveAsksBeforeItOverwrites_data();
    void saveAsksBeforeItOverwrites();
    void powerOffOfTheWholeWallAsksFirst_data();
    void powerOffOfTheWholeWallAsksFirst();
    void closingAsksWhileSomethingRuns_data();
    void closingAsksWhileSomethingRuns();
    void promptHidesAndRestoresTheWindows();
    void sceneCycleQueuesOneStepAndStopsAtOnce();
    void sceneCycleReportsABadTimeOnce();
    void sceneCycleListShowsTheSceneOnTheWall();
    void promptShowsTheSceneAndTheSecondsLeft_data();
    void promptShowsTheSceneAndTheSecondsLeft();
    void windowsComeBackAsTheyWereLeft();
    void matrixBrowseStepsAndStopsOnABadField();
    void sceneBrowseWritesItsKeys();
    void aBrowseIntervalBelowOneEndsThatBrowseOnce();
    void startBoxesThatAreNoNumberAreReportedOnceAtAShow();
    void matrixCycleRunsAndIsStoredAtExit();
    void browsesAndCyclesStopWithTheLink_data();
    void browsesAndCyclesStopWithTheLink();
    void scheduleOnTheTestsClock();
    void scheduleOnOutlivesARestart();
    void aStartUpTimeThatIsNoTimeTakesTheDefault();
    void aTimeThatCannotBeWrittenIsReported();
    void captionsInBothLanguages();
    void clockShowsTheWeekday();
};

// Typing 12 into the start box selects entry 11, and the three buttons then send their frames for
// scene 12. Its number shows as 0C in each frame, and only the command byte differs between them.
void TestScenes::buttonsSendTheSceneOfTheList()
{
    Wall w;
    auto* page = w.page<ScenesPage>("TabSheet5");
    // Setting the start box also moves the list. startSceneSelectsTheEntry shows that a typed n
    // selects entry n-1, so the buttons act on the twelfth scene.
    w.find<QLineEdit>(page, "LabeledEdit18")->setText(QStringLiteral("12"));
    for (const char* b : {"BitBtn12", "BitBtn13", "BitBtn34"})
        w.find<QPushButton>(page, b)->click();
    QTRY_VERIFY(w.idle());
    // Linkage off: the save still sends the video preset protocol's (none at 7).
    QCOMPARE(w.writes(), (QStringList{"D5 11 FF A0 0C AA", "D5 11 FF A1 0C AA", "D5 11 FF A2 0C AA"}));
    // Free text in the list is no entry: scene 0.
    auto* list = w.find<QComboBox>(page, "ComboBox3");
    // selectAll followed by keyClicks replaces the editable combo's text. "lobby" matches no item,
    // so the index drops to -1 while the text stays, and a recall then sends scene 0.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("lobby"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->currentText(), QStringLiteral("lobby"));
    w.find<QPushButton>(page, "BitBtn13")->click();
    // value(3) returns an empty string until a fourth frame exists, so QTRY keeps polling instead
    // of indexing past the end.
    QTRY_COMPARE(w.writes().value(3), QStringLiteral("D5 11 FF A1 00 AA"));
}

// Numbers from 1 to 16 select entry n-1. Row "3" gives 2 and row "16" gives 15. Row "0" and row
// "17" fall outside and clear the selection to -1, and text that is no number leaves the entry
// that was selected before.
void TestScenes::startSceneSelectsTheEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("entry");
    QTest::newRow("3") << "3" << 2;
    QTest::newRow("16") << "16" << 15;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("17") << "17" << -1;
    QTest::newRow("no number changes nothing") << "x" << 4;
}

void TestScenes::startSceneSelectsTheEntry()
{
    QFETCH(QString, typed);
    QFETCH(int, entry);
    Wall w;
    auto* page = w.page<ScenesPage>("TabSheet5");
    auto* list = w.find<QComboBox>(page, "ComboBox3");
    // Entry 4 is preset so that the row with no number can show that the list was left untouched.
    list->setCurrentIndex(4);
    w.find<QLineEdit>(page, "LabeledEdit18")->setText(typed);
    QCOMPARE(list->currentIndex(), entry);
}

void TestScenes::actionsSelectTheSceneAndRunIt()
{
    // The zero response times let each plan finish without waiting. The closing test shows that
    // mux_delay1 delays the end of a save.
    Wall w(QStringLiteral("矩阵联动=1\r\nmux_delay1=0\r\nmux_delay2=0\r\ncomm_send_cfg=1\r\n"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    QSignalSpy ended(&w.program->sequencer(), &Sequencer::planEnded);
    OperatorActions& layer = w.program->actions();
    // A call from the remote front end both selects the page's entry and queues a plan. Scene 3
    // becomes index 2, and the returned id is the one that planEnded later carries.
    const PlanId id = layer.runScene(actions::SceneOp::Recall, 3, actions::Origin::Remote);
    QVERIFY(id != 0);
    QCOMPARE(w.find<QComboBox>(page, "ComboBox3")->currentIndex(), 2);
    // The test waits for the first planEnded and then checks that its argument is the id that
    // runScene returned.
    QTRY_VERIFY(!ended.isEmpty());
    QCOMPARE(ended.first().at(0).value<PlanId>(), id);
    QCOMPARE(w.writes(), QStringList{"D5 11 FF A1 03 AA"});
    layer.runScene(actions::SceneOp::Show, 16, actions::Origin::Remote);
    layer.runScene(actions::SceneOp::Save, 0, actions::Origin::Remote);
    QTRY_VERIFY(w.idle());
    // mid(1) skips the earlier recall. Show 16 gives the byte 10 and save 0 gives 00, and scene 0
    // selects no entry, so the list index becomes -1.
    QCOMPARE(w.writes().mid(1), (QStringList{"D5 11 FF A2 10 AA", "D5 11 FF A0 00 AA"}));
    QCOMPARE(w.find<QComboBox>(page, "ComboBox3")->currentIndex(), -1);
}

// Only scene3 is stored, yet a rename writes all sixteen [scene] keys. Entries without a key keep
// their default "sceneN" text, and the renamed one gets the new text.
void TestScenes::renameWritesAllSixteenNames()
{
    Wall w(QStringLiteral("[scene]\r\nscene3=Lobby\r\n"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    auto* list = w.find<QComboBox>(page, "ComboBox3");
    QCOMPARE(list->itemText(2), QStringLiteral("Lobby"));
    QCOMPARE(list->itemText(4), QStringLiteral("scene5"));  // a missing key shows its own name
    list->setCurrentIndex(2);
    // Button2 opens the rename window with the selected entry's text already in Edit1.
    w.find<QPushButton>(page, "Button2")->click();
    QWidget* rename = topLevel("TForm9");
    QVERIFY(rename && rename->isVisible());
    QCOMPARE(rename->windowTitle(), QStringLiteral("更改名称"));
    QCOMPARE(w.find<QLabel>(rename, "Label1")->text(), QStringLiteral("输入更改名称"));
    auto* edit = w.find<QLineEdit>(rename, "Edit1");
    QCOMPARE(edit->text(), QStringLiteral("Lobby"));
    edit->setText(QStringLiteral("Night watch"));
    // The spy is attached just before the confirm, so its count of one belongs to this rename
    // alone.
    QSignalSpy namesChanged(&w.program->actions(), &OperatorActions::sceneNamesChanged);
    w.find<QPushButton>(rename, "Button1")->click();
    QVERIFY(!rename->isVisible());
    // The web panel hears of it and reads the new name.
    QCOMPARE(namesChanged.size(), 1);
    QCOMPARE(w.program->actions().sceneNames().value(2), QStringLiteral("Night watch"));
    QCOMPARE(list->currentIndex(), 2);
    QCOMPARE(list->currentText(), QStringLiteral("Night watch"));
    // The file is reopened from disk, so the check sees what was written rather than the program's
    // cached values.
    ConfigStore after(w.cfg.path());
    // Each of the sixteen keys must exist, with only scene3 changed. QVERIFY2 prints the failing
    // n.
    for (int n = 1; n <= 16; ++n) {
        QVERIFY2(after.contains(QStringLiteral("scene"), QStringLiteral("scene%1").arg(n)), qPrintable(QString::number(n)));
        QCOMPARE(after.get(keys::sceneName(n)),
                 n == 3 ? QStringLiteral("Night watch") : QStringLiteral("scene%1").arg(n));
    }
    // A successful rename shows no box at all.
    QVERIFY(w.notifier.boxes.isEmpty());
}

// With free text in the list no entry is selected, so "Change" is refused. One Error box appears,
// cfg.ini stays byte for byte as it was, and the rename window stays open until Cancel.
void TestScenes::renameInEnglishAndRefusedWithoutAnEntry()
{
    Wall w({}, QStringLiteral("language=1\r\n"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    auto* list = w.find<QComboBox>(page, "ComboBox3");
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("typed"));
    // The byte snapshot proves that the refused rename wrote nothing to the file.
    const QByteArray before = w.cfg.bytes();
    w.find<QPushButton>(page, "Button2")->click();
    QWidget* rename = topLevel("TForm9");
    QCOMPARE(rename->windowTitle(), QStringLiteral("Change Name"));
    QCOMPARE(w.find<QLabel>(rename, "Label1")->text(), QStringLiteral("Input New Name"));
    QCOMPARE(w.find<QPushButton>(rename, "Button1")->text(), QStringLiteral("Change"));
    QCOMPARE(w.find<QPushButton>(rename, "Button2")->text(), QStringLiteral("Cancel"));
    w.find<QPushButton>(rename, "Button1")->click();
    QCOMPARE(w.notifier.boxes.size(), 1);
    QCOMPARE(w.notifier.boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(w.cfg.bytes(), before);
    QVERIFY(rename->isVisible());
    w.find<QPushButton>(rename, "Button2")->click();  // "取消"
    QVERIFY(!rename->isVisible());
}

void TestScenes::miniPanelRecallsAndComesBack()
{
    // Linkage is on and port A opens on its own, yet a recall from the mini panel sends only the
    // wall frame, as the check below shows.
    Wall w(QStringLiteral("矩阵联动=1\r\nauto open port A=1\r\n[scene]\r\nscene12=Night\r\n"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    w.find<QComboBox>(page, "ComboBox3")->setCurrentIndex(11);
    // The comm settings dialog is opened so the test can see that the mini panel hides it along
    // with the main window.
    w.program->commSettings().show();
    auto* log = w.find<QPlainTextEdit>(&w.main(), "Memo1");
    log->appendPlainText(QStringLiteral("kept"));
    w.find<QPushButton>(page, "Button4")->click();
    QWidget* mini = topLevel("TForm10");
    QVERIFY(mini && mini->isVisible());
    // The mini panel stays on top and is application modal, so the hidden windows cannot be
    // reached while it is up.
    QVERIFY(mini->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(mini->windowModality(), Qt::ApplicationModal);
    QVERIFY(!w.main().isVisible());
    QVERIFY(!w.program->commSettings().isVisible());
    auto* list = w.find<QComboBox>(mini, "ComboBox3");
    // The panel's own list holds all sixteen names, with the page's selection (entry 11, "Night")
    // carried over.
    QCOMPARE(list->count(), 16);
    QCOMPARE(list->currentIndex(), 11);
    QCOMPARE(list->currentText(), QStringLiteral("Night"));
    QCOMPARE(w.find<QPushButton>(mini, "Button1")->text(), QStringLiteral("场景调取"));
    w.find<QPushButton>(mini, "Button1")->click();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes(), QStringList{"D5 11 FF A1 0C AA"});  // nothing to the matrices
    w.find<QPushButton>(mini, "Button2")->click();
    QVERIFY(!mini->isVisible());
    QVERIFY(w.main().isVisible());
    // mainWindowLoaded stays set, so the return counts as a later show of the window and not as a
    // first load.
    QVERIFY(w.program->state().mainWindowLoaded);
    // The window comes back as it was left: the log and the names stay.
    QVERIFY(log->toPlainText().contains(QStringLiteral("kept")));
    QCOMPARE(w.find<QComboBox>(page, "ComboBox3")->itemText(11), QStringLiteral("Night"));
    // The show after returning queues one more frame of its own, so the test waits for idle before
    // counting writes.
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes().size(), 2);  // the later show's power-on of auto light-up
}

// Coming back from the mini panel must keep the tab, the channel index, the log, the position and
// the size exactly as the operator left them.
void TestScenes::miniPanelReturnLeavesTheWindowAsItWas()
{
    Wall w;
    MainWindow& main = w.main();
    auto* page = w.page<ScenesPage>("TabSheet5");
    auto* tabs = w.find<QTabWidget>(&main, "PageControl1");
    auto* channel = w.find<QComboBox>(&main, "ComboBox5");
    auto* log = w.find<QPlainTextEdit>(&main, "Memo1");
    tabs->setCurrentWidget(page);
    channel->setCurrentIndex(6);
    log->appendPlainText(QStringLiteral("before the panel"));
    // An odd offset moves the window away from its default place, so any repositioning on return
    // would change pos().
    main.move(main.pos() + QPoint(37, 23));
    const QPoint place = main.pos();
    const QSize size = main.size();

    w.find<QPushButton>(page, "Button4")->click();
    QWidget* mini = topLevel("TForm10");
    QVERIFY(mini && mini->isVisible() && !main.isVisible());
    w.find<QPushButton>(mini, "Button2")->click();  // "返回"
    QVERIFY(main.isVisible());

    // The next "执行" switches the input the operator chose, on the page they were on.
    QCOMPARE(channel->currentIndex(), 6);
    QCOMPARE(tabs->currentWidget(), page);
    QVERIFY(log->toPlainText().contains(QStringLiteral("before the panel")));
    QCOMPARE(main.pos(), place);
    QCOMPARE(main.size(), size);
}

// The rows cover a declined save, an agreed save and an English prompt. The question names scene 3
// by its stored name.
void TestScenes::saveAsksBeforeItOverwrites_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("writes");
    const QStringList saved{"D5 11 FF A0 03 AA"};
    QTest::newRow("declined") << 0 << false << QStringLiteral("保存将覆盖预案 3“Lobby”，继续吗？") << QStringList{};
    QTest::newRow("agreed") << 0 << true << QStringLiteral("保存将覆盖预案 3“Lobby”，继续吗？") << saved;
    QTest::newRow("english") << 1 << true << QStringLiteral("Saving overwrites scene 3 “Lobby”. Go on?") << saved;
}

void TestScenes::saveAsksBeforeItOverwrites()
{
    QFETCH(int, language);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, writes);
    Wall w(QStringLiteral("[scene]\r\nscene3=Lobby\r\n"), QStringLiteral("language=%1\r\n").arg(language));
    auto* page = w.page<ScenesPage>("TabSheet5");
    w.find<QComboBox>(page, "ComboBox3")->setCurrentIndex(2);
    // This is the fake notifier's reply to the next question box. false declines the save, so no
    // frame is sent.
    w.notifier.answer = answer;
    w.find<QPushButton>(page, "BitBtn12")->click();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.notifier.boxes.size(), 1);
    QCOMPARE(w.notifier.boxes[0].kind, QStringLiteral("question"));
    // The question's caption is the save button's own text.
    QCOMPARE(w.notifier.boxes[0].caption, w.find<QPushButton>(page, "BitBtn12")->text());
    QCOMPARE(w.notifier.boxes[0].text, question);
    QCOMPARE(w.writes(), writes);
    // A recall overwrites nothing and asks nothing.
    w.find<QPushButton>(page, "BitBtn13")->click();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.notifier.boxes.size(), 1);
}

// The cfg sets row=3 and col=3, so Selection{1,1,3,3} covers the whole wall and {1,1,2,3} only
// part of it. Only a whole-wall power-off asks first. The schedule page's Button18 and the main
// window's BitBtn6 send different frames for the same whole wall.
void TestScenes::powerOffOfTheWholeWallAsksFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");  // empty: none asked
    QTest::addColumn<QStringList>("writes");
    const Selection wall{1, 1, 3, 3};
    const QString chinese = QStringLiteral("关闭整面墙“Hall A”的电源？");
    const QString english = QStringLiteral("Switch the whole wall “Hall A” off?");
    const QStringList off{"D5 11 FF 10 00 AA"};
    QTest::newRow("关机时间 declined") << "Button18" << wall << 0 << false << chinese << QStringList{};
    QTest::newRow("关机时间 agreed") << "Button18" << wall << 0 << true << chinese << off;
    QTest::newRow("Shutdown Time agreed") << "Button18" << wall << 1 << true << english << off;
    QTest::newRow("电源关 on the whole wall declined") << "BitBtn6" << wall << 0 << false << chinese << QStringList{};
    QTest::newRow("电源关 on the whole wall agreed") << "BitBtn6" << wall << 0 << true << chinese
                                                  << QStringList{"D5 11 33 10 00 AA"};
    QTest::newRow("电源关 on part of the wall") << "BitBtn6" << Selection{1, 1, 2, 3} << 0 << false << QString()
                                              << QStringList{"D5 11 23 10 00 AA"};
}

void TestScenes::powerOffOfTheWholeWallAsksFirst()
{
    QFETCH(QString, button);
    QFETCH(Selection, selection);
    QFETCH(int, language);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, writes);
    // "Hall A" is the wall name that the question quotes. row and col size the grid that the
    // selection is checked against.
    Wall w({}, QStringLiteral("name=Hall A\r\nrow=3\r\ncol=3\r\nlanguage=%1\r\n").arg(language));
    w.main().grid()->select(selection);
    w.notifier.answer = answer;
    // Button18 lives on the schedule page and BitBtn6 on the main window. The static_cast gives
    // both branches of the conditional the same type.
    QWidget* in = button == u"Button18" ? static_cast<QWidget*>(w.page<SchedulePage>("TabSheet16")) : &w.main();
    w.find<QPushButton>(in, button)->click();
    QTRY_VERIFY(w.idle());
    if (question.isEmpty()) {
        QVERIFY(w.notifier.boxes.isEmpty());
    } else {
        QCOMPARE(w.notifier.boxes.size(), 1);
        QCOMPARE(w.notifier.boxes[0].kind, QStringLiteral("question"));
        QCOMPARE(w.notifier.boxes[0].text, question);
    }
    QCOMPARE(w.writes(), writes);
}

// The rows cover nothing running, a save still under way, the schedule, the matrix cycle and a
// scene browse. The expected question is a prefix, because the real text continues after it.
void TestScenes::closingAsksWhileSomethingRuns_data()
{
    QTest::addColumn<QString>("running");  // "", "action", "schedule", "matrix cycle", "scene browse"
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");  // a part of it; empty: none asked
    QTest::newRow("nothing runs") << "" << false << QString();
    QTest::newRow("an action plays, declined") << "action" << false << QStringLiteral("“保存预案 2”正在进行。");
    QTest::newRow("an action plays, agreed") << "action" << true << QStringLiteral("“保存预案 2”正在进行。");
    QTest::newRow("the schedule is on, declined") << "schedule" << false << QStringLiteral("正在运行：定时开关机。");
    QTest::newRow("the schedule is on, agreed") << "schedule" << true << QStringLiteral("正在运行：定时开关机。");
    QTest::newRow("the matrix cycle runs, declined") << "matrix cycle" << false << QStringLiteral("正在运行：矩阵循环。");
    QTest::newRow("a scene browse runs, agreed") << "scene browse" << true << QStringLiteral("正在运行：预案浏览。");
}

void TestScenes::closingAsksWhileSomethingRuns()
{
    QFETCH(QString, running);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    // Saving waits the response time after the wall's frame: long enough to close meanwhile.
    Wall w(QStringLiteral("mux_delay1=1500\r\n"));
    MainWindow& main = w.main();
    if (running == u"action") {
        auto* scenes = w.page<ScenesPage>("TabSheet5");
        // Selecting entry 2 and saving starts a plan. Once its first frame is written, the plan
        // sits in the 1500 ms response wait while the window is closed.
        scenes->selectScene(2);
        scenes->saveCurrent();
        QTRY_COMPARE(w.writes().size(), 1);
    } else if (running == u"schedule") {
        w.find<QCheckBox>(w.page<SchedulePage>("TabSheet16"), "CheckBox5")->setChecked(true);
    } else if (running == u"matrix cycle") {
        // The matrix cycle is started straight through its runner rather than through the page's
        // button.
        w.page<MatrixCyclePage>("TabSheet11")->runner().start();
    } else if (running == u"scene browse") {
        w.page<SceneBrowsePage>("TabSheet7")->runner().toggle();
    }
    // The action row must not wait for idle, since the save is meant to still be running. The ||
    // short-circuits before idle() is polled in that case.
    QTRY_VERIFY(running == u"action" || w.idle());
    w.notifier.answer = answer;
    // The spy exists before close() is called, so no closingFinished can be missed.
    QSignalSpy done(&main, &MainWindow::closingFinished);
    main.close();
    if (question.isEmpty()) {
        QVERIFY(w.notifier.boxes.isEmpty());
        QTRY_COMPARE(done.size(), 1);
        return;
    }
    QCOMPARE(w.notifier.boxes.size(), 1);
    QCOMPARE(w.notifier.boxes[0].kind, QStringLiteral("question"));
    // startsWith is used because the prompt goes on after the named part. QVERIFY2 prints the
    // whole text on failure.
    QVERIFY2(w.notifier.boxes[0].text.startsWith(question), qPrintable(w.notifier.boxes[0].text));
    // A declined close leaves the window open. The 50 ms wait shows that no closingFinished
    // follows, and the final QTRY lets a pending save finish before the Wall is torn down.
    if (!answer) {
        QVERIFY(!main.isClosing());
        QTest::qWait(50);
        QCOMPARE(done.size(), 0);
        QVERIFY(main.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.idle(), 5000);
        return;
    }
    // When agreed during a save, the close waits for the plan. Until then closingFinished has not
    // fired, and the status note says what is being waited for.
    if (running == u"action") {
        // The close waits for the save's end, and says so among the notes, beside the link's state.
        QCOMPARE(w.find<QLabel>(&main, "StatusNote")->text(), QStringLiteral("正在等待“保存预案 2”结束，然后关闭程序…"));
        QVERIFY(w.find<QLabel>(&main, "StatusBar1Panel0")->isVisible());
        QCOMPARE(done.size(), 0);
    }
    // The 5000 ms timeout is well above the 1500 ms response wait that the save still has to sit
    // out.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    QCOMPARE(w.notifier.boxes.size(), 1);  // asked once
}

// The start box is 2, the end box 4 and the interval 25 s. The timer therefore runs at 25000 ms,
// and the list shows index 1 (scene 2) before any recall is sent.
void TestScenes::promptHidesAndRestoresTheWindows()
{
    Wall w;
    auto* page = w.page<ScenesPage>("TabSheet5");
    w.find<QLineEdit>(page, "LabeledEdit18")->setText(QStringLiteral("2"));
    w.find<QLineEdit>(page, "LabeledEdit19")->setText(QStringLiteral("4"));
    w.find<QSpinBox>(page, "SpinEdit2")->setValue(25);
    w.program->commSettings().show();
    auto* log = w.find<QPlainTextEdit>(&w.main(), "Memo1");
    log->appendPlainText(QStringLiteral("kept"));
    auto* start = w.find<QPushButton>(page, "BitBtn31");
    start->click();
    QWidget* prompt = topLevel("TFrmTiShi");
    QVERIFY(prompt && prompt->isVisible());
    QCOMPARE(prompt->windowTitle(), QStringLiteral("多显示器提示信息"));
    QCOMPARE(prompt->windowModality(), Qt::ApplicationModal);
    QVERIFY(!(prompt->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!w.main().isVisible());  // offscreen blends no windows: hidden instead
    QVERIFY(!w.program->commSettings().isVisible());
    QVERIFY(!start->isEnabled());
    // The cycle's timer is found among its children by object name.
    auto* timer = page->cycle().findChild<QTimer*>(QStringLiteral("Timer3"));
    QVERIFY(timer->isActive());
    // The interval of 25 seconds is kept in milliseconds: 25 × 1000 = 25000.
    QCOMPARE(timer->interval(), 25000);
    // Starting moves the list to the start scene at once, although nothing has been written to the
    // wall yet.
    QCOMPARE(w.find<QComboBox>(page, "ComboBox3")->currentIndex(), 1);
    prompt->close();  // no way out but the button
    QVERIFY(prompt->isVisible());

    w.find<QPushButton>(prompt, "Button1")->click();
    QVERIFY(!prompt->isVisible());
    QVERIFY(w.main().isVisible());
    QVERIFY(w.program->commSettings().isVisible());
    QVERIFY(start->isEnabled());
    QVERIFY(!timer->isActive());
    QCOMPARE(log->toPlainText(), QStringLiteral("kept"));  // no show steps ran again

    // End not above the start: the prompt all the same, but no timer.
    w.find<QLineEdit>(page, "LabeledEdit19")->setText(QStringLiteral("2"));
    start->click();
    QVERIFY(prompt->isVisible());
    QVERIFY(!timer->isActive());
    w.find<QPushButton>(prompt, "Button1")->click();
    // Starting and stopping send nothing by themselves. Only ticks queue recalls, and this test
    // never ticks.
    QVERIFY(w.writes().isEmpty());
}

// The cycle keeps at most one step queued. Extra ticks while a step waits or plays are skipped,
// and "停止" drops a step that has not started.
void TestScenes::sceneCycleQueuesOneStepAndStopsAtOnce()
{
    // The 300 ms response time keeps each recall running long enough for a tick to land while it
    // is under way.
    Wall w(QStringLiteral("auto open port A=1\r\nmux_delay1=300\r\n"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    w.find<QLineEdit>(page, "LabeledEdit18")->setText(QStringLiteral("1"));
    w.find<QLineEdit>(page, "LabeledEdit19")->setText(QStringLiteral("3"));
    w.find<QPushButton>(page, "BitBtn31")->click();
    timed::SceneCycleRunner& cycle = page->cycle();
    Sequencer& seq = w.program->sequencer();
    // A long plan of someone else's: the cycle's step waits behind it.
    Plan other;
    other.pause(200);
    seq.enqueue(other);
    cycle.tick();
    cycle.tick();  // the first step is still waiting: no second one
    cycle.tick();
    // One plan is pending, the cycle's single step. The counter moved from the start box's 1 to 2
    // only once, so the later ticks built nothing.
    QCOMPARE(seq.pendingPlans(), 1);
    QCOMPARE(cycle.machine().counter(), 2);
    // "停止" drops the step that has not started.
    w.find<QPushButton>(topLevel("TFrmTiShi"), "Button1")->click();
    // Stopping removes the queued step from the sequencer at once, before it ever plays.
    QCOMPARE(seq.pendingPlans(), 0);
    QTRY_VERIFY(w.idle());
    QVERIFY(w.writes().isEmpty());

    // Started again, a step plays out before the next one is built.
    w.find<QPushButton>(page, "BitBtn31")->click();
    cycle.tick();
    QTRY_COMPARE(w.writes().size(), 1);
    cycle.tick();  // under way (the 300 ms response time): skipped
    QTRY_VERIFY(w.idle());
    cycle.tick();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes(), (QStringList{"D5 11 FF A1 02 AA", "D5 11 FF A1 03 AA"}));
    // Both recalls are journalled with the origin "cycle".
    QCOMPARE(w.journal(2), (QStringList{"cycle: scene recall 2 = done", "cycle: scene recall 3 = done"}));
    w.find<QPushButton>(topLevel("TFrmTiShi"), "Button1")->click();
}

// mux_delay1 holds text that is no time. The first recall is written, then the bad value ends the
// whole cycle with one notice and no box.
void TestScenes::sceneCycleReportsABadTimeOnce()
{
    Wall w(QStringLiteral("auto open port A=1\r\nmux_delay1=soon\r\n"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    // Only the end box is set here. The recall of scene 1 below shows where the cycle began.
    w.find<QLineEdit>(page, "LabeledEdit19")->setText(QStringLiteral("3"));
    w.find<QPushButton>(page, "BitBtn31")->click();
    page->cycle().tick();
    QTRY_VERIFY(w.idle());
    // Nobody at the window asked for the step: a notice, no box.
    QVERIFY(w.notifier.boxes.isEmpty());
    // QTRY is needed because the notice appears only after the tick's handler has returned.
    QTRY_VERIFY(w.main().notice().showing());
    QVERIFY(w.main().notice().text().contains(QStringLiteral("'soon'")));
    // repeats() of 1 shows the bad time was reported once, not once per attempt.
    QCOMPARE(w.main().notice().repeats(), 1);
    // The cycle is over: windows back, timer off, nothing more reported.
    QVERIFY(w.main().isVisible());
    QVERIFY(!page->cycle().timerRunning());
    QVERIFY(!topLevel("TFrmTiShi")->isVisible());
    QCOMPARE(w.writes(), QStringList{"D5 11 FF A1 01 AA"});
}

// Four ticks over scenes 1 to 3 recall 1, 2, 3 and then wrap to 1. The list index follows as 0, 1,
// 2, 0, and sceneChosen carries the 1-based scene numbers.
void TestScenes::sceneCycleListShowsTheSceneOnTheWall()
{
    Wall w(QStringLiteral("[scene]\r\nscene2=Lobby\r\n"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    auto* list = w.find<QComboBox>(page, "ComboBox3");
    w.find<QLineEdit>(page, "LabeledEdit18")->setText(QStringLiteral("1"));
    w.find<QLineEdit>(page, "LabeledEdit19")->setText(QStringLiteral("3"));
    w.find<QPushButton>(page, "BitBtn31")->click();
    timed::SceneCycleRunner& cycle = page->cycle();
    QSignalSpy chosen(&w.program->actions(), &OperatorActions::sceneChosen);
    QStringList recalled;
    QList<int> shown;
    for (int k = 0; k < 4; ++k) {
        cycle.tick();
        QTRY_VERIFY(w.idle());
        // After each idle, the last frame written is the recall of that tick.
        recalled << w.writes().constLast();
        shown << list->currentIndex();
    }
    QCOMPARE(recalled, (QStringList{"D5 11 FF A1 01 AA", "D5 11 FF A1 02 AA", "D5 11 FF A1 03 AA",
                                    "D5 11 FF A1 01 AA"}));
    QCOMPARE(shown, (QList<int>{0, 1, 2, 0}));
    // The other front ends follow the list.
    QList<int> told;
    // The scene number is the first argument of each sceneChosen emission.
    for (const auto& args : chosen)
        told << args.first().toInt();
    QCOMPARE(told, (QList<int>{1, 2, 3, 1}));

    // A recall still waiting when "停止" drops it never reached the wall: the list stays.
    Plan other;
    other.pause(200);
    w.program->sequencer().enqueue(other);
    cycle.tick();
    w.find<QPushButton>(topLevel("TFrmTiShi"), "Button1")->click();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes().size(), 4);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(chosen.size(), 4);
}

void TestScenes::promptShowsTheSceneAndTheSecondsLeft_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");  // title, message, button
    QTest::addColumn<QStringList>("progress");  // at the start, 4 s later, after the first recall
    // The captions are the title, the message and the button, in that order.
    const QStringList chinese{"多显示器提示信息", "预案正在调入中...将终止进行其他操作，若要进行其他操作，请先关闭预案功能！",
                              "停止预案调入"};
    // The countdown starts at 25 s, reads 21 after the clock moves on 4 s (25 − 4), and after the
    // first recall names "Lobby (2)" and starts again at 25.
    const QStringList chineseProgress{"大屏当前预案：尚未调入\n下一预案：25 秒后", "大屏当前预案：尚未调入\n下一预案：21 秒后",
                                      "大屏当前预案：Lobby (2)\n下一预案：25 秒后"};
    QTest::newRow("Chinese") << 0 << chinese << chineseProgress;
    QTest::newRow("English") << 1
                             << QStringList{"Quorvane",
                                            "Plans are in call... Will be terminated for other operation, if want to "
                                            "undertake other operation, please shut down plan function.",
                                            "Stop Plans To"}
                             << QStringList{"Plan on the wall: none yet\nNext plan in 25 s",
                                            "Plan on the wall: none yet\nNext plan in 21 s",
                                            "Plan on the wall: Lobby (2)\nNext plan in 25 s"};
    // Neither: the design captions, which are the Chinese ones.
    QTest::newRow("language 2") << 2 << chinese << chineseProgress;
}

void TestScenes::promptShowsTheSceneAndTheSecondsLeft()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, progress);
    test::ManualTimeSource clock;  // outlives the program that counts on it
    Wall w(QStringLiteral("[scene]\r\nscene2=Lobby\r\n"), QStringLiteral("language=%1\r\n").arg(language));
    auto* page = w.page<ScenesPage>("TabSheet5");
    // The cycle's countdown reads the test's clock, so advance() moves the shown seconds without
    // any real wait.
    page->cycle().useClock(clock);
    w.find<QLineEdit>(page, "LabeledEdit18")->setText(QStringLiteral("2"));
    w.find<QLineEdit>(page, "LabeledEdit19")->setText(QStringLiteral("4"));
    w.find<QSpinBox>(page, "SpinEdit2")->setValue(25);
    // The counter and the start box are both 2, so the first tick recalls scene 2, which is named
    // Lobby.
    page->cycle().machine().setCounter(2);
    // The main window is placed at a known spot, so the check below measures the prompt against
    // the screen that window is on.
    w.main().move(40, 30);
    w.find<QPushButton>(page, "BitBtn31")->click();
    QWidget* prompt = topLevel("TFrmTiShi");
    QVERIFY(prompt->isVisible());
    QCOMPARE((QStringList{prompt->windowTitle(), w.find<QLabel>(prompt, "Label1")->text(),
                          w.find<QPushButton>(prompt, "Button1")->text()}),
             captions);
    // Centred on the screen the main window is on.
    const QPoint off = prompt->frameGeometry().center() - w.main().screen()->availableGeometry().center();
    // A manhattan tolerance of 2 px allows for rounding when the frame is centred.
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));

    auto* shown = w.find<QLabel>(prompt, "CycleProgress");
    QCOMPARE(shown->text(), progress[0]);
    // Advancing 4000 ms changes the label with no tick, since the countdown comes from the clock.
    clock.advance(4000);
    QCOMPARE(shown->text(), progress[1]);
    page->cycle().tick();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes(), QStringList{"D5 11 FF A1 02 AA"});
    // The recall resets the countdown and names the scene now on the wall.
    QCOMPARE(shown->text(), progress[2]);
    w.find<QPushButton>(prompt, "Button1")->click();
}

// The system dialog is hidden behind the prompt and comes back with its unsaved text and its
// position untouched. Only a real close and show reads the stored name again.
void TestScenes::windowsComeBackAsTheyWereLeft()
{
    Wall w;
    SystemConfigDialog& system = w.program->systemConfig();
    system.show();
    system.move(37, 41);
    auto* name = w.find<QLineEdit>(&system, "Edit1");
    name->setText(QStringLiteral("typed, not saved"));
    auto* page = w.page<ScenesPage>("TabSheet5");
    w.find<QPushButton>(page, "BitBtn31")->click();
    QVERIFY(!system.isVisible());
    w.find<QPushButton>(topLevel("TFrmTiShi"), "Button1")->click();
    QVERIFY(system.isVisible());
    // Back from behind the prompt is no opening: nothing is read again, nothing moves.
    QCOMPARE(name->text(), QStringLiteral("typed, not saved"));
    QCOMPARE(system.pos(), QPoint(37, 41));
    // A real opening still reads the stored name again.
    system.close();
    system.show();
    // After a real reopening, the edit holds the stored name instead of the typed one.
    QCOMPARE(name->text(), w.program->config().get(keys::Name));
}

void TestScenes::matrixBrowseStepsAndStopsOnABadField()
{
    Wall w(QStringLiteral("[scene]\r\nMatrix 1=02\r\nMatrix 2=1\r\nMatrix 3=3\r\nMatrix 4=1\r\n"));
    w.program->state().currentSignalName = QStringLiteral("VIDEO");
    auto* page = w.page<MatrixBrowsePage>("TabSheet6");
    auto* button = w.find<QPushButton>(page, "BitBtn9");
    // The button caption toggles between 信号浏览 and 关闭浏览 as the browse starts and stops.
    QCOMPARE(button->text(), QStringLiteral("信号浏览"));
    QCOMPARE(w.find<QLineEdit>(page, "LabeledEdit6")->text(), QStringLiteral("1"));
    button->click();
    QCOMPARE(button->text(), QStringLiteral("关闭浏览"));
    // Three ticks give three frames. The input alternates 1, 2, 1 on output 3.
    for (int k = 0; k < 3; ++k) {
        page->runner().tick();
        QTRY_VERIFY(w.idle());
    }
    // Output 3 (index 2) gets 1, 2, 1 from the protocol "FF id 03 i o AA".
    QCOMPARE(w.writes(), (QStringList{"FF 01 03 01 03 AA", "FF 01 03 02 03 AA", "FF 01 03 01 03 AA"}));
    QCOMPARE(w.journal(1), QStringList{"browse: matrix browse: send FF 01 03 01 03 AA = done"});

    // "1s" is no number. The next tick stops the browse with one notice, and the second tick finds
    // the browse already off and reports nothing more.
    w.find<QLineEdit>(page, "LabeledEdit4")->setText(QStringLiteral("1s"));
    page->runner().tick();
    page->runner().tick();
    QTRY_VERIFY(w.idle());
    QTRY_VERIFY(w.main().notice().showing());  // shown once the tick's handler has returned
    QVERIFY(w.main().notice().text().contains(QStringLiteral("'1s'")));
    QCOMPARE(w.main().notice().repeats(), 1);
    QVERIFY(w.notifier.boxes.isEmpty());
    QCOMPARE(button->text(), QStringLiteral("信号浏览"));
    QVERIFY(!page->runner().browsing());

    // The link closed: the button goes grey with it.
    w.program->link().close();
    QVERIFY(!button->isEnabled());
}

// LabeledEdit7 holds the interval, 10 by default. Starting writes scene A, scene B and the
// interval to cfg.ini.
void TestScenes::sceneBrowseWritesItsKeys()
{
    Wall w;
    auto* page = w.page<SceneBrowsePage>("TabSheet7");
    QCOMPARE(w.find<QLineEdit>(page, "LabeledEdit7")->text(), QStringLiteral("10"));
    w.find<QLineEdit>(page, "LabeledEdit8")->setText(QStringLiteral("4"));
    w.find<QLineEdit>(page, "LabeledEdit9")->setText(QStringLiteral("5"));
    w.find<QLineEdit>(page, "LabeledEdit7")->setText(QStringLiteral("2"));
    w.find<QPushButton>(page, "BitBtn15")->click();
    ConfigStore after(w.cfg.path());
    QCOMPARE(after.get(keys::SceneA), QStringLiteral("4"));
    QCOMPARE(after.get(keys::SceneB), QStringLiteral("5"));
    QCOMPARE(after.get(keys::TimeC), QStringLiteral("2"));
    QList<int> recalled;
    // With an interval of 2, six ticks give three recalls, alternating between scene A (4) and
    // scene B (5).
    for (int k = 0; k < 6; ++k) {
        page->runner().tick();
        QTRY_VERIFY(w.idle());
    }
    QCOMPARE(w.writes(), (QStringList{"D5 11 FF A1 04 AA", "D5 11 FF A1 05 AA", "D5 11 FF A1 04 AA"}));
    // A second click stops the browse and restores the start caption.
    w.find<QPushButton>(page, "BitBtn15")->click();
    QCOMPARE(w.find<QPushButton>(page, "BitBtn15")->text(), QStringLiteral("预案浏览"));
}

void TestScenes::aBrowseIntervalBelowOneEndsThatBrowseOnce()
{
    // Time C=0 is below the one-second minimum. The matrix keys let the matrix browse run beside
    // the scene browse.
    Wall w(QStringLiteral("[scene]\r\nscene A=1\r\nscene B=3\r\nTime C=0\r\n"
                          "Matrix 1=02\r\nMatrix 2=1\r\nMatrix 3=3\r\nMatrix 4=1\r\n"));
    w.program->state().currentSignalName = QStringLiteral("VIDEO");
    // The language is changed in the state alone. The message comes out in English, while the
    // button keeps its Chinese caption.
    w.program->state().language = 1;
    auto* scenes = w.page<SceneBrowsePage>("TabSheet7");
    auto* matrix = w.page<MatrixBrowsePage>("TabSheet6");
    w.find<QPushButton>(scenes, "BitBtn15")->click();
    w.find<QPushButton>(matrix, "BitBtn9")->click();
    QVERIFY(scenes->runner().browsing() && matrix->runner().browsing());
    for (int k = 0; k < 4; ++k) {
        scenes->runner().tick();
        matrix->runner().tick();
        QTRY_VERIFY(w.idle());
    }
    // The scene browse ends with one message; the other browse goes on.
    QTRY_VERIFY(w.main().notice().showing());
    // shownText gives the exact message, including the field's English label and the minimum.
    QCOMPARE(w.main().notice().shownText(), QStringLiteral("'0' is too short: Switch interval (S) must be at least 1 second"));
    QVERIFY(w.notifier.boxes.isEmpty());
    QVERIFY(!scenes->runner().browsing());
    QCOMPARE(w.find<QPushButton>(scenes, "BitBtn15")->text(), QStringLiteral("预案浏览"));
    QVERIFY(matrix->runner().browsing());
    // All four writes are matrix frames, so the scene browse recalled nothing before it ended.
    QCOMPARE(w.writes(), (QStringList{"FF 01 03 01 03 AA", "FF 01 03 02 03 AA", "FF 01 03 01 03 AA", "FF 01 03 02 03 AA"}));
}

// Start boxes holding no number are reported at a show of the window, once for each distinct text.
// A valid number is taken into the cycle's counter, and a later bad text leaves the counter as it
// was.
void TestScenes::startBoxesThatAreNoNumberAreReportedOnceAtAShow()
{
    Wall w;
    auto* scenes = w.page<ScenesPage>("TabSheet5");
    auto* browse = w.page<SceneBrowsePage>("TabSheet7");
    auto* cycleStart = w.find<QLineEdit>(scenes, "LabeledEdit18");
    auto* browseStart = w.find<QLineEdit>(browse, "LabeledEdit8");
    cycleStart->setText(QStringLiteral("x"));
    browseStart->setText(QStringLiteral("1a"));
    // As after the mini panel: later shows run only the steps of every show.
    w.program->state().mainWindowLoaded = true;
    // Hiding and showing the main window runs the steps of every show, then waits for idle.
    auto showAgain = [&w] {
        w.main().hide();
        w.main().show();
        QTRY_VERIFY(w.idle());
    };
    showAgain();
    QCOMPARE(w.notifier.boxes.size(), 2);
    // Both messages quote the bad text and end with the label of their box.
    QCOMPARE(w.notifier.boxes[0].text, QStringLiteral("'x' is not a valid integer value (起始预案)"));
    QCOMPARE(w.notifier.boxes[1].text, QStringLiteral("'1a' is not a valid integer value (起始预案)"));
    showAgain();  // the same texts: not again
    QCOMPARE(w.notifier.boxes.size(), 2);
    cycleStart->setText(QStringLiteral("y"));
    // A different bad text counts as new and is reported.
    showAgain();
    QCOMPARE(w.notifier.boxes.size(), 3);
    QCOMPARE(w.notifier.boxes[2].text, QStringLiteral("'y' is not a valid integer value (起始预案)"));
    // Numbers again: taken, nothing reported, and a later slip is reported anew.
    cycleStart->setText(QStringLiteral("4"));
    browseStart->setText(QStringLiteral("3"));
    showAgain();
    QCOMPARE(w.notifier.boxes.size(), 3);
    // The valid start box "4" set the counter during the show.
    QCOMPARE(scenes->cycle().machine().counter(), 4);
    cycleStart->setText(QStringLiteral("x"));
    showAgain();
    QCOMPARE(w.notifier.boxes.size(), 4);
    QCOMPARE(scenes->cycle().machine().counter(), 4);  // left as it was
}

// The [schedule] keys fill the boxes: inputs 5 to 6, panels 1 to 3, 2 s. LabeledEdit14 narrows the
// panel end to 2, and the timer runs at 2 × 1000 = 2000 ms.
void TestScenes::matrixCycleRunsAndIsStoredAtExit()
{
    Wall w(QStringLiteral("[schedule]\r\nMatrixStart=5\r\nMatrixEnd=6\r\nPanelStart=1\r\nPanelEnd=3\r\nSec=2\r\n"));
    w.program->state().currentSignalName = QStringLiteral("VIDEO");
    auto* page = w.page<MatrixCyclePage>("TabSheet11");
    QCOMPARE(w.find<QLineEdit>(page, "LabeledEdit12")->text(), QStringLiteral("5"));
    QCOMPARE(w.find<QLineEdit>(page, "LabeledEdit13")->text(), QStringLiteral("2"));
    QCOMPARE(w.find<QLabel>(page, "LabeledEdit12Label")->text(), QStringLiteral("矩阵输入起始端口"));
    w.find<QLineEdit>(page, "LabeledEdit14")->setText(QStringLiteral("2"));
    auto* start = w.find<QPushButton>(page, "BitBtn25");
    start->click();
    QVERIFY(!start->isEnabled());
    auto* timer = page->runner().findChild<QTimer*>(QStringLiteral("Timer2"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 2000);
    // The start itself sends the first pass, inputs 5 and 6 onto panels 1 and 2. By the protocol
    // in the earlier comment, "05 01" is input 5 to output 1.
    QTRY_VERIFY(w.idle());
    page->runner().tick();  // the inputs wrap at once: nothing this tick
    page->runner().tick();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes(), (QStringList{"FF 01 03 05 01 AA", "FF 01 03 06 02 AA", "FF 01 03 05 01 AA",
                                      "FF 01 03 06 02 AA"}));
    // The whole pass is one journal entry, shortened with "…" after its first frame.
    QCOMPARE(w.journal(1), QStringList{"cycle: matrix cycle: send FF 01 03 05 01 AA … = done"});
    w.find<QPushButton>(page, "BitBtn27")->click();
    QVERIFY(start->isEnabled());
    QVERIFY(!timer->isActive());
    // Typed but not started: not stored.
    w.find<QLineEdit>(page, "LabeledEdit16")->setText(QStringLiteral("9"));
    QSignalSpy done(&w.main(), &MainWindow::closingFinished);
    w.main().close();
    QTRY_COMPARE(done.size(), 1);
    ConfigStore after(w.cfg.path());
    // PanelEnd comes back as 2, the value the run started with, while the 9 typed later into
    // LabeledEdit16 is not stored.
    QCOMPARE(after.get(keys::MatrixStart), 5);
    QCOMPARE(after.get(keys::PanelStart), 1);
    QCOMPARE(after.get(keys::PanelEnd), 2);
    QCOMPARE(after.get(keys::Sec), 2);
}

void TestScenes::browsesAndCyclesStopWithTheLink_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("关闭串口") << false;
    QTest::newRow("line lost") << true;
}

// Their stop buttons need an open link, and what they send has nowhere to go.
void TestScenes::browsesAndCyclesStopWithTheLink()
{
    QFETCH(bool, lost);
    // A lost link is reopened on its own unless told not to; then it stops them as a close does.
    Wall w(lost ? QStringLiteral("auto reconnect=0\r\n") : QString());
    // The current signal is set to VIDEO, as in the other tests that run the matrix browse or the
    // matrix cycle.
    w.program->state().currentSignalName = QStringLiteral("VIDEO");
    auto* matrixBrowse = w.page<MatrixBrowsePage>("TabSheet6");
    auto* sceneBrowse = w.page<SceneBrowsePage>("TabSheet7");
    auto* matrixCycle = w.page<MatrixCyclePage>("TabSheet11");
    auto* scenes = w.page<ScenesPage>("TabSheet5");
    w.find<QPushButton>(matrixBrowse, "BitBtn9")->click();
    w.find<QPushButton>(sceneBrowse, "BitBtn15")->click();
    w.find<QPushButton>(matrixCycle, "BitBtn25")->click();
    w.find<QLineEdit>(scenes, "LabeledEdit19")->setText(QStringLiteral("3"));
    w.find<QPushButton>(scenes, "BitBtn31")->click();
    // All four runners are going, and the main window is hidden behind the scene cycle's prompt.
    QVERIFY(matrixBrowse->runner().browsing() && sceneBrowse->runner().browsing() && matrixCycle->runner().running());
    QVERIFY(scenes->cycle().timerRunning() && !w.main().isVisible());
    auto* log = w.find<QPlainTextEdit>(&w.main(), "Memo1");
    // The log is cleared, so the stop message can be counted exactly.
    log->clear();

    // The lost row drops the line on the fake device. The other row clicks BitBtn2, the "关闭串口" of
    // its row name.
    if (lost)
        w.factory().last(kWallPort)->loseLine();
    else
        w.find<QPushButton>(&w.main(), "BitBtn2")->click();
    QTRY_VERIFY(!w.program->link().isOpen());

    // Each runner stops and its page shows its idle state again, so the buttons need no open link
    // to stop them.
    QVERIFY(!matrixBrowse->runner().browsing());
    QCOMPARE(w.find<QPushButton>(matrixBrowse, "BitBtn9")->text(), QStringLiteral("信号浏览"));
    QVERIFY(!sceneBrowse->runner().browsing());
    QVERIFY(!matrixCycle->runner().running());
    QVERIFY(!scenes->cycle().timerRunning());
    QVERIFY(!topLevel("TFrmTiShi")->isVisible());
    QVERIFY(w.main().isVisible());  // the lost link's box is not left behind hidden windows
    // The four runners stop together under a single log line.
    QCOMPARE(log->toPlainText().count(QStringLiteral("浏览和循环已停止：连接已关闭")), 1);
    // Only a lost line raises the notice. A close the operator chose does not.
    QTRY_COMPARE(w.main().notice().showing(), lost);
    QVERIFY(w.notifier.boxes.isEmpty());
    if (lost) {
        // Not only in the log, which an operator may not have open: the status bar's notes and the notice.
        const QString note = QStringLiteral("浏览和循环已停止：连接中断");
        QCOMPARE(w.find<QLabel>(&w.main(), "StatusNote")->text(), note);
        QVERIFY2(w.main().notice().text().endsWith(note), qPrintable(w.main().notice().text()));
    }
    // Ticks after the stop queue nothing, so nothing waits for a link that is gone.
    matrixBrowse->runner().tick();
    sceneBrowse->runner().tick();
    QCOMPARE(w.program->sequencer().pendingPlans(), 0);
}

// The clock starts at 07:59:59.300, and both times are set to 08:00:00. Times that were skipped
// are still caught: the late check at 08:00:01.200 sends power on and power off as one action, and
// the check at 08:00:01.800 repeats nothing.
void TestScenes::scheduleOnTheTestsClock()
{
    Wall w;
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-10T07:59:59.300"), Qt::ISODateWithMs);
    w.context().now = [&now] { return now; };
    auto* page = w.page<SchedulePage>("TabSheet16");
    auto* on = w.find<QTimeEdit>(page, "DateTimePicker1");
    auto* off = w.find<QTimeEdit>(page, "DateTimePicker2");
    QCOMPARE(on->time(), QTime(22, 21, 15));
    QCOMPARE(off->time(), QTime(10, 21, 15));
    on->setTime(QTime(8, 0, 0));
    off->setTime(QTime(8, 0, 0));
    // The boot time is written to cfg.ini as soon as the edit changes, in the format of
    // storedTimeText.
    QCOMPARE(ConfigStore(w.cfg.path()).get(keys::BootTime), scenes::storedTimeText(QTime(8, 0, 0)));
    page->runner()->checkNow();  // unchecked: nothing
    w.find<QCheckBox>(page, "CheckBox5")->setChecked(true);
    page->runner()->checkNow();
    now = now.addMSecs(1900);  // 08:00:01.200: a late tick that skipped 08:00:00
    page->runner()->checkNow();
    // At 08:00:01.800 both times are already done, so this check adds no frame.
    now = now.addMSecs(600);
    page->runner()->checkNow();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes(), (QStringList{"D5 11 FF 10 01 AA", "D5 11 FF 10 00 AA"}));
    // Both were due at the late tick: one action of the schedule's.
    QCOMPARE(w.journal(1), QStringList{"schedule: power on, power off = done"});

    w.find<QCheckBox>(page, "CheckBox5")->setChecked(false);
    // The next day's checks fall at 08:00:00.800 and 08:00:01.800, past the boot time. The
    // schedule is off, so they send nothing.
    now = now.addDays(1).addSecs(-1);
    page->runner()->checkNow();
    now = now.addSecs(1);
    page->runner()->checkNow();
    w.find<QPushButton>(page, "Button18")->click();  // by hand it still works
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes().mid(2), QStringList{"D5 11 FF 10 00 AA"});
    // The manual power-off is journalled with the origin "window".
    QCOMPARE(w.journal(1), QStringList{"window: power off = done"});
}

void TestScenes::scheduleOnOutlivesARestart()
{
    {
        Wall w;
        QVERIFY(!ConfigStore(w.cfg.path()).get(keys::ScheduleOn));
        auto* note = w.find<QLabel>("ScheduleStatus");
        QVERIFY(note->isHidden());
        w.find<QCheckBox>(w.page<SchedulePage>("TabSheet16"), "CheckBox5")->setChecked(true);
        // The stored flag follows the checkbox at once, and the status label shows only while the
        // schedule is on.
        QVERIFY(ConfigStore(w.cfg.path()).get(keys::ScheduleOn));  // at once, not only at exit
        QVERIFY(!note->isHidden());
        w.find<QCheckBox>(w.page<SchedulePage>("TabSheet16"), "CheckBox5")->setChecked(false);
        QVERIFY(!ConfigStore(w.cfg.path()).get(keys::ScheduleOn));
        QVERIFY(note->isHidden());
    }
    // After a restart with "开启" stored, the schedule runs though its page was never shown.
    Wall w(QStringLiteral("schedule on=1\r\n[scene]\r\nBootTime=08:00:00\r\n"));
    // pages().page() returns the page without building it. Its runner already exists, with Timer4
    // active and enabled from the stored flag.
    auto* page = qobject_cast<SchedulePage*>(w.main().pages().page(w.pageNamed("TabSheet16")));
    QVERIFY(page && !page->isBuilt());
    QVERIFY(page->runner()->findChild<QTimer*>(QStringLiteral("Timer4"))->isActive());
    QVERIFY(page->runner()->enabled());
    // Whoever stands at the window sees it, whatever pages their rights show.
    auto* note = w.find<QLabel>("ScheduleStatus");
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QStringLiteral("定时开关机已开启"));
    // At 08:00:00.100, the stored boot time of 08:00:00 is due. The default shutdown time of
    // 10:21:15 is not.
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-10T08:00:00.100"), Qt::ISODateWithMs);
    w.context().now = [&now] { return now; };
    page->runner()->checkNow();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes(), QStringList{"D5 11 FF 10 01 AA"});
    QCOMPARE(w.journal(1), QStringList{"schedule: power on = done"});
    // Its page, once shown, says so.
    QVERIFY(w.find<QCheckBox>(w.page<SchedulePage>("TabSheet16"), "CheckBox5")->isChecked());
}

void TestScenes::aStartUpTimeThatIsNoTimeTakesTheDefault()
{
    // "tea time" is no time, so the boot time falls back to 22:21:15 without a box. "6:30:00" with
    // a one-digit hour is read as 06:30:00.
    Wall w(QStringLiteral("[scene]\r\nBootTime=tea time\r\nShutdownTime=6:30:00\r\n"));
    auto* page = w.page<SchedulePage>("TabSheet16");
    QCOMPARE(w.find<QTimeEdit>(page, "DateTimePicker1")->time(), QTime(22, 21, 15));
    QCOMPARE(w.find<QTimeEdit>(page, "DateTimePicker2")->time(), QTime(6, 30, 0));
    QVERIFY(w.notifier.boxes.isEmpty());
}

void TestScenes::aTimeThatCannotBeWrittenIsReported()
{
    Wall w;
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-10T07:29:59.300"), Qt::ISODateWithMs);
    w.context().now = [&now] { return now; };
    auto* page = w.page<SchedulePage>("TabSheet16");
    auto* on = w.find<QTimeEdit>(page, "DateTimePicker1");
    auto* off = w.find<QTimeEdit>(page, "DateTimePicker2");
    // cfg.ini has become a folder: no write can succeed.
    QVERIFY(QFile::remove(w.cfg.path()));
    QVERIFY(QDir().mkdir(w.cfg.path()));
    on->setTime(QTime(7, 30, 0));
    // Each time edit tries to write and gets its own error box. The second edit brings the count
    // to two.
    QCOMPARE(w.notifier.boxes.size(), 1);
    QCOMPARE(w.notifier.boxes[0].kind, QStringLiteral("error"));
    QCOMPARE(w.notifier.boxes[0].caption, QStringLiteral("错误"));
    QVERIFY(!w.notifier.boxes[0].text.isEmpty());
    off->setTime(QTime(7, 45, 0));
    QCOMPARE(w.notifier.boxes.size(), 2);
    // The schedule runs with the time shown all the same.
    w.find<QCheckBox>(page, "CheckBox5")->setChecked(true);
    // The check at 07:29:59.300 sends nothing, and the one at 07:30:00.300 sends power on from the
    // time shown. The off time of 07:45 is not yet due.
    page->runner()->checkNow();
    now = now.addSecs(1);
    page->runner()->checkNow();
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.writes(), QStringList{"D5 11 FF 10 01 AA"});
}

void TestScenes::captionsInBothLanguages()
{
    Wall w({}, QStringLiteral("language=1\r\n"));
    auto* scenes = w.page<ScenesPage>("TabSheet5");
    auto* cycle = w.page<MatrixCyclePage>("TabSheet11");
    auto* schedule = w.page<SchedulePage>("TabSheet16");
    // The lambda collects captions, tooltips and the schedule status from three pages. Trailing
    // spaces in the expected strings are part of the captions.
    const auto texts = [&] {
        return QStringList{w.find<QPushButton>(scenes, "BitBtn13")->text(), w.find<QLabel>(scenes, "Label27")->text(),
                           w.find<QLabel>(scenes, "LabeledEdit19Label")->text(),
                           w.find<QPushButton>(scenes, "BitBtn31")->text(),
                           w.find<QLabel>(cycle, "LabeledEdit16Label")->text(),
                           w.find<QPushButton>(schedule, "Button17")->text(),
                           w.find<QCheckBox>(schedule, "CheckBox5")->text(),
                           w.find<QPushButton>(schedule, "Button17")->toolTip(),
                           w.find<QPushButton>(schedule, "Button18")->toolTip(),
                           w.find<QLabel>("ScheduleStatus")->text()};
    };
    QCOMPARE(texts(), (QStringList{"Load  Plan ", "Interval(s) ", "End ", "Circulating", "Starting port", "Boot Time",
                                   "Start", "Switch the whole wall on now", "Switch the whole wall off now",
                                   "Power schedule on"}));
    // Triggering the English1 action switches every one of these captions to the Chinese set.
    w.main().findChild<QAction*>(QStringLiteral("English1"))->trigger();
    QCOMPARE(texts(), (QStringList{"读取预案 ", "间隔时间(s) ", "结束预案 ", "循环调入", "屏幕起始端口", "开机时间", "开启",
                                   "立即打开整墙电源", "立即关闭整墙电源", "定时开关机已开启"}));
}

void TestScenes::clockShowsTheWeekday()
{
    Wall w({}, QStringLiteral("language=1\r\n"));
    // The fixed date lets the weekday in the panel be checked exactly.
    w.context().now = [] { return QDateTime(QDate(2026, 12, 10), QTime(9, 0, 0)); };  // a Thursday
    auto* panel = w.find<QLabel>(&w.main(), "StatusBar1Panel2");
    auto* clock = w.main().findChild<StatusClock*>();
    QVERIFY(clock);
    auto* timer = clock->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer && timer->isActive());
    // The clock's timer fires every second. The test calls tick() itself instead of waiting for
    // it.
    QCOMPARE(timer->interval(), 1000);
    // Its ticks, driven here rather than waited for.
    QSignalSpy ticked(clock, &StatusClock::ticked);
    clock->tick();
    QVERIFY(panel->text().endsWith(QStringLiteral("   Thur    ")));
    // Only the state's language changes. The next tick writes the Chinese weekday, so the clock
    // reads the language on each tick.
    w.program->state().language = 0;
    clock->tick();
    QVERIFY(panel->text().endsWith(QStringLiteral("   星期四    ")));
    QCOMPARE(ticked.size(), 2);  // each tick is told to whoever wants the second
}

// QTEST_MAIN creates the application and runs every private slot in turn. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestScenes)
#include "tst_scenes.moc"
