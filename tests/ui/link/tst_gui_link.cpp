// The window with a link: fake transports for the order of frames and file
// writes, and the real simulator (in-process window, and the real program).

#include "programonsimulator.h"

#include "actions/operatoractions.h"
#include "config/configstore.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "link/linkcontroller.h"
#include "link/linksession.h"
#include "plan/sequencer.h"
#include "recordingtransport.h"
#include "common/noticebar.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "scenes/scenespage.h"
#include "shell/pagehost.h"
#include "simprocess.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// The name of the extra serial port standing for the wall; the helpers below turn it into its
// position in the port list.
const QString kWallPort = QStringLiteral("ttyQVWALL");

// Every test here with WithFakes runs the program with the wall port and any others in the port
// list and with fakeLink on, so the port writes and opens are recorded in the factory's journal.
struct WithFakes : test::RunningProgram {
    WithFakes(const ScratchConfig& cfg, QStringList extraPorts)
        : RunningProgram(cfg, {.extraPorts = extraPorts, .fakeLink = true})
    {
    }
};

// The serial link with the fake wall port, opened at start-up; more
// [setting] lines may follow.
QString serialWallOpenedAtStart(const QStringList& extra, const char* moreSettings = "")
{
    // The com port setting holds the position of the wall port in the list, from
    // test::portPosition, not its name.
    return QStringLiteral("[config]\r\nNET连接=0\r\n[setting]\r\ncom port=%1\r\nauto open port=1\r\n")
               .arg(test::portPosition(kWallPort, extra))
           + QString::fromUtf8(moreSettings);
}

// A wall port opened at start, the video matrix on the same port with linkage
// on, 150 ms between matrix commands: a whole-wall execute is a plan of
// well over a second, long enough to show its progress.
QString pacedLinkage(const QStringList& extra)
{
    // A 3 × 3 wall, so nine units, with the video matrix on the same port (com port A equals com
    // port), videomux=7 and mux_delay2=150.
    return QStringLiteral("[config]\r\nNET连接=0\r\nrow=3\r\ncol=3\r\n[setting]\r\ncom port=%1\r\n"
                          "auto open port=1\r\n矩阵联动=1\r\nauto open port A=1\r\ncom port A=%1\r\nvideomux=7\r\n"
                          "mux_delay2=150\r\n")
        .arg(test::portPosition(kWallPort, extra));
}

void executeWholeWall(MainWindow& main)
{
    // Selecting 1,1 to 3,3 takes all nine units; the signal is set to VIDEO before BitBtn3
    // executes, which gives one wall frame and nine matrix commands.
    main.grid()->select(Selection{1, 1, 3, 3});
    auto* signal = main.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    signal->setCurrentIndex(signal->findText(QStringLiteral("VIDEO")));
    main.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
}

QString logText(const MainWindow& main)
{
    return main.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
}

// The label's text takes no more room than the label has: nothing of it is cut.
bool shownWhole(const QLabel& label)
{
    // Compares the text's width in pixels under the label's font with the width inside its
    // margins; a text exactly as wide as the room still counts as whole.
    return label.fontMetrics().horizontalAdvance(label.text()) <= label.contentsRect().width();
}

}  // namespace

class TestGuiLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startWithAutoLightUpSendsPowerOn();
    void closingSendsSwitchOffBeforeWriting();
    void exitSendsAndWritesNothing();
    void lostLineStopsTheQueue();
    void consoleBytesWaitForTheActionUnderWay();
    void consoleSendsOverTheOpenLink_data();
    void consoleSendsOverTheOpenLink();
    void closingTheLinkStopsWhatIsUnderWay();
    void stopSaysHowFarTheActionGot();
    void closingTheWindowLetsThePlanFinishAndDropsTheQueue();
    void closingSequenceRunsOnceWithoutANetworkClient();
    void executeReachesTheSimulatorAndTheMatrix();
    void sceneSaveAndRecallReachTheSimulatorAndTheMatrix();
    void realProgramPowersTheSimulatedWallOn();
    void commSettingsRefuseBadNetworkFieldsAtOk_data();
    void commSettingsRefuseBadNetworkFieldsAtOk();
    void aFailedConnectSaysWhereAndWhy_data();
    void aFailedConnectSaysWhereAndWhy();
    void anExecuteWhoseMatrixCannotSwitchSaysSo_data();
    void anExecuteWhoseMatrixCannotSwitchSaysSo();
    void theFirmwareUpgradeIsNotCut_data();
    void theFirmwareUpgradeIsNotCut();
    void theProgressDisplayMovesNoOtherStatusField();
    void closeAndStopWorkWhileALostLinkIsReopened();
    void commSettingsCancelKeepsNoFieldOkRefuses_data();
    void commSettingsCancelKeepsNoFieldOkRefuses();
    void commSettingsTakeTheWindowsClicksWhileOpen();
};

void TestGuiLink::startWithAutoLightUpSendsPowerOn()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(serialWallOpenedAtStart(extra));
    WithFakes w(cfg, extra);
    // The single write is the power-on frame; QTRY_COMPARE polls until the start-up plan has sent
    // it.
    QTRY_COMPARE(w.portWrites(), QStringList{QStringLiteral("write ttyQVWALL D5 11 FF 10 01 AA")});
    QVERIFY(w.program->link().isOpen());
    QVERIFY(w.program->mainWindow().findChild<QPushButton*>(QStringLiteral("BitBtn3"))->isEnabled());
}

void TestGuiLink::closingSendsSwitchOffBeforeWriting()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(serialWallOpenedAtStart(extra, "auto close screen=1\r\n"));
    const QByteArray before = cfg.bytes();
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    // Waits for the start-up power-on to be sent and the sequencer to be idle, so the stepStarted
    // hook below sees only the closing sequence's write.
    QTRY_VERIFY(!w.program->sequencer().isBusy() && w.portWrites().size() == 1);
    QByteArray fileWhenSwitchedOff;
    // Takes a copy of the configuration file at the moment the switch-off frame's write step
    // starts, to prove the settings had not yet been written then.
    QObject::connect(&w.program->sequencer(), &Sequencer::stepStarted, &main, [&](const Step& s) {
        if (s.kind == Step::Kind::Write)
            fileWhenSwitchedOff = cfg.bytes();
    });
    QSignalSpy done(&main, &MainWindow::closingFinished);
    main.close();
    QTRY_COMPARE(done.size(), 1);
    // The second write is the switch-off frame, differing from the power-on frame only in its last
    // byte before AA.
    QCOMPARE(w.portWrites().value(1), QStringLiteral("write ttyQVWALL D5 11 FF 10 00 AA"));
    QCOMPARE(fileWhenSwitchedOff, before);  // nothing written before the frame left
    QVERIFY(cfg.bytes() != before);         // and the settings were written afterwards
    // The switch-off write must come before the last close of the wall port in the journal, so the
    // port is not closed before the frame goes out.
    QVERIFY(w.factory().journal.indexOf(QStringLiteral("write ttyQVWALL D5 11 FF 10 00 AA"))
            < w.factory().journal.lastIndexOf(QStringLiteral("close ttyQVWALL")));
}

// The EXIT1 action skips the closing sequence: even with auto close screen=1, no switch-off frame
// is sent and the file stays as it was.
void TestGuiLink::exitSendsAndWritesNothing()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(serialWallOpenedAtStart(extra, "auto close screen=1\r\n"));
    const QByteArray before = cfg.bytes();
    WithFakes w(cfg, extra);
    QTRY_COMPARE(w.portWrites().size(), 1);
    w.program->mainWindow().findChild<QAction*>(QStringLiteral("EXIT1"))->trigger();
    // A fixed wait, since only the absence of a write is being shown; a polling check would pass
    // at once.
    QTest::qWait(100);
    QCOMPARE(w.portWrites().size(), 1);
    QCOMPARE(cfg.bytes(), before);
}

void TestGuiLink::lostLineStopsTheQueue()
{
    const QStringList extra{kWallPort};
    // Like pacedLinkage but with 100 ms between matrix commands and no videomux line.
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\nrow=3\r\ncol=3\r\n[setting]\r\ncom port=%1\r\n"
                                     "auto open port=1\r\n矩阵联动=1\r\nauto open port A=1\r\ncom port A=%1\r\n"
                                     "mux_delay2=100\r\n")
                          .arg(test::portPosition(kWallPort, extra)));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    main.grid()->select(Selection{1, 1, 3, 3});
    auto* signal = main.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    signal->setCurrentIndex(signal->findText(QStringLiteral("VIDEO")));
    main.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    // Three writes mean the power-on, the wall frame and at least one matrix command, so the
    // execute is under way when the line is lost.
    QTRY_VERIFY(w.portWrites().size() >= 3);
    // loseLine acts on the last transport made for the wall port, the one the open link uses.
    w.factory().last(kWallPort)->loseLine();
    QTRY_VERIFY(!w.program->link().isOpen());
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    // The count is taken once the link is closed and the sequencer idle; 300 ms is room for about
    // three more matrix commands at 100 ms, and none may come.
    const int sent = int(w.portWrites().size());
    QTest::qWait(300);
    QCOMPARE(w.portWrites().size(), sent);
    // Reported once, in the notice: nobody has to answer a box for a lost link.
    QVERIFY(w.notifier.boxes.isEmpty());
    QVERIFY(main.notice().showing());
    QCOMPARE(main.notice().repeats(), 1);
    // After the loss the open-link button BitBtn1 is enabled again, so the operator can reopen.
    QVERIFY(main.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isEnabled());
}

void TestGuiLink::consoleBytesWaitForTheActionUnderWay()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(pacedLinkage(extra));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    executeWholeWall(main);
    QTRY_VERIFY(w.portWrites().size() >= 3);
    ConsoleWindow& console = w.program->console();
    console.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("D5 11 33 20 02 AA"));
    console.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    // Nine matrix commands 150 ms apart take over 1.3 s, so the idle check gets 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(!w.program->sequencer().isBusy(), 5000);
    const QStringList writes = w.portWrites();
    QCOMPARE(writes.size(), 1 + 1 + 9 + 1);  // power-on, the unit frame, nine matrix commands, the typed bytes
    QCOMPARE(writes.back(), QStringLiteral("write ttyQVWALL D5 11 33 20 02 AA"));
}

void TestGuiLink::consoleSendsOverTheOpenLink_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("written");
    QTest::newRow("serial wall port") << false << "write ttyQVWALL D5 11 33 20 02 AA";
    // On the network link the recorded write names the host and port instead of the serial port.
    QTest::newRow("network link, as a message") << true << "write 192.168.1.20:23 D5 11 33 20 02 AA";
}

void TestGuiLink::consoleSendsOverTheOpenLink()
{
    QFETCH(bool, network);
    QFETCH(QString, written);
    const QStringList extra{kWallPort};
    // On the network link Com holds the TCP port, 23 here, and COM连接=0 turns the serial link off.
    ScratchConfig cfg(network ? QStringLiteral("[config]\r\nCOM连接=0\r\nNET连接=1\r\nIP=192.168.1.20\r\nCom=23\r\n"
                                               "[setting]\r\nauto open port=1\r\n")
                              : serialWallOpenedAtStart(extra));
    WithFakes w(cfg, extra);
    QTRY_VERIFY(w.program->link().isOpen());
    QTRY_VERIFY(w.idle());
    w.program->state().superAdministrator = true;
    ConsoleWindow& console = w.program->console();
    console.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("D5 11 33 20 02 AA"));
    QTest::mouseClick(console.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QTRY_VERIFY(w.idle());
    QCOMPARE(w.portWrites().last(), written);
    // Label3 of the console stays empty after a send that went through.
    QCOMPARE(console.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QString());
    // A frame of the command log, as every frame the program sends.
    QVERIFY(logText(w.main()).endsWith(QStringLiteral("->D5,11,33,20,02,AA")));
    QVERIFY(w.notifier.boxes.isEmpty());
}

void TestGuiLink::closingTheLinkStopsWhatIsUnderWay()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(pacedLinkage(extra));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    w.program->state().superAdministrator = true;
    executeWholeWall(main);
    main.findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click();  // queued behind it
    QTRY_VERIFY(w.portWrites().size() >= 4);
    main.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    // Closing the link stops the sequencer at once, without waiting for the step in progress.
    QVERIFY(!w.program->sequencer().isBusy());
    const int sent = int(w.portWrites().size());
    // Reopened at once: nothing of the old action may follow on the new link.
    main.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    QTest::qWait(300);
    QCOMPARE(w.portWrites().size(), sent);
    // The two writes before the matrix commands (power-on and the wall frame) are subtracted: with
    // 6 writes sent, the message reads 4/9.
    const QString matrixSent = QString::number(sent - 2);
    // The one cancelled action is the BitBtn5 click queued behind the execute.
    QVERIFY2(logText(main).contains(QStringLiteral("连接已关闭，发送已停止：屏幕命令已发送 1/1 条，矩阵命令 %1/9 条；1 个排队的操作已取消")
                                        .arg(matrixSent)),
             qPrintable(logText(main)));
}

void TestGuiLink::stopSaysHowFarTheActionGot()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(pacedLinkage(extra));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    // Set after start-up, the language reaches the texts the plan writes from then on, such as the
    // Stop caption and the summary.
    w.program->state().language = 1;  // run-time texts follow the language of the moment
    executeWholeWall(main);
    auto* text = main.findChild<QLabel*>(QStringLiteral("PlanProgressText"));
    QTRY_VERIFY(text->isVisible());
    // While the plan runs, the field shows elapsed seconds and an estimate of what remains.
    QVERIFY2(text->text().contains(QStringLiteral("s elapsed, about ")), qPrintable(text->text()));
    auto* stop = main.findChild<QPushButton*>(QStringLiteral("PlanStop"));
    QCOMPARE(stop->text(), QStringLiteral("Stop"));
    QTRY_VERIFY(w.portWrites().size() >= 4);
    stop->click();
    const int matrixSent = int(w.portWrites().size()) - 2;
    const QString summary = QStringLiteral("Stopped: 1 of 1 wall commands sent, %1 of 9 matrix commands").arg(matrixSent);
    // The tooltip carries the full summary after the plan's name; the field itself carries the
    // short form checked next.
    QCOMPARE(text->toolTip(), QStringLiteral("Run 3 × 3 — ") + summary);  // what ran, then how far
    // The field says less rather than cutting.
    QVERIFY2(text->text().endsWith(QStringLiteral("Stopped: wall 1/1, matrix %1/9").arg(matrixSent)), qPrintable(text->text()));
    QVERIFY2(shownWhole(*text), qPrintable(text->text()));
    QVERIFY(text->isVisible());
    // Once stopped, the stop button disappears while the progress field stays visible with its end
    // text.
    QVERIFY(!stop->isVisible());
    QVERIFY(logText(main).contains(summary));
}

void TestGuiLink::closingTheWindowLetsThePlanFinishAndDropsTheQueue()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(pacedLinkage(extra));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    executeWholeWall(main);
    const QByteArray before = cfg.bytes();  // after the execute's own save
    main.findChild<QPushButton*>(QStringLiteral("BitBtn6"))->click();  // queued behind it
    QTRY_VERIFY(w.portWrites().size() >= 3);
    QSignalSpy done(&main, &MainWindow::closingFinished);
    main.close();
    // The plan's stop button is still enabled after close(), showing the plan is still running
    // rather than cut.
    QVERIFY(main.findChild<QPushButton*>(QStringLiteral("PlanStop"))->isEnabled());
    QCOMPARE(cfg.bytes(), before);  // the closing sequence waits for the action under way
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    const QStringList writes = w.portWrites();
    QCOMPARE(writes.size(), 1 + 1 + 9);  // the execute went out whole; the queued power-off did not
    // This is the frame the queued BitBtn6 click would have sent.
    QVERIFY(!writes.contains(QStringLiteral("write ttyQVWALL D5 11 33 10 00 AA")));
    QVERIFY(cfg.bytes() != before);
}

void TestGuiLink::closingSequenceRunsOnceWithoutANetworkClient()
{
    // The network link chosen and never opened: the switch-off frame has nowhere to go.
    ScratchConfig cfg(QStringLiteral("[setting]\r\nauto close screen=1\r\n"));
    // No extra ports and no [config] lines, so the program starts with the network link, which is
    // never opened.
    WithFakes w(cfg, {});
    MainWindow& main = w.main();
    QSignalSpy done(&main, &MainWindow::closingFinished);
    main.close();
    QTRY_COMPARE(done.size(), 1);
    // The extra wait gives a second run of the closing sequence the time to emit closingFinished
    // again.
    QTest::qWait(100);
    QCOMPARE(done.size(), 1);  // the settings were written once
    QVERIFY(w.portWrites().isEmpty());
    QCOMPARE(w.notifier.boxes.size(), 0);
}

void TestGuiLink::executeReachesTheSimulatorAndTheMatrix()
{
    test::ProgramOnSimulator r;
    // Starts the simulator and the program on it; start returns false on failure, and the
    // simulator's errors become the failure message.
    QVERIFY2(r.start({.settings = QStringLiteral("auto open port A=1\r\n矩阵联动=1\r\nvideomux=7\r\nvideo_id=01\r\n")}),
             qPrintable(r.sim.errors()));
    QVERIFY(!r.wallPty.isEmpty() && !r.videoPty.isEmpty());
    MainWindow& main = r.main();
    r.openLink();
    QVERIFY2(r.program->link().isOpen(), r.notifier.boxes.isEmpty() ? "" : qPrintable(r.notifier.boxes[0].text));
    // Units are numbered row by row on the 3-column wall: row 2 column 2 is (2 − 1) × 3 + 2 = 5,
    // so the 2 × 2 selection gives units 1, 2, 4 and 5.
    main.grid()->select(Selection{1, 1, 2, 2});
    auto* signal = main.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    signal->setCurrentIndex(signal->findText(QStringLiteral("VIDEO")));
    // Index 2 of ComboBox5 is input 3, the input in each of the four matrix commands below.
    main.findChild<QComboBox*>(QStringLiteral("ComboBox5"))->setCurrentIndex(2);
    main.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(r.idle(), 10000);
    // Units 1, 2, 4, 5 of a 3-column wall: outputs 1, 2, 4, 5, input 3, in row order.
    const QString expected = QStringLiteral("FF 01 03 03 01 AA FF 01 03 03 02 AA FF 01 03 03 04 AA FF 01 03 03 05 AA");
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("video")), expected, 5000);
    QCOMPARE(r.sim.bytes(QStringLiteral("wall")), QStringLiteral("D5 11 22 20 00 AA"));
    const QJsonObject state = r.sim.state();
    QCOMPARE(test::SimProcess::unitField(state, QStringLiteral("2,2 source")), QStringLiteral("0"));
    QVERIFY(r.notifier.boxes.isEmpty());
}

void TestGuiLink::sceneSaveAndRecallReachTheSimulatorAndTheMatrix()
{
    test::ProgramOnSimulator r;
    // ACV on the video matrix (a preset under "VIDEO"), the video matrix linked.
    QVERIFY2(r.start({.rows = 2,
                      .columns = 2,
                      .config = QStringLiteral("row=2\r\ncol=2\r\n"),
                      .settings = QStringLiteral("auto open port A=1\r\nvideomux=2\r\nvideo_id=1\r\nmux_delay1=30\r\n")}),
             qPrintable(r.sim.errors()));
    // The 2 × 2 wall with the video matrix at videomux=2, video_id=1 and 30 ms of mux_delay1, as
    // passed to start above.
    MainWindow& main = r.main();
    r.openLink();
    QVERIFY(r.program->link().isOpen());
    r.pick("ComboBox4", QStringLiteral("VIDEO"));  // the presets go by the signal list
    main.grid()->select(Selection{2, 2, 2, 2});  // the scene commands ignore the selection
    auto* scenes = main.pages().built<ScenesPage>(qv::ui::Pages::Scenes);
    // Index 11 of ComboBox3 is scene 12, the number the simulator records for both the save and
    // the recall.
    scenes->findChild<QComboBox*>(QStringLiteral("ComboBox3"))->setCurrentIndex(11);
    // The two buttons, clicked in turn, bring one scene save and one scene recall, each reaching
    // both the wall and the video matrix.
    scenes->findChild<QPushButton*>(QStringLiteral("BitBtn12"))->click();
    scenes->findChild<QPushButton*>(QStringLiteral("BitBtn13"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(r.idle(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("video")),
                              QStringLiteral("F2 01 13 0C 00 00 20 F2 01 14 0C 00 00 21"), 5000);
    QCOMPARE(r.sim.bytes(QStringLiteral("wall")), QStringLiteral("D5 11 FF A0 0C AA D5 11 FF A1 0C AA"));
    const QJsonObject state = r.sim.state();
    // Both the first and the last unit of the 2 × 2 wall hold scene 12 although only 2,2 was
    // selected.
    for (const char* unit : {"1,1", "2,2"}) {
        QCOMPARE(test::SimProcess::unitField(state, QStringLiteral("%1 sceneSaved").arg(QLatin1String(unit))),
                 QStringLiteral("12"));
        QCOMPARE(test::SimProcess::unitField(state, QStringLiteral("%1 sceneRecalled").arg(QLatin1String(unit))),
                 QStringLiteral("12"));
    }
    // No error: the one box is the question before the save overwrote scene 12.
    QCOMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("question"));
}

void TestGuiLink::realProgramPowersTheSimulatedWallOn()
{
    test::SimProcess sim(test::wallSimulatorPath());
    // Port 0 lets the system pick a free TCP port; wallTcpPort reads back the one chosen for the
    // program's configuration.
    QVERIFY2(sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}), qPrintable(sim.errors()));
    ScratchConfig cfg(QStringLiteral("[config]\r\nCOM连接=0\r\nNET连接=1\r\nIP=127.0.0.1\r\nCom=%1\r\n"
                                     "[setting]\r\nauto open port=1\r\n")
                          .arg(sim.wallTcpPort()));
    QProcess gui;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the separate program process run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gui.setProcessEnvironment(env);
    // The program under test is the built binary in QV_BIN_DIR, started on the scratch
    // configuration file.
    gui.start(QStringLiteral(QV_BIN_DIR "/quorvane"), {QStringLiteral("--config"), cfg.path()});
    QVERIFY(gui.waitForStarted(10000));
    // If no frame arrives within 15 s, the program's standard error becomes the failure message.
    QVERIFY2(sim.waitForFrames(1, 15000), qPrintable(QString::fromUtf8(gui.readAllStandardError())));
    QCOMPARE(sim.bytes(QStringLiteral("wall")), QStringLiteral("D5 11 FF 10 01 AA"));
    QCOMPARE(test::SimProcess::unitField(sim.state(), QStringLiteral("1,1 power")), QStringLiteral("true"));
    // The program is killed, not closed, so no closing sequence runs against the simulator.
    gui.kill();
    gui.waitForFinished(5000);
}

void TestGuiLink::commSettingsRefuseBadNetworkFieldsAtOk_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Chinese") << 0
                             << QStringList{"端口 70000 不在 1 到 65535 之间。",
                                            "IP地址“192.168.1”不是有效的 IPv4、IPv6 地址或主机名。"};
    QTest::newRow("English") << 1
                             << QStringList{"Port 70000 is outside 1 to 65535.",
                                            "IP address '192.168.1' is no IPv4 or IPv6 address and no host name."};
}

void TestGuiLink::commSettingsRefuseBadNetworkFieldsAtOk()
{
    QFETCH(int, language);
    QFETCH(QStringList, messages);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n").arg(language));
    const QByteArray before = cfg.bytes();
    test::RunningProgram r(cfg);
    r.find<QAction>(r.main(), "WALL1")->trigger();
    QWidget& dialog = r.program->commSettings();
    QVERIFY(dialog.isVisible());
    // Selects the whole field first, so the typed text replaces what was there.
    auto type = [&](const char* field, const QString& text) {
        auto* box = r.find<QLineEdit>(dialog, field);
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    QTest::mouseClick(r.find<QRadioButton>(dialog, "rb2"), Qt::LeftButton);
    type("edt1", QStringLiteral("192.168.1.200"));
    type("edt2", QStringLiteral("70000"));
    auto* ok = r.find<QPushButton>(dialog, "Button1");
    // The port 70000 is refused: one error box, the dialog stays open and the focus goes to the
    // port field edt2.
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].caption, language == 0 ? QStringLiteral("错误") : QStringLiteral("Error"));
    QCOMPARE(r.notifier.boxes[0].text, messages[0]);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), r.find<QWidget>(dialog, "edt2"));
    type("edt2", QStringLiteral("23"));
    type("edt1", QStringLiteral("192.168.1"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(r.notifier.boxes.size(), 2);
    QCOMPARE(r.notifier.boxes[1].text, messages[1]);
    // With the port fixed, the three-part address is refused next and the focus moves to the
    // address field edt1.
    QCOMPARE(dialog.focusWidget(), r.find<QWidget>(dialog, "edt1"));
    QCOMPARE(cfg.bytes(), before);  // nothing written while refused
    type("edt1", QStringLiteral("192.168.1.20"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(r.notifier.boxes.size(), 2);
    QVERIFY(!dialog.isVisible());
    // Only the OK that passes both checks writes the file and closes the dialog.
    QVERIFY(ConfigStore(cfg.path()).contains(QStringLiteral("setting"), QStringLiteral("com port")));
}

void TestGuiLink::aFailedConnectSaysWhereAndWhy_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("Chinese") << 0
                             << "到 127.0.0.1 的连接失败, 将不能控制拼接盒!\n"
                                "地址 127.0.0.1，端口 %1：对方拒绝了连接（该端口上没有服务）";
    QTest::newRow("English") << 1
                             << "The connection to 127.0.0.1 failed, the wall cannot be controlled!\n"
                                "Address 127.0.0.1, port %1: the connection was refused (nothing listens on that port)";
}

void TestGuiLink::aFailedConnectSaysWhereAndWhy()
{
    QFETCH(int, language);
    QFETCH(QString, message);
    quint16 closedPort = 0;
    {
        // The server takes a free local port and is destroyed at the end of the block, leaving a
        // port on which nothing listens.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\nCOM连接=0\r\nNET连接=1\r\nIP=127.0.0.1\r\nCom=%2\r\n")
                          .arg(language)
                          .arg(closedPort));
    test::RunningProgram r(cfg);
    r.click("BitBtn1");
    // The refused connection is reported in a box, waited for up to 6 s.
    QTRY_COMPARE_WITH_TIMEOUT(r.notifier.boxes.size(), 1, 6000);
    QCOMPARE(r.notifier.boxes[0].caption, language == 0 ? QStringLiteral("错误") : QStringLiteral("Error"));
    // The message's %1 is filled with the closed port, which varies from run to run.
    QCOMPARE(r.notifier.boxes[0].text, message.arg(closedPort));
    QVERIFY(!r.program->link().isOpen());
}

void TestGuiLink::anExecuteWhoseMatrixCannotSwitchSaysSo_data()
{
    QTest::addColumn<QString>("config");  // %1 wall, %2 video matrix, %3 RGB/DVI matrix port positions
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("status");  // empty: the matrix switches and nothing is said
    // The %1, %2 and %3 positions fill com port, com port A and com port B; each row appends the A
    // and B switches.
    const QString serial = QStringLiteral("[config]\r\nNET连接=0\r\n[setting]\r\ncom port=%1\r\nauto open port=1\r\n"
                                          "矩阵联动=1\r\nvideomux=7\r\ncom port A=%2\r\ncom port B=%3\r\n");
    QTest::newRow("video port's switch off")
        << serial + QStringLiteral("auto open port A=0\r\nauto open port B=1\r\n") << 0
        << QStringLiteral("矩阵未切换：通讯设置中视频矩阵控制端口的矩阵联动未选中");
    QTest::newRow("both switches off, in English")
        << serial + QStringLiteral("auto open port A=0\r\nauto open port B=0\r\n") << 1
        << QStringLiteral("Matrix not switched: matrix linkage is off for both matrix control ports in the communication settings");
    // With port A opened at start the video matrix switches and no note is made.
    QTest::newRow("video port open") << serial + QStringLiteral("auto open port A=1\r\nauto open port B=0\r\n") << 0 << QString();
    // On the network link no matrix control port is involved, so the note says so whatever the
    // switches.
    QTest::newRow("network link")
        << QStringLiteral("[config]\r\nNET连接=1\r\nCOM连接=0\r\nIP=10.0.0.20\r\nCom=4001\r\n[setting]\r\nauto open port=1\r\n"
                          "矩阵联动=1\r\nvideomux=7\r\nauto open port A=1\r\n")
        << 0 << QStringLiteral("矩阵未切换：网络连接不经过矩阵控制端口");
}

void TestGuiLink::anExecuteWhoseMatrixCannotSwitchSaysSo()
{
    QFETCH(QString, config);
    QFETCH(int, language);
    QFETCH(QString, status);
    const QStringList extra{kWallPort, QStringLiteral("ttyQVVIDEO"), QStringLiteral("ttyQVRGB")};
    // Each arg call replaces the lowest remaining %n, so the three calls fill %1, %2 and %3 in
    // turn with the ports' positions.
    ScratchConfig cfg(config.arg(test::portPosition(extra[0], extra))
                          .arg(test::portPosition(extra[1], extra))
                          .arg(test::portPosition(extra[2], extra)));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(w.program->link().isOpen());
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    w.program->state().language = language;
    auto* panel = main.findChild<QLabel*>(QStringLiteral("StatusBar1Panel0"));
    const QString before = panel->text();
    QStringList notes;
    // Gathers every statusNote the actions emit, to show that at most one note comes from the
    // execute.
    connect(&w.program->actions(), &OperatorActions::statusNote, panel, [&notes](const QString& t) { notes << t; });
    // Writes counted before the execute, so the wall's own frames can be told from those sent
    // earlier.
    const int sentBefore = int(w.factory().journal.filter(QStringLiteral("write ")).size());
    main.grid()->select(Selection{1, 1, 2, 1});
    auto* signal = main.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    signal->setCurrentIndex(signal->findText(QStringLiteral("VIDEO")));
    main.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    // The wall switched either way.
    QVERIFY(w.factory().journal.filter(QStringLiteral("write ")).size() > sentBefore);
    QCOMPARE(notes, status.isEmpty() ? QStringList() : QStringList{status});
    // The note has its own place; the link's state is not written over.
    QCOMPARE(main.findChild<QLabel*>(QStringLiteral("StatusNote"))->text(), status);
    // The link panel's text is the same as before the execute; the note went to StatusNote
    // instead.
    QCOMPARE(panel->text(), before);
    if (!status.isEmpty())
        QVERIFY(logText(main).contains(status));
}

void TestGuiLink::theFirmwareUpgradeIsNotCut_data()
{
    QTest::addColumn<QString>("how");
    // Four ways to try to cut the upgrade: the stop button, closing the link, exiting, and the
    // line being lost.
    QTest::newRow("stop button") << "stop";
    QTest::newRow("关闭连接") << "close";
    QTest::newRow("退出") << "exit";
    QTest::newRow("link lost") << "lost";
}

void TestGuiLink::theFirmwareUpgradeIsNotCut()
{
    QFETCH(QString, how);
    const QStringList extra{kWallPort};
    // A model that takes all three steps, 6.5 s apart in all.
    ScratchConfig cfg(serialWallOpenedAtStart(extra, "model=MYRTLE\r\n"));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(w.program->link().isOpen());
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    main.grid()->select(Selection{1, 1, 2, 2});
    QWidget* page = w.showPage("TabSheet10");
    // BitBtn26 on the TabSheet10 page starts the upgrade after a question, which the notifier
    // records as its first box.
    test::RunningProgram::click(*page, "BitBtn26");
    QCOMPARE(w.notifier.boxes.value(0).kind, QStringLiteral("question"));
    // Upgrade frames are the recorded writes containing " C0 "; right after the start only the
    // first of the three has gone out.
    const auto upgradeFrames = [&w] { return w.portWrites().filter(QStringLiteral(" C0 ")); };
    QCOMPARE(upgradeFrames(), QStringList{QStringLiteral("write ttyQVWALL D5 11 22 C0 00 AA")});
    auto* text = main.findChild<QLabel*>(QStringLiteral("PlanProgressText"));
    QTRY_VERIFY(text->isVisible());
    QVERIFY2(text->text().startsWith(QStringLiteral("固件升级 — ")), qPrintable(text->text()));
    main.findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click();  // queued behind it

    const QString waitNote = QStringLiteral("固件升级不能中途停止");
    QSignalSpy exited(&main, &MainWindow::exitRequested);
    // Exit during the upgrade does not emit exitRequested at once; the log says why it has to
    // wait.
    if (how == u"exit") {
        main.findChild<QAction*>(QStringLiteral("EXIT1"))->trigger();
        QCOMPARE(exited.size(), 0);
        QVERIFY(logText(main).contains(waitNote));
    } else if (how == u"stop") {
        main.findChild<QPushButton*>(QStringLiteral("PlanStop"))->click();
        QVERIFY2(text->text().contains(waitNote), qPrintable(text->text()));
        QVERIFY(logText(main).contains(waitNote));
    } else if (how == u"close") {
        main.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
        // Closing the link during the upgrade leaves it open for now, with the reason in
        // StatusNote.
        QVERIFY(w.program->link().isOpen());
        QVERIFY(main.findChild<QLabel*>(QStringLiteral("StatusNote"))->text().contains(waitNote));
    } else {
        // A lost line is the one case that cuts the upgrade: the sequencer stops, and the notice
        // and the field's tooltip name the selected units 1,1 to 2,2 and their count, 4.
        w.factory().last(kWallPort)->loseLine();
        QTRY_VERIFY(!w.program->sequencer().isBusy());
        QTRY_VERIFY(main.notice().showing());
        QCOMPARE(w.notifier.boxes.size(), 1);  // the question before the upgrade
        const QString cut = QStringLiteral("固件升级被中断：单元 1,1 - 2,2（共 4 个）的升级未完成。");
        QVERIFY2(main.notice().text().contains(cut), qPrintable(main.notice().text()));
        QVERIFY2(text->toolTip().contains(cut), qPrintable(text->toolTip()));
        QVERIFY2(shownWhole(*text), qPrintable(text->text()));
        // Within 200 ms after the loss no second upgrade frame may follow the first.
        QTest::qWait(200);
        QCOMPARE(upgradeFrames().size(), 1);
        return;
    }
    // Only the stretch's end lets the stop or the close take effect.
    QTRY_VERIFY_WITH_TIMEOUT(!w.program->sequencer().isBusy(), 10000);
    QCOMPARE(upgradeFrames(), (QStringList{QStringLiteral("write ttyQVWALL D5 11 22 C0 00 AA"),
                                           QStringLiteral("write ttyQVWALL D5 11 22 C0 01 AA"),
                                           QStringLiteral("write ttyQVWALL D5 11 22 C0 02 AA")}));
    QCOMPARE(w.portWrites().size(), 1 + 3);  // the light-up at start, the upgrade; the queued one went
    if (how == u"stop") {
        // The stop's summary counts all three upgrade frames as sent and the queued BitBtn5 as
        // cancelled; the field holds the short form.
        QCOMPARE(text->toolTip(), QStringLiteral("固件升级 — 已停止：屏幕命令已发送 3/3 条；1 个排队的操作已取消"));
        QCOMPARE(text->text(), QStringLiteral("固件升级 — 停止：屏幕 3/3，取消 1 项"));
    }
    else if (how == u"close")
        QVERIFY(!w.program->link().isOpen());
    // exitRequested is emitted exactly once in the exit case, after the upgrade has ended, and
    // never in the others.
    QCOMPARE(exited.size(), how == u"exit" ? 1 : 0);
}

void TestGuiLink::theProgressDisplayMovesNoOtherStatusField()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(pacedLinkage(extra));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(!w.program->sequencer().isBusy());
    // Returns the place of each of the three status panels in main window coordinates; equal lists
    // before, during and after the plan mean the progress display moved none of them.
    const auto fields = [&main] {
        // Posted layout requests are handled first, so the geometry reflects the latest text
        // before it is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> places;
        for (const char* name : {"StatusBar1Panel0", "StatusBar1Panel1", "StatusBar1Panel2"}) {
            const auto* panel = main.findChild<QLabel*>(QString::fromLatin1(name));
            places << QRect(panel->mapTo(&main, QPoint(0, 0)), panel->size());
        }
        return places;
    };
    const QList<QRect> idle = fields();
    executeWholeWall(main);
    auto* text = main.findChild<QLabel*>(QStringLiteral("PlanProgressText"));
    QTRY_VERIFY(text->isVisible());
    QTRY_VERIFY(w.portWrites().size() >= 4);
    QCOMPARE(fields(), idle);
    main.findChild<QPushButton*>(QStringLiteral("PlanStop"))->click();
    // The end says what ran and how far it got, in the same place.
    const qsizetype matrixSent = w.portWrites().size() - 2;
    const QString summary = QStringLiteral("执行 3 × 3 — 已停止：屏幕命令已发送 1/1 条，矩阵命令 %1/9 条").arg(matrixSent);
    QCOMPARE(text->toolTip(), summary);
    QCOMPARE(text->text(), QStringLiteral("停止：屏幕 1/1，矩阵 %1/9").arg(matrixSent));
    QCOMPARE(fields(), idle);
}

void TestGuiLink::closeAndStopWorkWhileALostLinkIsReopened()
{
    const QStringList extra{kWallPort};
    ScratchConfig cfg(serialWallOpenedAtStart(extra));
    WithFakes w(cfg, extra);
    MainWindow& main = w.main();
    QTRY_VERIFY(w.program->link().isOpen());
    QTRY_VERIFY(w.idle());
    // Short retry delays make the reconnect attempts come within the test's waits.
    main.linkSession().setRetryDelays(40, 80);
    QWidget* page = w.showPage("TabSheet6");
    auto* browse = page->findChild<QPushButton*>(QStringLiteral("BitBtn9"));
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(browse->text(), QStringLiteral("关闭浏览"));

    // Every later open of the wall port fails, so after the loss the session stays in Reconnecting
    // and keeps trying.
    test::TransportScript failing;
    failing.openFails = true;
    w.factory().script(kWallPort, failing);
    w.factory().last(kWallPort)->loseLine();
    QTRY_COMPARE(main.linkSession().linkState(), actions::LinkState::Reconnecting);
    auto* close = main.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    QVERIFY(close->isEnabled());
    // The browse under way stops; an idle one does not start before the link is back.
    QVERIFY(browse->isEnabled());
    // Clicking the browse while reconnecting stops it: the caption returns to 信号浏览 and the button
    // stays disabled until the link is back.
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(browse->text(), QStringLiteral("信号浏览"));
    QVERIFY(!browse->isEnabled());

    // Two make events mean the first open plus at least one retry.
    QTRY_VERIFY(w.factory().events(QStringLiteral("make")).size() >= 2);  // trying again
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(main.linkSession().linkState(), actions::LinkState::Closed);
    // The count taken at the close must not grow during the next 300 ms: closing ends the retries.
    const qsizetype tries = w.factory().events(QStringLiteral("make")).size();
    QTest::qWait(300);
    QCOMPARE(w.factory().events(QStringLiteral("make")).size(), tries);
    QVERIFY(!close->isEnabled());
    QVERIFY(main.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isEnabled());
}

void TestGuiLink::commSettingsCancelKeepsNoFieldOkRefuses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");  // host:port in the file and at the next "打开连接"
    QTest::newRow("port out of range") << "edt2" << "70000" << "192.168.1.20:23";
    QTest::newRow("address too short") << "edt1" << "192.168" << "192.168.1.20:23";
    QTest::newRow("a port 确定 takes stays as typed") << "edt2" << "4001" << "192.168.1.20:4001";
}

void TestGuiLink::commSettingsCancelKeepsNoFieldOkRefuses()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ScratchConfig cfg(QStringLiteral("[config]\r\nCOM连接=0\r\nNET连接=1\r\nIP=192.168.1.20\r\nCom=23\r\n"));
    test::RunningProgram r(cfg, {.fakeLink = true});
    r.find<QAction>(r.main(), "WALL1")->trigger();
    QWidget& dialog = r.program->commSettings();
    auto* box = r.find<QLineEdit>(dialog, qPrintable(field));
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button2"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    const ConfigStore file(cfg.path());
    // The kept address and port are read back from the file as host:port, matching the data's
    // form.
    QCOMPARE(file.get(keys::Ip) + u':' + file.get(keys::Com), kept);
    r.click("BitBtn1");
    QTRY_VERIFY(r.program->link().isOpen());
    // The first transport made must be TCP to the kept host and port, so the next open uses what
    // the file holds.
    QVERIFY2(r.factory().events(QStringLiteral("make")).value(0).startsWith(QStringLiteral("make tcp ") + kept + u' '),
             qPrintable(r.factory().events(QStringLiteral("make")).join(u'|')));
}

void TestGuiLink::commSettingsTakeTheWindowsClicksWhileOpen()
{
    // A port that is no number: "打开连接" would report it in a box.
    ScratchConfig cfg(QStringLiteral("[config]\r\nCOM连接=0\r\nNET连接=1\r\nIP=192.168.1.20\r\nCom=x\r\n"));
    test::RunningProgram r(cfg, {.fakeLink = true});
    r.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.main()));
    r.find<QAction>(r.main(), "WALL1")->trigger();
    QWidget& dialog = r.program->commSettings();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // While the window is open, the main window's "打开连接" takes no click, so
    // no box can come up behind it.
    auto* open = r.find<QPushButton>(r.main(), "BitBtn1");
    // The centre of BitBtn1 in main window coordinates, for a click sent through the window
    // handle.
    const QPoint at = open->mapTo(&r.main(), open->rect().center());
    // Sent through the window handle, the click goes the way of a real one, so anything blocking
    // input to the main window blocks it too, unlike clicking the button widget directly.
    QTest::mouseClick(r.main().windowHandle(), Qt::LeftButton, {}, at);
    QTest::qWait(50);
    QVERIFY(r.notifier.boxes.isEmpty());
    // The settings window holds the main window's clicks without the stay-on-top flag.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowStaysOnTopHint));
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button2"), Qt::LeftButton);
    QTest::mouseClick(r.main().windowHandle(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(r.notifier.boxes.size(), 1);  // once the window is closed, the click counts
}

QTEST_MAIN(TestGuiLink)
#include "tst_gui_link.moc"
