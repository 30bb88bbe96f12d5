#include "runningprogram.h"

#include "common/renamedialog.h"
#include "config/configstore.h"
#include "link/commsettingsdialog.h"
#include "plan/sequencer.h"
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
    explicit Running(const ScratchConfig& cfg)
        : RunningProgram(cfg, {.fakeLink = true, .recordSteps = true})
    {
        // The controls that send are usable while the link is open.
        setLinkOpen();
    }
};

}  // namespace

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
};

void TestSourcePanel::executeWithoutLinkage()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=EBONY\r\n")));
    Running r(cfg);
    r.main().grid()->select(Selection{1, 1, 2, 2});
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    r.find<QComboBox>("ComboBox5")->setCurrentIndex(2);
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), QStringList{QStringLiteral("write wall D5 11 22 20 00 AA")});
    QVERIFY(r.played.contains(QStringLiteral("pause 50")));
    for (int c = 1; c <= 2; ++c) {
        for (int row = 1; row <= 2; ++row)
            QVERIFY(r.main().grid()->cellText(c, row).startsWith(QStringLiteral("VIDEO\r")));
    }
    QCOMPARE(r.program->state().currentSignalName, QStringLiteral("VIDEO"));
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Model), QStringLiteral("EBONY"));  // the execute saved the configuration
}

void TestSourcePanel::executeWithLinkageScreenFirst()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n矩阵联动=1\r\nauto open port A=1\r\nvideomux=7\r\nvideo_id=01\r\n")));
    Running r(cfg);
    r.main().grid()->select(Selection{1, 1, 2, 1});
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    r.find<QComboBox>("ComboBox5")->setCurrentIndex(2);
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes(), (QStringList{QStringLiteral("write wall D5 11 21 20 00 AA"),
                                      QStringLiteral("write video FF 01 03 03 01 AA"),
                                      QStringLiteral("write video FF 01 03 03 02 AA")}));
    QVERIFY(r.main().grid()->cellText(2, 1).startsWith(QStringLiteral("VIDEO 3\r")));
}

void TestSourcePanel::toolbarSdiOnCedar()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=CEDAR\r\n")));
    Running r(cfg);
    // The toolbar's channels are put in when it first opens, as the operator opens it to press a button.
    QCOMPARE(r.find<QComboBox>("ChannelCombo")->count(), 0);
    Q_EMIT r.find<QMenu>("dxBarPopupMenu1")->aboutToShow();
    QCOMPARE(r.find<QComboBox>("ChannelCombo")->count(), 999);
    r.find<QAction>("SDIBtn")->trigger();
    QVERIFY(r.waitIdle());
    QCOMPARE(r.writes().value(0), QStringLiteral("write wall D5 11 11 20 08 AA"));
    QCOMPARE(r.program->state().currentSignalName, QStringLiteral("SDI"));
    QCOMPARE(r.program->actions().journalTail(1).value(0).action, QStringLiteral("execute 1,1:1,1 SDI 1"));
}

void TestSourcePanel::secondExecuteQueuesBehindTheFirst()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\nrow=3\r\ncol=3\r\n[setting]\r\n矩阵联动=1\r\nauto open port A=1\r\n"
                                     "mux_delay2=150\r\n"));
    Running r(cfg);
    r.main().grid()->select(Selection{1, 1, 3, 3});
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    r.click("BitBtn3");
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

void TestSourcePanel::signalTypeChangeRefillsNamesAndShowsTheMatrixModel()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n矩阵联动=1\r\nvgamux=43\r\n[Matrixinput]\r\n0=Door\r\n"
                                     "[Matrixinput1]\r\n1=PC 2\r\n")));
    Running r(cfg);
    auto* channels = r.find<QComboBox>("ComboBox5");
    QCOMPARE(channels->itemText(0), QStringLiteral("Door"));
    r.pick("ComboBox4", QStringLiteral("RGB"));
    QCOMPARE(channels->itemText(0), QStringLiteral("1"));
    QCOMPARE(channels->itemText(1), QStringLiteral("PC 2"));
    QCOMPARE(channels->currentIndex(), 0);
    QCOMPARE(r.find<QLabel>("Label7")->text(), QStringLiteral("VGA_19"));
    for (int k = 0; k < 5; ++k) {
        r.pick("ComboBox4", QStringLiteral("HDMI"));
        r.pick("ComboBox4", QStringLiteral("DVI"));
    }
    QCOMPARE(channels->count(), 99);  // changes never grow the list
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
    QCOMPARE(channels->itemText(0), QStringLiteral("Door"));
    QCOMPARE(channels->itemText(1), QStringLiteral("2"));
}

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

void TestSourcePanel::unitDisplayCarriesTheSignalCode()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=EBONY\r\n")));
    Running r(cfg);
    r.main().grid()->select(Selection{2, 2, 2, 2});
    r.pick("ComboBox4", QStringLiteral("DVI"));
    r.click("BitBtn8");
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

void TestSourcePanel::executeWithoutASignalTypeSendsNothing()
{
    QFETCH(int, language);
    QFETCH(QString, message);
    // A fresh start: no signal type stored, so the box shows none.
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\n矩阵联动=1\r\n")));
    Running r(cfg);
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

QTEST_MAIN(TestSourcePanel)
#include "tst_sourcepanel.moc"
