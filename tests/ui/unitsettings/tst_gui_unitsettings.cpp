// Unit settings reaching the wall simulator through a real serial line.

#include "programonsimulator.h"

#include "common/radiogroup.h"
#include "link/consolewindow.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "unitsettings/colourtable.h"
#include "unitsettings/imageadjustwindow.h"
#include "wall/wallgridwidget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Same lookup by object name as in the other tests, done through the shared fixture's find.
template <typename T = QAbstractButton>
T* in(QWidget* w, const char* name)
{
    return test::RunningProgram::find<T>(w, QString::fromLatin1(name));
}

}  // namespace

class TestGuiUnitSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsReachTheSimulatedWall();
    void queryButtonsShowTheUnitsAnswer_data();
    void queryButtonsShowTheUnitsAnswer();
};

// Runs the same scenario as the single-file test, but through ProgramOnSimulator, which holds the
// simulator, the program and the notifier together.
void TestGuiUnitSettings::settingsReachTheSimulatedWall()
{
    test::ProgramOnSimulator r;
    // Starts without the video matrix. On failure, the simulator's error text is shown.
    QVERIFY2(r.start({.videoMatrix = false}), qPrintable(r.sim.errors()));
    QVERIFY(!r.wallPty.isEmpty());
    MainWindow& main = r.main();
    // If opening failed, the link check after this call shows the first notifier box's text.
    r.openLink();
    QVERIFY2(r.program->link().isOpen(), r.notifier.boxes.isEmpty() ? "" : qPrintable(r.notifier.boxes[0].text));
    // Units 1,1 to 2,2 are selected, so the checks at the end expect values on these units and
    // none on 3,3.
    main.grid()->select(Selection{1, 1, 2, 2});

    in(r.showPage("TabSheet14"), "Button13")->click();
    QWidget* system = r.showPage("ts1");
    in<RadioGroup>(system, "rg2")->setItemIndex(0);
    in(system, "btn8")->click();
    QWidget* soft = r.showPage("TabSheet8");
    const char* fields[] = {"Edit4", "Edit5", "Edit6", "Edit7"};
    for (int k = 0; k < 4; ++k)
        in<QLineEdit>(soft, fields[k])->setText(QString::number(k + 1));
    in(soft, "Button35")->click();
    QWidget* fan = r.showPage("TabSheet3");
    in(fan, "RadioButton8")->setChecked(true);
    in(fan, "BitBtn11")->click();
    main.openImageAdjust();
    ImageAdjustWindow* image = main.imageAdjustWindow();
    in(image, "SpeedButton2")->click();
    QTest::mouseClick(image->colourTable(), Qt::LeftButton, {}, ColourTable::swatchRect(5, 2).center());
    // Polls r.idle() for up to 10 s, so every queued step has run before the frames are read.
    QTRY_VERIFY_WITH_TIMEOUT(r.idle(), 10000);

    // The wall port's frames are joined with " | " and compared in send order, retried for up to 5
    // s.
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("wall"), QStringLiteral(" | ")),
                              QStringLiteral("D5 11 22 C7 01 AA | D5 11 22 F6 01 AA | D5 01 02 FE 34 FD | "
                                             "D5 11 22 77 2D AA | D5 11 22 78 28 AA | D5 11 22 76 03 AA | "
                                             "D5 11 22 31 01 AA | C6 11 22 3D 46 AA"),
                              5000);
    const QJsonObject state = r.sim.state();
    using test::SimProcess;
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("2,2 settings.0xC7")), QStringLiteral("1"));
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("1,2 settings.0x76")), QStringLiteral("3"));
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("2,1 settings.0x31")), QStringLiteral("1"));
    // Swatch (5,2) sent 46 hex, which the simulator reports as 70.
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("1,1 colourTable.0x3D")), QStringLiteral("70"));
    // Unit 3,3 lies outside the 1,1 to 2,2 selection, so it gets no value.
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("3,3 settings.0xC7")), QStringLiteral("missing"));
    const QJsonArray soft_ = state.value(QStringLiteral("softAddresses")).toArray();
    QCOMPARE(soft_.size(), 1);
    // Row 3 and column 4 come from the values 3 and 4 typed into Edit6 and Edit7.
    QCOMPARE(soft_[0].toObject().value(QStringLiteral("row")).toInt(), 3);
    QCOMPARE(soft_[0].toObject().value(QStringLiteral("column")).toInt(), 4);
    QVERIFY(r.notifier.boxes.isEmpty());
}

// Each row pairs a page and one of its query buttons with the fixed text the simulator answers.
void TestGuiUnitSettings::queryButtonsShowTheUnitsAnswer_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");  // the simulator's fixed reply, as the console shows it
    QTest::newRow("查询系统使用时间") << "TabSheet21" << "Button40" << "D5FE003039AA";
    QTest::newRow("版本信息") << "TabSheet4" << "Button3" << "D582020003AA";
    QTest::newRow("信息") << "TabSheet1" << "Button38" << "D5FB515653AA";
}

// Each query button must put the unit's answer into its own label and also into the console log.
void TestGuiUnitSettings::queryButtonsShowTheUnitsAnswer()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    test::ProgramOnSimulator r;
    QVERIFY2(r.start({.videoMatrix = false}), qPrintable(r.sim.errors()));
    r.openLink();
    QVERIFY(r.program->link().isOpen());
    auto& console = r.program->console();
    // The console's display choice is set before the query. Both later checks expect the received
    // text in the same form as the answer column.
    in<QRadioButton>(&console, "RadioButton2")->setChecked(true);
    QWidget* p = r.showPage(qPrintable(page));
    // The answer label is named after its button. For example, Button40 has "Button40Answer".
    auto* label = in<QLabel>(p, qPrintable(button + QStringLiteral("Answer")));
    // An empty label before the click shows that the text checked next comes from this query.
    QVERIFY(label->text().isEmpty());
    in(p, qPrintable(button))->click();
    // Waits up to 3 s for the reply. The console check after this looks for "Receive" followed by
    // a full-width colon, so an ASCII colon would not match.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), answer, 3000);
    // The console shows it too.
    QVERIFY(in<QPlainTextEdit>(&console, "Memo1")->toPlainText().contains(QStringLiteral("Receive：") + answer));
    // No message box may appear, not even after a successful query.
    QVERIFY(r.notifier.boxes.isEmpty());
}

QTEST_MAIN(TestGuiUnitSettings)
#include "tst_gui_unitsettings.moc"
