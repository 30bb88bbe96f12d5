/*
 * Tests the image-adjust window. Each test builds a UnitSettingsRun from a scratch configuration,
 * opens the window through the main window, and drives its buttons, radio groups and colour table.
 * Tests that check what is sent call recordPlans before opening the window. After that, each
 * queued step is read back as a text line, such as a "write wall" frame followed by "pause 20".
 * Clearing plans between actions makes recorded() hold only the latest action's lines. One test
 * plays the steps through and reads played, and held buttons are timed on r.clock rather than by
 * real waiting.
 */
#include "unitsettings_fixture.h"

#include "common/radiogroup.h"
#include "unitsettings/colourtable.h"
#include "unitsettings/imageadjustwindow.h"
#include "unitsettings/settingcontrols.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace qv;
using namespace qv::ui;
using qv::test::serialConfig;
using qv::test::unitLine;
using qv::test::UnitSettingsRun;

namespace {

// Builds a serial configuration whose [setting] section names the model. Any lines in more come
// first, so modelConfig("FIR") adds "model=FIR" after them.
QString modelConfig(const char* model, const QString& more = {})
{
    return serialConfig(more + QStringLiteral("[setting]\r\nmodel=%1\r\n").arg(QLatin1String(model)));
}

// Opens the window through the main window and returns it. The first call creates the window, and
// later calls return the same object, as madeOnceAndKeepsItsChoices checks.
ImageAdjustWindow& open(UnitSettingsRun& r)
{
    r.main().openImageAdjust();
    return *r.main().imageAdjustWindow();
}

template <typename T = QAbstractButton>
T* in(const QWidget& w, const char* name)
{
    return UnitSettingsRun::find<T>(&w, QString::fromLatin1(name));
}

// Lists the object names of the visible tabs, in tab order. Hidden tabs still count in count() but
// are skipped.
QStringList visibleTabs(const QTabWidget* tabs)
{
    QStringList names;
    for (int k = 0; k < tabs->count(); ++k) {
        if (tabs->isTabVisible(k))
            names << tabs->widget(k)->objectName();
    }
    return names;
}

QPoint centreOf(int i, int j)
{
    return ColourTable::swatchRect(i, j).center();
}

// The pointer over the table, straight to the widget: the offscreen windows
// all sit at one place, and the system's pointer would find the top one.
void hover(QWidget* table, const QPoint& at)
{
    // No button is held, so this is a plain move. Its global position is mapped from the table.
    QMouseEvent move(QEvent::MouseMove, at, table->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event at once, so the checks right after it already see the result.
    QApplication::sendEvent(table, &move);
}

}  // namespace

class TestImageAdjustWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensFromTheButtonAndTheMenuWhileAllowed();
    void madeOnceAndKeepsItsChoices();
    void everyShowShowsTheSelectionAndTheCaptions();
    void pagesPerModel_data();
    void pagesPerModel();
    void stepButtonsSendTheirCommand();
    void oneShotButtons_data();
    void oneShotButtons();
    void renamedButtonsSendTheSame();
    void resetNeedsTheLink();
    void swatchesSendTheirValueToTheSelection();
    void swatchPointerFeedback();
    void colourDirection();
    void frontEndAddressingReachesEveryWindow();
    void heldButtonsRepeatOnTheFirstTwoPagesOnly_data();
    void heldButtonsRepeatOnTheFirstTwoPagesOnly();
};

// Menu N5 and button BitBtn4 open the window only while the state marks an administrator.
void TestImageAdjustWindow::opensFromTheButtonAndTheMenuWhileAllowed()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.program->state().administrator = false;
    r.main().updateControls();
    auto* menu = r.main().findChild<QAction*>(QStringLiteral("N5"));
    menu->setEnabled(true);  // even if the menu entry were usable: the button decides
    menu->trigger();
    // Without administrator rights, the trigger creates no window at all.
    QCOMPARE(r.main().imageAdjustWindow(), nullptr);
    r.program->state().administrator = true;
    r.main().updateControls();
    menu->trigger();
    QVERIFY(r.main().imageAdjustWindow());
    QVERIFY(r.main().imageAdjustWindow()->isVisible());
    // After the window is closed, a click on BitBtn4 shows the same window again.
    r.main().imageAdjustWindow()->close();
    QTest::mouseClick(r.main().findChild<QPushButton*>(QStringLiteral("BitBtn4")), Qt::LeftButton);
    QVERIFY(r.main().imageAdjustWindow()->isVisible());
}

void TestImageAdjustWindow::madeOnceAndKeepsItsChoices()
{
    ScratchConfig cfg(modelConfig("LARCH"));
    UnitSettingsRun r(cfg);
    QCOMPARE(r.main().imageAdjustWindow(), nullptr);  // nothing made at start-up
    ImageAdjustWindow& w = open(r);
    // A radio group item and the RadioButton1 choice are set, then Button3 hides the window.
    // Reopening must keep both choices.
    in<RadioGroup>(w, "RadioGroup1")->setItemIndex(0);
    QTest::mouseClick(in(w, "RadioButton1"), Qt::LeftButton);
    in(w, "Button3")->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(&open(r), &w);
    QCOMPARE(in<RadioGroup>(w, "RadioGroup1")->itemIndex(), 0);
    QVERIFY(in(w, "RadioButton1")->isChecked());
    // RadioButton1 carries the "Front-end " caption checked in the next test, and choosing it
    // leaves the back-end flag off.
    QVERIFY(!r.program->state().backEnd);
}

void TestImageAdjustWindow::everyShowShowsTheSelectionAndTheCaptions()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("language=1\r\n")));
    UnitSettingsRun r(cfg);
    ImageAdjustWindow& w = open(r);
    // Captions are compared exactly, including their spelling and trailing spaces. Label2 shows
    // the current selection as text.
    QCOMPARE(in<QLabel>(w, "Label2")->text(), QStringLiteral("1,1 - 2,3"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Parameter Adjust"));
    QCOMPARE(in<QLabel>(w, "Label17")->text(), QStringLiteral("Satuation"));
    QCOMPARE(in<QLabel>(w, "lbl2")->text(), QStringLiteral("Compensation "));
    QCOMPARE(in<QLabel>(w, "Label21")->text(), QStringLiteral("Blue"));
    QCOMPARE(in<QGroupBox>(w, "GroupBox1")->title(), QStringLiteral("Picture"));
    QCOMPARE(in<RadioGroup>(w, "RadioGroup1")->item(0)->text(), QStringLiteral("Is Adjustable"));
    QCOMPARE(in(w, "RadioButton1")->text(), QStringLiteral("Front-end "));
    QCOMPARE(w.pages()->tabText(0), QStringLiteral("Color Adjustment"));

    // The language toggle reaches an open window only with the main window's
    // three captions; the rest follow at the next show.
    r.main().grid()->select(Selection{3, 2, 3, 3});
    r.main().findChild<QAction*>(QStringLiteral("English1"))->trigger();
    // Right after the toggle, only these three captions change. RadioButton1 gets its text without
    // the trailing space it has after a show.
    QCOMPARE(in(w, "BitBtn8")->text(), QStringLiteral("本机复位"));
    QCOMPARE(in(w, "RadioButton1")->text(), QStringLiteral("前端"));
    QCOMPARE(in(w, "RadioButton2")->text(), QStringLiteral("后端"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Parameter Adjust"));
    QCOMPARE(in<QLabel>(w, "Label2")->text(), QStringLiteral("1,1 - 2,3"));
    w.close();
    open(r);
    // Reopening refreshes the title, the remaining captions and the selection text.
    QCOMPARE(w.windowTitle(), QStringLiteral("参数调整"));
    QCOMPARE(in(w, "RadioButton1")->text(), QStringLiteral("前端 "));
    QCOMPARE(in<QLabel>(w, "Label22")->text(), QStringLiteral("红色"));
    QCOMPARE(in<QLabel>(w, "Label2")->text(), QStringLiteral("3,2 - 3,3"));
}

void TestImageAdjustWindow::pagesPerModel_data()
{
    // For each model: the object names of the visible tabs, and whether the front-end and back-end
    // choice is shown.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<bool>("addressingChoice");
    const QStringList vga{"TabSheet1", "TabSheet2"};
    const QStringList analogue{"TabSheet1", "VgaDvi1Page", "VgaDvi2Page", "TabSheet7"};
    QTest::newRow("LARCH") << "LARCH" << vga << true;
    QTest::newRow("FIR") << "FIR" << analogue << false;
    QTest::newRow("KALMIA") << "KALMIA" << analogue << false;
    QTest::newRow("EBONY") << "EBONY" << vga << false;
    // The start-up model is the stored text exactly.
    QTest::newRow("larch in lower case") << "larch" << vga << false;
}

void TestImageAdjustWindow::pagesPerModel()
{
    QFETCH(QString, model);
    QFETCH(QStringList, tabs);
    QFETCH(bool, addressingChoice);
    // The model's Latin-1 bytes are used only within this statement, while the temporary array
    // still exists.
    ScratchConfig cfg(modelConfig(model.toLatin1().constData()));
    UnitSettingsRun r(cfg);
    ImageAdjustWindow& w = open(r);
    QCOMPARE(visibleTabs(w.pages()), tabs);
    // The first tab is current after opening, whichever tabs are shown.
    QCOMPARE(w.pages()->currentIndex(), 0);
    // isVisible can only be true on a shown window, and open() shows it.
    QCOMPARE(in(w, "RadioButton1")->isVisible(), addressingChoice);
    QCOMPARE(in(w, "RadioButton2")->isVisible(), addressingChoice);
    // No model offers the colour-temperature presets.
    QVERIFY(in<QComboBox>(w, "ComboBox3")->isHidden());
    QVERIFY(in(w, "BitBtn13")->isHidden());
}

// For each pair of step buttons, the lower one sends the command with value 00 and the higher one
// sends value 01, and each is followed by a 20 pause.
void TestImageAdjustWindow::stepButtonsSendTheirCommand()
{
    // value 0, value 1, command
    const struct {
        const char* lower;
        const char* higher;
        const char* command;
    } pairs[] = {
        {"SpeedButton1", "SpeedButton2", "31"},   {"SpeedButton3", "SpeedButton4", "30"},
        {"SpeedButton5", "SpeedButton6", "32"},   {"SpeedButton7", "SpeedButton8", "34"},
        {"SpeedButton45", "SpeedButton46", "35"}, {"SpeedButton47", "SpeedButton48", "36"},
        {"SpeedButton49", "SpeedButton50", "37"}, {"SpeedButton13", "SpeedButton14", "3A"},
        {"SpeedButton15", "SpeedButton16", "3B"}, {"SpeedButton17", "SpeedButton18", "3C"},
        {"SpeedButton23", "SpeedButton24", "4F"}, {"SpeedButton25", "SpeedButton26", "50"},
        {"SpeedButton27", "SpeedButton28", "52"}, {"SpeedButton29", "SpeedButton30", "53"},
        {"SpeedButton31", "SpeedButton32", "48"}, {"SpeedButton33", "SpeedButton34", "49"},
        {"SpeedButton35", "SpeedButton36", "4A"}, {"SpeedButton37", "SpeedButton38", "4B"},
        {"SpeedButton39", "SpeedButton40", "4C"}, {"SpeedButton41", "SpeedButton42", "4D"},
        {"SpeedButton51", "SpeedButton52", "41"}, {"SpeedButton53", "SpeedButton54", "40"},
        {"SpeedButton55", "SpeedButton56", "4F"}, {"SpeedButton57", "SpeedButton58", "50"},
        {"SpeedButton59", "SpeedButton60", "52"}, {"SpeedButton61", "SpeedButton62", "53"},
        {"SpeedButton63", "SpeedButton64", "48"}, {"SpeedButton65", "SpeedButton66", "49"},
        {"SpeedButton67", "SpeedButton68", "4A"}, {"SpeedButton69", "SpeedButton70", "4B"},
        {"SpeedButton71", "SpeedButton72", "4C"}, {"SpeedButton73", "SpeedButton74", "4D"},
        {"SpeedButton89", "SpeedButton90", "46"}, {"SpeedButton91", "SpeedButton92", "47"},
        {"SpeedButton93", "SpeedButton94", "48"}, {"SpeedButton75", "SpeedButton76", "92"},
        {"SpeedButton77", "SpeedButton78", "91"}, {"SpeedButton79", "SpeedButton80", "97"},
        {"SpeedButton81", "SpeedButton82", "98"}, {"SpeedButton83", "SpeedButton84", "93"},
        {"SpeedButton85", "SpeedButton86", "94"}, {"SpeedButton87", "SpeedButton88", "95"},
    };
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    ImageAdjustWindow& w = open(r);
    // Some commands, such as 4F, 50 and 48, belong to more than one pair, so every button is
    // checked by name, not by command.
    for (const auto& p : pairs) {
        // Cleared for each pair, so recorded() holds only this pair's four lines.
        r.plans.clear();
        in(w, p.lower)->click();
        in(w, p.higher)->click();
        const QByteArray c(p.command);
        // For "31", the expected lines are unitLine("31 00"), "pause 20", unitLine("31 01"),
        // "pause 20".
        QCOMPARE(r.recorded(), (QStringList{unitLine(c + " 00"), "pause 20", unitLine(c + " 01"), "pause 20"}));
    }
}

// One click on each of these buttons sends a single frame. Button1 and Button18 send the same
// frame, and so do Button4 and Button23.
void TestImageAdjustWindow::oneShotButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::newRow("position") << "Button1" << unitLine("4E 01");
    QTest::newRow("colour") << "Button4" << unitLine("51 01");
    QTest::newRow("position, VGA/DVI - 1") << "Button18" << unitLine("4E 01");
    QTest::newRow("colour, VGA/DVI - 1") << "Button23" << unitLine("51 01");
    QTest::newRow("position, back end") << "Button24" << unitLine("96 01");
    QTest::newRow("save") << "Button2" << unitLine("70 01");
    QTest::newRow("reset") << "BitBtn8" << unitLine("60 01");
}

void TestImageAdjustWindow::oneShotButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, frame);
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    ImageAdjustWindow& w = open(r);
    in(w, button.toLatin1().constData())->click();
    // Expects exactly one frame and one pause.
    QCOMPARE(r.recorded(), (QStringList{frame, "pause 20"}));
}

// Records what every control listed for page "TForm4" sends, then renames the window and all its
// children. It then clicks the same buttons again and expects the same lines.
void TestImageAdjustWindow::renamedButtonsSendTheSame()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    ImageAdjustWindow& w = open(r);
    QList<QAbstractButton*> buttons;
    for (const unitsettings::SettingControl& c : unitsettings::settingControls()) {
        // Both page and control are C strings, so they are compared with qstrcmp.
        if (qstrcmp(c.page, "TForm4") == 0)
            buttons << in(w, c.control);
    }
    auto sent = [&r](QAbstractButton* b) {
        r.plans.clear();
        b->click();
        return r.recorded();
    };
    QList<QStringList> before;
    for (QAbstractButton* b : std::as_const(buttons)) {
        before << sent(b);
        // A button that sent nothing would give two empty lists that still match after renaming,
        // so each button must send something. Its name is shown on failure.
        QVERIFY2(!before.last().isEmpty(), qPrintable(b->objectName()));
    }
    w.setObjectName(QStringLiteral("renamedWindow"));
    int k = 0;
    // findChildren searches the whole tree by default, so every descendant gets a new name. The
    // buttons are held by pointer, so they stay reachable after renaming.
    for (QObject* o : w.findChildren<QObject*>())
        o->setObjectName(QStringLiteral("renamed%1").arg(k++));
    // Index i refers to the same control in both buttons and before, so the lists are compared in
    // order.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        QCOMPARE(sent(buttons[i]), before[i]);
}

// Only the reset button depends on the link. Save stays usable while the link is closed.
void TestImageAdjustWindow::resetNeedsTheLink()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    ImageAdjustWindow& w = open(r);
    QVERIFY(in(w, "BitBtn8")->isEnabled());
    r.setLinkOpen(false);
    // The enabled state follows the link only after updateControls runs.
    r.main().updateControls();
    QVERIFY(!in(w, "BitBtn8")->isEnabled());
    QVERIFY(in(w, "Button2")->isEnabled());
}

void TestImageAdjustWindow::swatchesSendTheirValueToTheSelection()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    ImageAdjustWindow& w = open(r);
    r.program->state().selectionOverride = true;  // left for the next unit command, not for these
    QTest::mouseClick(w.colourTable(), Qt::LeftButton, {}, centreOf(5, 2));
    QTest::mouseClick(w.colourTable(), Qt::LeftButton, {}, centreOf(31, 6));
    // The two swatch clicks leave the override flag set.
    QVERIFY(r.program->state().selectionOverride);
    // Swatches are 23 pixels wide, so a point 13 pixels right of a centre lies 2 pixels past the
    // right edge. That click hits no swatch and sends nothing, so only two frames are recorded.
    QTest::mouseClick(w.colourTable(), Qt::LeftButton, {}, centreOf(0, 0) + QPoint(13, 0));  // between swatches
    QCOMPARE(r.recorded(), (QStringList{"write wall C6 11 23 3D 46 AA", "pause 20", "write wall C6 11 23 3D E0 AA",
                                        "pause 20"}));
}

void TestImageAdjustWindow::swatchPointerFeedback()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    ColourTable* table = open(r).colourTable();
    // hintAt is static and needs no widget. It maps a point to the swatch's RGB text.
    QCOMPARE(ColourTable::hintAt(centreOf(31, 6)), QStringLiteral("RGB=(C1,C1,C1)"));
    QCOMPARE(ColourTable::hintAt(centreOf(0, 0)), QStringLiteral("RGB=(FF,FF,FF)"));
    // Swatch (1,2) spans x 68 to 90 and y 75 to 97, so its centre is 79,86, the point that
    // centreOf gives.
    QCOMPARE(ColourTable::swatchRect(1, 2), QRect(68, 75, 23, 23));
    hover(table, centreOf(3, 1));
    QCOMPARE(table->raised(), QPoint(3, 1));
    hover(table, centreOf(4, 1));
    // Moving onto another swatch moves the raised mark.
    QCOMPARE(table->raised(), QPoint(4, 1));  // only one raised at a time
    QTest::mouseClick(table, Qt::LeftButton, {}, centreOf(4, 1));
    QCOMPARE(table->lowered(), QPoint(4, 1));
    QTest::mouseClick(table, Qt::LeftButton, {}, centreOf(7, 0));
    QCOMPARE(table->lowered(), QPoint(7, 0));
    hover(table, centreOf(7, 0));
    QCOMPARE(table->raised(), QPoint(7, 0));
    // A point 14 pixels right of the centre is 3 pixels past the edge, so no swatch is raised.
    hover(table, centreOf(7, 0) + QPoint(14, 0));  // off the swatch
    QCOMPARE(table->raised(), std::nullopt);
    hover(table, centreOf(8, 0));
    // A Leave event clears the raised mark but keeps the lowered one.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(table, &leave);
    QCOMPARE(table->raised(), std::nullopt);
    QCOMPARE(table->lowered(), QPoint(7, 0));  // the last click's mark stays
}

void TestImageAdjustWindow::colourDirection()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    ImageAdjustWindow& w = open(r);
    in(w, "Button25")->click();  // "反调" at start
    // With item 0 chosen, the same button sends value 00 instead of 01.
    in<RadioGroup>(w, "RadioGroup1")->setItemIndex(0);
    in(w, "Button25")->click();
    QCOMPARE(r.recorded(), (QStringList{"write wall C6 11 23 3E 01 AA", "pause 20", "write wall C6 11 23 3E 00 AA",
                                        "pause 20"}));
}

// With the front-end choice on a LARCH wall, main-window and page buttons send the D5 EE FF
// frames. The unit display button, the colour table and any send after choosing back end give the
// usual frames instead.
void TestImageAdjustWindow::frontEndAddressingReachesEveryWindow()
{
    ScratchConfig cfg(modelConfig("LARCH"));
    UnitSettingsRun r(cfg);
    ImageAdjustWindow& w = open(r);
    QTest::mouseClick(in(w, "RadioButton1"), Qt::LeftButton);
    auto* signal = r.main().findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    signal->setCurrentText(QStringLiteral("SDI"));
    auto click = [&](const QWidget& where, const char* name) { QTest::mouseClick(in(where, name), Qt::LeftButton); };
    click(w, "SpeedButton2");                      // brightness up
    click(r.main(), "BitBtn5");                    // power on, a main-window button
    click(r.main(), "BitBtn8");                    // unit display: the selection, once
    click(*r.showPage("TabSheet14"), "Button13");  // a page: front end again
    QTest::mouseClick(w.colourTable(), Qt::LeftButton, {}, centreOf(5, 2));  // never front end
    QTest::mouseClick(in(w, "RadioButton2"), Qt::LeftButton);
    click(r.main(), "BitBtn6");
    // The steps are played through, and only the write lines of what was played are compared.
    QVERIFY(r.waitIdle());
    QCOMPARE(r.played.filter(QStringLiteral("write ")),
             (QStringList{"write wall D5 EE FF 31 01 AA", "write wall D5 EE FF 10 01 AA", unitLine("21 08"),
                          "write wall D5 EE FF C7 01 AA", "write wall C6 11 23 3D 46 AA", unitLine("10 00")}));
}

void TestImageAdjustWindow::heldButtonsRepeatOnTheFirstTwoPagesOnly_data()
{
    QTest::addColumn<QString>("button");
    // Hold time in milliseconds on the fake clock, and the number of plans the hold must produce.
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("steps");
    // These rows fix the counts: a 0.5 s hold gives 1 plan, 1.5 s gives 3 and 3 s gives 11.
    QTest::newRow("contrast 0.5 s") << "SpeedButton3" << 500 << 1;
    QTest::newRow("contrast 1.5 s") << "SpeedButton3" << 1500 << 3;
    QTest::newRow("gain 3 s") << "SpeedButton46" << 3000 << 11;
    QTest::newRow("VGA fine 1.5 s") << "SpeedButton23" << 1500 << 3;
}

void TestImageAdjustWindow::heldButtonsRepeatOnTheFirstTwoPagesOnly()
{
    QFETCH(QString, button);
    QFETCH(int, holdMs);
    QFETCH(int, steps);
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    ImageAdjustWindow& w = open(r);
    auto* b = in(w, button.toLatin1().constData());
    // The button's grandparent is taken as its tab page and made current, so the hold happens on
    // the page the button sits on.
    w.pages()->setCurrentWidget(b->parentWidget()->parentWidget());
    QTest::mousePress(b, Qt::LeftButton);
    // Time passes only on r.clock, so the count does not depend on real timing.
    r.clock.advance(holdMs);
    QTest::mouseRelease(b, Qt::LeftButton);
    QCOMPARE(r.plans.size(), steps);
    // The window's show ends a hold left over.
    QTest::mousePress(b, Qt::LeftButton);
    // Closing and reopening while the button is still pressed must end the hold, so 3 s more on
    // the clock adds no plans.
    w.close();
    open(r);
    r.clock.advance(3000);
    QCOMPARE(r.plans.size(), steps);
}

// Each data row runs in a fresh UnitSettingsRun with its own scratch configuration.
QTEST_MAIN(TestImageAdjustWindow)
#include "tst_imageadjustwindow.moc"
