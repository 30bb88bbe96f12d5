/*
 * Drives the running program's source panel, toolbar, grid keys and action layer, and checks the
 * frames that reach the link, the grid's cell texts, the stored configuration and the action
 * journal. Most tests build a scratch configuration from serialConfig plus their own [setting]
 * lines, start a Running program with the link open, act through controls found by object name,
 * then wait until the sequencer is idle before reading writes(). Each wall frame carries the
 * selection's first and last unit as column digit then row digit, so Selection{1, 1, 2, 2} shows
 * up as "11 22". Rows from the _data slots vary the language, the origin of a request or the key
 * pressed.
 */
#include "runningprogram.h"

#include "common/renamedialog.h"
#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "link/commsettingsdialog.h"
#include "plan/sequencer.h"
#include "rights/administratorwindow.h"
#include "rights/operatorrights.h"
#include "scenes/sceneinputs.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace qv;
using namespace qv::ui;
using qv::test::serialConfig;

namespace {

// Records every step the sequencer plays, whatever the link does with it.
struct Running : test::RunningProgram {
    // Every test builds one of these. The link is open from the start because the controls that
    // send are only usable while it is open; tests that need it closed call setLinkOpen(false)
    // themselves.
    explicit Running(const ScratchConfig& cfg)
        : RunningProgram(cfg, {.fakeLink = true, .recordSteps = true})
    {
        // The controls that send are usable while the link is open.
        setLinkOpen();
    }
};

}  // namespace

// A Qt Test class: each private slot is one test, and a slot ending in _data supplies the rows for
// the slot of the same name.
class TestSourcePanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void executeWithoutLinkage();
    void executeWithLinkageScreenFirst();
    void toolbarSdiOnCedar();
    void secondExecuteQueuesBehindTheFirst();
    void signalTypeChangeRefillsNamesAndShowsTheMatrixModel();
    void normalPageMirrorsTheMainBoxes();
    void renameWindowStoresTheName();
    void loopThroughPick();
    void unitDisplayCarriesTheSignalCode();
    void executeWithoutASignalTypeSendsNothing_data();
    void executeWithoutASignalTypeSendsNothing();
    void quadInputWallSendsWhatItsTypeSends_data();
    void quadInputWallSendsWhatItsTypeSends();
    void aTypedSignalTypeThatIsNoEntryIsRefused_data();
    void aTypedSignalTypeThatIsNoEntryIsRefused();
    void scenePresetsFollowTheSignalListFromTheStart_data();
    void scenePresetsFollowTheSignalListFromTheStart();
    void matrixFunctionsKeepTheLastExecutesType();
    void toolbarChannelFollowsLinkageOnly_data();
    void toolbarChannelFollowsLinkageOnly();
    void rightClickOutsideTheSelectionActsOnThatUnit();
    void keysRunTheExecuteAndTheSceneRecalls_data();
    void keysRunTheExecuteAndTheSceneRecalls();
    void otherFrontEndsLeaveTheSystemWindowsEditsAlone_data();
    void otherFrontEndsLeaveTheSystemWindowsEditsAlone();
};

// With no linkage key in the configuration, an execute on a 2 x 2 block sends exactly one wall
// frame and no matrix frame, yet the played steps still include a 50 ms pause.
void TestSourcePanel::executeWithoutLinkage()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=EBONY\r\n")));
    Running r(cfg);
    // Columns 1 to 2 and rows 1 to 2, which gives the first and last unit bytes 11 and 22 in the
    // frame.
    r.main().grid()->select(Selection{1, 1, 2, 2});
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    r.find<QComboBox>("ComboBox5")->setCurrentIndex(2);
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), QStringList{QStringLiteral("write wall D5 11 22 20 00 AA")});
    QVERIFY(r.played.contains(QStringLiteral("pause 50")));
    // Without linkage each of the four cells shows the bare type before the line break, with no
    // channel number after it.
    for (int c = 1; c <= 2; ++c) {
        for (int row = 1; row <= 2; ++row)
            QVERIFY(r.main().grid()->cellText(c, row).startsWith(QStringLiteral("VIDEO\r")));
    }
    QCOMPARE(r.program->state().currentSignalName, QStringLiteral("VIDEO"));
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Model), QStringLiteral("EBONY"));  // the execute saved the configuration
}

// With linkage on, the screen frame goes first and one video matrix frame follows for each
// selected unit; the two video frames differ only in their last byte.
void TestSourcePanel::executeWithLinkageScreenFirst()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n矩阵联动=1\r\nauto open port A=1\r\nvideomux=7\r\nvideo_id=01\r\n")));
    Running r(cfg);
    // Two units in row 1, so the frame names 11 and 21.
    r.main().grid()->select(Selection{1, 1, 2, 1});
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    r.find<QComboBox>("ComboBox5")->setCurrentIndex(2);
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), (QStringList{QStringLiteral("write wall D5 11 21 20 00 AA"),
                                      QStringLiteral("write video FF 01 03 03 01 AA"),
                                      QStringLiteral("write video FF 01 03 03 02 AA")}));
    // Channel index 2 is the third entry, so the cell reads "VIDEO 3".
    QVERIFY(r.main().grid()->cellText(2, 1).startsWith(QStringLiteral("VIDEO 3\r")));
}

// For CEDAR the toolbar's channel box starts empty and is filled with 999 entries the first time
// its menu is about to show; its SDI action then runs an ordinary execute on the default unit 1,1
// with channel 1, as the journal line records.
void TestSourcePanel::toolbarSdiOnCedar()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=CEDAR\r\n")));
    Running r(cfg);
    // The toolbar's channels are put in when it first opens, as the operator opens it to press a button.
    QCOMPARE(r.find<QComboBox>("ChannelCombo")->count(), 0);
    // Emitting the menu's aboutToShow runs the fill without showing the popup.
    Q_EMIT r.find<QMenu>("dxBarPopupMenu1")->aboutToShow();
    QCOMPARE(r.find<QComboBox>("ChannelCombo")->count(), 999);
    r.find<QAction>("SDIBtn")->trigger();
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes().value(0), QStringLiteral("write wall D5 11 11 20 08 AA"));
    QCOMPARE(r.program->state().currentSignalName, QStringLiteral("SDI"));
    QCOMPARE(r.program->actions().journalTail(1).value(0).action, QStringLiteral("execute 1,1:1,1 SDI 1"));
}

// A second execute clicked while the first is still playing waits behind it. With a 3 x 3 wall and
// linkage on, each plan is one screen frame plus nine video frames, so 20 writes in all: w[0] is
// the first screen frame, w[1] to w[9] its video frames, w[10] the second screen frame with the
// RGB code, and w[11] to w[19] its video frames.
void TestSourcePanel::secondExecuteQueuesBehindTheFirst()
{
    // Written out rather than through serialConfig so the [config] section can also hold a 3 x 3
    // wall size.
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\nrow=3\r\ncol=3\r\n[setting]\r\n矩阵联动=1\r\nauto open port A=1\r\n"
                                     "mux_delay2=150\r\n"));
    Running r(cfg);
    r.main().grid()->select(Selection{1, 1, 3, 3});
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    r.click("BitBtn3");
    // Picking RGB right after the first click must not change the plan already started for VIDEO.
    r.pick("ComboBox4", QStringLiteral("RGB"));
    r.click("BitBtn3");
    // The first plays 9 x 150 ms: long enough to show progress, and the window answers meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(r.find<QProgressBar>("PlanProgress")->isVisible(), 3000);
    QVERIFY(r.waitIdle());
    const QStringList w = r.writes();
    QCOMPARE(w.size(), 20);
    QCOMPARE(w[0], QStringLiteral("write wall D5 11 33 20 00 AA"));
    QCOMPARE(w[10], QStringLiteral("write wall D5 11 33 20 02 AA"));  // after all nine video commands
    for (int k = 1; k <= 9; ++k)
        QVERIFY(w[k].startsWith(QStringLiteral("write video ")));
    QVERIFY(!r.find<QProgressBar>("PlanProgress")->isVisible());
}

// Channel names come from [Matrixinput] for the video list and [Matrixinput1] for the RGB list,
// keyed by entry index; an entry without a name shows its index plus one.
void TestSourcePanel::signalTypeChangeRefillsNamesAndShowsTheMatrixModel()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n矩阵联动=1\r\nvgamux=43\r\n[Matrixinput]\r\n0=Door\r\n"
                                     "[Matrixinput1]\r\n1=PC 2\r\n")));
    Running r(cfg);
    auto* channels = r.find<QComboBox>("ComboBox5");
    QCOMPARE(channels->itemText(0), QStringLiteral("Door"));
    r.pick("ComboBox4", QStringLiteral("RGB"));
    // Entry 0 of the RGB list has no name, so it shows "1", while entry 1 takes the stored "PC 2".
    QCOMPARE(channels->itemText(0), QStringLiteral("1"));
    QCOMPARE(channels->itemText(1), QStringLiteral("PC 2"));
    QCOMPARE(channels->currentIndex(), 0);
    QCOMPARE(r.find<QLabel>("Label7")->text(), QStringLiteral("VGA_19"));
    // Ten type changes back and forth must leave 99 entries, so each change refills the list
    // rather than appending to it.
    for (int k = 0; k < 5; ++k) {
        r.pick("ComboBox4", QStringLiteral("HDMI"));
        r.pick("ComboBox4", QStringLiteral("DVI"));
    }
    QCOMPARE(channels->count(), 99);  // changes never grow the list
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    QCOMPARE(channels->itemText(0), QStringLiteral("Door"));
    QCOMPARE(channels->itemText(1), QStringLiteral("2"));
}

// For FIR the second tab page is shown, and its boxes cbb1 and cbb2 mirror ComboBox4 and
// ComboBox5: a pick in either copy shows in the other, in both directions.
void TestSourcePanel::normalPageMirrorsTheMainBoxes()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=FIR\r\n")));
    Running r(cfg);
    QVERIFY(r.find<QTabWidget>("RzPageControl1")->isVisible());
    r.pick("cbb1", QStringLiteral("DVI"));
    QCOMPARE(r.find<QComboBox>("ComboBox4")->currentText(), QStringLiteral("DVI"));
    r.pick("cbb2", QStringLiteral("7"));
    QCOMPARE(r.find<QComboBox>("ComboBox5")->currentText(), QStringLiteral("7"));
    r.pick("ComboBox5", QStringLiteral("12"));
    QCOMPARE(r.find<QComboBox>("cbb2")->currentText(), QStringLiteral("12"));
}

// Double-clicking the channel box's edit field opens the rename dialog with the current entry's
// text, "5" for index 4. Confirming stores the new name in the list, in the mirrored cbb2 and in
// the file under the DVI name key for entry 4. language=1 makes the dialog's title English.
void TestSourcePanel::renameWindowStoresTheName()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\nlanguage=1\r\n"));
    Running r(cfg);
    r.pick("ComboBox4", QStringLiteral("DVI"));
    r.find<QComboBox>("ComboBox5")->setCurrentIndex(4);
    QTest::mouseDClick(r.find<QComboBox>("ComboBox5")->lineEdit(), Qt::LeftButton);
    auto& dialog = r.program->channelNames();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Change matrix input channel"));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QCOMPARE(field->text(), QStringLiteral("5"));
    field->setText(QStringLiteral("Camera"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QCOMPARE(r.find<QComboBox>("ComboBox5")->itemText(4), QStringLiteral("Camera"));
    QCOMPARE(r.find<QComboBox>("cbb2")->currentText(), QStringLiteral("Camera"));
    QCOMPARE(ConfigStore(cfg.path()).get(channelNameKey(ChannelNameSet::Dvi, 4)), QStringLiteral("Camera"));
    // For a type without names nothing changes.
    r.find<QComboBox>("ComboBox4")->setCurrentText(QStringLiteral("SV"));
    Q_EMIT dialog.renameRequested(QStringLiteral("Other"));
    QCOMPARE(r.find<QComboBox>("ComboBox5")->itemText(4), QStringLiteral("Camera"));
}

// The loop-through controls (ComboBox2, Button12) act on the first unit of the selection only:
// Label18 shows "3,1" and the frame names 31 as both first and last unit.
void TestSourcePanel::loopThroughPick()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=FIR\r\n矩阵联动=1\r\n")));
    Running r(cfg);
    r.main().grid()->select(Selection{3, 1, 3, 2});
    r.pick("ComboBox2", QStringLiteral("RGB"));
    r.click("Button12");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.find<QLabel>("Label18")->text(), QStringLiteral("3,1"));
    QCOMPARE(r.writes(), QStringList{QStringLiteral("write wall D5 31 31 23 02 AA")});
}

// BitBtn8 sends a unit display frame for the single selected unit; the two frames differ only in
// their last byte, which follows the signal type.
void TestSourcePanel::unitDisplayCarriesTheSignalCode()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=EBONY\r\n")));
    Running r(cfg);
    r.main().grid()->select(Selection{2, 2, 2, 2});
    r.pick("ComboBox4", QStringLiteral("DVI"));
    r.click("BitBtn8");
    // Setting the text alone, without a pick, must be enough for the second press to send the SDI
    // code.
    r.find<QComboBox>("ComboBox4")->setCurrentText(QStringLiteral("SDI"));
    r.click("BitBtn8");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), (QStringList{QStringLiteral("write wall D5 22 22 21 03 AA"),
                                      QStringLiteral("write wall D5 22 22 21 08 AA")}));
}

void TestSourcePanel::executeWithoutASignalTypeSendsNothing_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("Chinese") << 0 << QStringLiteral("请先选择信号类型。");
    QTest::newRow("English") << 1 << QStringLiteral("Choose a signal type first.");
}

// With no signal type stored, the execute button sends nothing and shows exactly one warning,
// worded in whatever language the state holds at the moment of the click; once a type is picked
// the same button sends.
void TestSourcePanel::executeWithoutASignalTypeSendsNothing()
{
    QFETCH(int, language);
    QFETCH(QString, message);
    // A fresh start: no signal type stored, so the box shows none.
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n矩阵联动=1\r\n")));
    Running r(cfg);
    // Set after start-up, so the warning's language is read when the button is pressed.
    r.program->state().language = language;
    QVERIFY(r.find<QComboBox>("ComboBox4")->currentText().trimmed().isEmpty());
    r.main().grid()->select(Selection{1, 1, 2, 2});
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), QStringList());
    QCOMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("warning"));
    QCOMPARE(r.notifier.boxes[0].text, message);
    // Once a type is picked the same button sends.
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QVERIFY(!r.writes().isEmpty());
}

void TestSourcePanel::quadInputWallSendsWhatItsTypeSends_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("as the program starts") << QString();
    QTest::newRow("after a key in the grid") << QStringLiteral("grid key");
    QTest::newRow("after a login") << QStringLiteral("login");
    QTest::newRow("typed in the box") << QStringLiteral("typed");
}

// Four ways of reaching a type box that shows RGB; each must send the same two frames, one wall
// frame and one RGB matrix frame, for the single unit 1,1.
void TestSourcePanel::quadInputWallSendsWhatItsTypeSends()
{
    QFETCH(QString, before);
    // HAZEL's "RGB" switches one matrix output per unit; only "4IN1" and the
    // types after "RGB" but one switch all four.
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=HAZEL\r\n信号类型=RGB\r\n矩阵联动=1\r\n"
                                                  "auto open port B=1\r\nvgamux=4\r\n")));
    Running r(cfg);
    auto* types = r.find<QComboBox>("ComboBox4");
    if (before == u"grid key") {
        // A plain key typed on the grid must leave the type box as it is.
        QTest::keyClicks(r.main().grid(), QStringLiteral("x"));
    } else if (before == u"login") {
        // Logging in through the administrator window must not reset the type box either.
        r.find<QAction>("N3")->trigger();
        AdministratorWindow& admin = r.main().rights().administratorWindow();
        QTest::keyClicks(r.find<QLineEdit>(admin, "MaskEdit1"), QStringLiteral("580746"));
        QTest::mouseClick(r.find<QPushButton>(admin, "Button1"), Qt::LeftButton);
        QVERIFY(r.state().administrator);
    } else if (before == u"typed") {
        // Picking another type and then typing RGB back into the edit field must count the same as
        // a pick.
        r.pick("ComboBox4", QStringLiteral("V1"));
        types->setEditText(QStringLiteral("RGB"));
    }
    QCOMPARE(types->currentText(), QStringLiteral("RGB"));
    r.main().grid()->select(Selection{1, 1, 1, 1});
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), (QStringList{QStringLiteral("write wall D5 11 11 20 02 AA"),
                                      QStringLiteral("write rgbdvi EB 01 02 02 00 00 05")}));
}

void TestSourcePanel::aTypedSignalTypeThatIsNoEntryIsRefused_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("Chinese") << 0 << QStringLiteral("没有信号类型“RGB2”。请选择：VIDEO、RGB、DVI、HDMI。");
    QTest::newRow("English") << 1
                             << QStringLiteral("There is no signal type \"RGB2\". Choose one of: VIDEO, RGB, DVI, HDMI.");
}

// A typed type that matches no entry is refused: no frame, one warning that lists the valid
// entries, an empty cell and the stored type still VIDEO. The action layer refuses the same text
// from a remote request, and its journal records the reason.
void TestSourcePanel::aTypedSignalTypeThatIsNoEntryIsRefused()
{
    QFETCH(int, language);
    QFETCH(QString, message);
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=EBONY\r\n矩阵联动=1\r\n信号类型=VIDEO\r\n")));
    Running r(cfg);
    r.program->state().language = language;
    QLineEdit* typed = r.find<QComboBox>("ComboBox4")->lineEdit();
    typed->clear();
    QTest::keyClicks(typed, QStringLiteral("RGB2"));
    QTest::keyClick(typed, Qt::Key_Return);
    r.main().grid()->select(Selection{1, 1, 1, 1});
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), QStringList());
    QCOMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("warning"));
    QCOMPARE(r.notifier.boxes[0].text, message);
    QCOMPARE(r.main().grid()->cellText(1, 1), QString());
    QCOMPARE(ConfigStore(cfg.path()).get(keys::SignalType), QStringLiteral("VIDEO"));
    // The action layer refuses it too, whoever hands it over.
    ExecuteRequest q;
    q.selection = Selection{1, 1, 1, 1};
    q.signalText = QStringLiteral("RGB2");
    q.channelText = QStringLiteral("1");
    q.channelPosition = 0;
    // A refused request yields PlanId(0) instead of a plan.
    QCOMPARE(r.program->actions().execute(q, actions::Origin::Remote), PlanId(0));
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), QStringList());
    QCOMPARE(r.program->actions().journalTail(1).value(0).outcome, QStringLiteral("refused: unknown signal type RGB2"));
}

void TestSourcePanel::scenePresetsFollowTheSignalListFromTheStart_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QByteArray>("preset");
    // flowvia's preset of scene 7 goes with the signal types of the video family.
    QTest::newRow("recall") << int(actions::SceneOp::Recall) << QByteArray("PA01RF0700NT");
    QTest::newRow("save") << int(actions::SceneOp::Save) << QByteArray("PA01SF0700NT");
}

// A scene recall or save for scene 7, before any execute, must send the video matrix preset, so
// the type is taken from the stored signal type list rather than from a last execute.
void TestSourcePanel::scenePresetsFollowTheSignalListFromTheStart()
{
    QFETCH(int, op);
    QFETCH(QByteArray, preset);
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n信号类型=VIDEO\r\nvideomux=26\r\nvideo_id=01\r\n")));
    Running r(cfg);
    // No execute yet: the list's text is what counts.
    QVERIFY(r.program->actions().scene(actions::SceneOp(op), 7, actions::Origin::Remote).ok());
    QVERIFY(r.waitIdle());
    // The expected frame is the preset's ASCII bytes written as upper-case hex with spaces between
    // them, which is the form writes() reports.
    QVERIFY2(r.writes().contains(QStringLiteral("write video ") + QString::fromLatin1(preset.toHex(' ').toUpper())),
             qPrintable(r.writes().join(u'|')));
}

// Matrix switch, browse and cycle take the type of the last execute, which is empty until one
// runs; the scene inputs take the type list's current text. After executing RGB and then picking
// DVI, the two sources differ.
void TestSourcePanel::matrixFunctionsKeepTheLastExecutesType()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n信号类型=VIDEO\r\n")));
    Running r(cfg);
    // The matrix switch, browse and cycle read the last execute's type; the
    // scene browse and cycle read the list, as a recall does.
    QCOMPARE(r.context().commands->switchContext().signalName, QString());
    QCOMPARE(sceneInputs(r.context()).matrix.signalName, QStringLiteral("VIDEO"));
    r.pick("ComboBox4", QStringLiteral("RGB"));
    r.click("BitBtn3");
    r.pick("ComboBox4", QStringLiteral("DVI"));
    QVERIFY(r.waitIdle());
    QCOMPARE(r.context().commands->switchContext().signalName, QStringLiteral("RGB"));
    QCOMPARE(sceneInputs(r.context()).matrix.signalName, QStringLiteral("DVI"));
}

void TestSourcePanel::toolbarChannelFollowsLinkageOnly_data()
{
    QTest::addColumn<bool>("linkage");
    QTest::addColumn<bool>("linkOpen");
    for (const bool linkage : {false, true}) {
        for (const bool open : {false, true}) {
            QTest::addRow("linkage %s, link %s", linkage ? "on" : "off", open ? "open" : "closed") << linkage << open;
        }
    }
}

// The toolbar's channel box is enabled exactly when linkage is on, whatever the link does;
// clicking CheckBox3 flips that, and opening or closing the link afterwards changes nothing. The
// sending toolbar buttons follow the link alone.
void TestSourcePanel::toolbarChannelFollowsLinkageOnly()
{
    QFETCH(bool, linkage);
    QFETCH(bool, linkOpen);
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n矩阵联动=%1\r\n").arg(int(linkage))));
    Running r(cfg);
    r.setLinkOpen(linkOpen);
    auto* channel = r.find<QComboBox>("ChannelCombo");
    QCOMPARE(channel->isEnabled(), linkage);
    QTest::mouseClick(r.find<QCheckBox>("CheckBox3"), Qt::LeftButton);
    QCOMPARE(channel->isEnabled(), !linkage);
    // After this call the link is in the state opposite to the row's linkOpen, so VIDEOBtn must be
    // enabled just when linkOpen was false.
    r.setLinkOpen(!linkOpen);
    QCOMPARE(channel->isEnabled(), !linkage);
    // The buttons that send still wait for the link.
    QCOMPARE(r.find<QAction>("VIDEOBtn")->isEnabled(), !linkOpen);
}

// A right-click on unit 3,3, outside the selected 2 x 2 block, opens the popup, and its VIDEO
// action then executes on unit 3,3 alone, giving 33 as both first and last unit.
void TestSourcePanel::rightClickOutsideTheSelectionActsOnThatUnit()
{
    ScratchConfig cfg(serialConfig());
    Running r(cfg);
    WallGridWidget* grid = r.main().grid();
    grid->select(Selection{1, 1, 2, 2});
    // Model indexes are (row, column) with row 0 and column 0 as headers, so index(3, 3) is unit
    // 3,3.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(grid->model()->index(3, 3)).center());
    auto* popup = r.find<QMenu>("dxBarPopupMenu1");
    QVERIFY(popup->isVisible());
    r.find<QAction>("VIDEOBtn")->trigger();
    popup->close();
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes().value(0), QStringLiteral("write wall D5 33 33 20 00 AA"));
}

// F5 runs the execute; Ctrl with a digit recalls scenes 1 to 9 and Alt with a digit scenes 10
// onwards, Alt+0 for 10 and Alt+6 for 16. The scene number is the frame's hex byte, so scene 10 is
// 0A and scene 16 is 10.
void TestSourcePanel::keysRunTheExecuteAndTheSceneRecalls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("scenes");  // a scene recall: only while the scene page is there
    QTest::addColumn<QString>("sent");
    QTest::newRow("执行") << int(Qt::Key_F5) << int(Qt::NoModifier) << false << "D5 11 11 20 00 AA";
    QTest::newRow("scene 1") << int(Qt::Key_1) << int(Qt::ControlModifier) << true << "D5 11 FF A1 01 AA";
    QTest::newRow("scene 9") << int(Qt::Key_9) << int(Qt::ControlModifier) << true << "D5 11 FF A1 09 AA";
    QTest::newRow("scene 10") << int(Qt::Key_0) << int(Qt::AltModifier) << true << "D5 11 FF A1 0A AA";
    QTest::newRow("scene 16") << int(Qt::Key_6) << int(Qt::AltModifier) << true << "D5 11 FF A1 10 AA";
}

void TestSourcePanel::keysRunTheExecuteAndTheSceneRecalls()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, scenes);
    QFETCH(QString, sent);
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=EBONY\r\n信号类型=VIDEO\r\n")));
    Running r(cfg);
    // Shortcuts bound to a window fire only while that window is active, so the test waits for it
    // before pressing keys.
    r.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.main()));
    const auto press = [&] {
        QTest::keyClick(r.main().grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        return r.waitIdle();
    };
    // Scene keys do nothing until the scene page exists, so the first press must send nothing; the
    // page is then shown and focus put back on the grid for the second press.
    if (scenes) {
        QVERIFY(press());
        QCOMPARE(r.writes(), QStringList());  // no scene page, no recall
        r.showPage("TabSheet5");
        r.main().grid()->setFocus();
    }
    QVERIFY(press());
    QCOMPARE(r.writes(), QStringList{QStringLiteral("write wall ") + sent});
    if (!scenes) {
        // "执行" waits for the link, whether clicked or keyed.
        r.setLinkOpen(false);
        r.played.clear();
        QVERIFY(press());
        QCOMPARE(r.writes(), QStringList());
    }
}

void TestSourcePanel::otherFrontEndsLeaveTheSystemWindowsEditsAlone_data()
{
    QTest::addColumn<int>("origin");
    QTest::newRow("remote") << int(actions::Origin::Remote);
    QTest::newRow("web") << int(actions::Origin::Web);
}

// A system configuration window left open with unconfirmed edits must survive an execute that
// arrives from a remote or web request: the edits stay in the window, the file and the grid keep
// the stored values, and only the execute's own choices show in the source panel and the
// selection.
void TestSourcePanel::otherFrontEndsLeaveTheSystemWindowsEditsAlone()
{
    QFETCH(int, origin);
    // serialConfig appends these lines after its [config] line, so name, row and col land in that
    // section.
    ScratchConfig cfg(serialConfig(QStringLiteral("name=Old\r\nrow=3\r\ncol=4\r\n")));
    Running r(cfg);
    auto& dialog = r.program->systemConfig();
    dialog.show();
    auto* name = r.find<QLineEdit>(dialog, "Edit1");
    name->setText(QStringLiteral("Unconfirmed"));
    // Combo indexes are one below the value stored: index 7 becomes row 8 and index 8 becomes col
    // 9 once confirmed.
    r.find<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(7);
    r.find<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(8);
    auto* grid = r.main().grid();

    QVERIFY(r.program->actions().execute(Selection{1, 1, 2, 2}, QStringLiteral("DVI"), 3, actions::Origin(origin)).ok());
    QVERIFY(r.waitIdle());

    // The window keeps what the operator typed and stays open for "确定" or "取消".
    QVERIFY(dialog.isVisible());
    QCOMPARE(name->text(), QStringLiteral("Unconfirmed"));
    QCOMPARE(r.find<QComboBox>(dialog, "ComboBox1")->currentIndex(), 7);
    // The file holds the stored configuration, not the edits.
    ConfigStore after(cfg.path());
    QCOMPARE(after.get(keys::Name), QStringLiteral("Old"));
    QCOMPARE(after.get(keys::Row), 3);
    QCOMPARE(after.get(keys::Col), 4);
    QCOMPARE(grid->unitRows(), 3);
    QCOMPARE(grid->unitColumns(), 4);
    // What the execute chose shows as the operator's own.
    QCOMPARE(r.find<QComboBox>("ComboBox4")->currentText(), QStringLiteral("DVI"));
    QCOMPARE(r.find<QComboBox>("ComboBox5")->currentText(), QStringLiteral("3"));
    QCOMPARE(grid->selection(), (Selection{1, 1, 2, 2}));

    // "确定" then stores the edits, and the next execute saves those.
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button4"), Qt::LeftButton);
    QVERIFY(r.program->actions().execute(Selection{1, 1, 1, 1}, QStringLiteral("DVI"), 1, actions::Origin(origin)).ok());
    QVERIFY(r.waitIdle());
    ConfigStore confirmed(cfg.path());
    QCOMPARE(confirmed.get(keys::Name), QStringLiteral("Unconfirmed"));
    QCOMPARE(confirmed.get(keys::Row), 8);
    QCOMPARE(confirmed.get(keys::Col), 9);
}

QTEST_MAIN(TestSourcePanel)
#include "tst_sourcepanel.moc"
