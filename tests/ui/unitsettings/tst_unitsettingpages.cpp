/*
 * Drives the unit settings pages through the shared fixture and checks what they send. Each test
 * builds a scratch configuration, opens an UnitSettingsRun on it, shows a page by its tab name,
 * works its widgets and then compares the recorded plans, the played link lines or the message
 * boxes the notifier collected. The prepare helper turns short step strings into widget actions,
 * so data rows can set a page up before the control under test is clicked. Hold and timeout tests
 * advance the fixture's clock by exact milliseconds and count the plans that result.
 */
#include "unitsettings_fixture.h"

#include "common/radiogroup.h"
#include "config/configstore.h"
#include "link/linkcontroller.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

// Needed so Selection can be a QTest column and be read back with QFETCH in the upgrade rows.
Q_DECLARE_METATYPE(qv::Selection)

using namespace qv;
using namespace qv::ui;
using qv::test::captionOf;
using qv::test::serialConfig;
using qv::test::unitLine;
using qv::test::UnitSettingsRun;

namespace {

// "check:NAME" checks a box or radio button, "item:NAME=K" picks item K of a
// radio group, "text:NAME=T" types into a field, "value:NAME=V" moves a
// slider, "click:NAME" clicks a button.
void prepare(QWidget* page, const QStringList& steps)
{
    // Steps run in list order, so a later step sees the effects of earlier ones, such as a click
    // after typing a code.
    for (const QString& step : steps) {
        // Parsing example: "item:RadioGroup5=1" gives kind "item", name "RadioGroup5" and value
        // "1", while "check:CheckBox1" has no '=', so its value is empty and unused; section(u'=',
        // 1) keeps everything after the first '=', so a typed text may itself contain '='.
        const QString kind = step.section(u':', 0, 0);
        const QString name = step.section(u':', 1).section(u'=', 0, 0);
        const QString value = step.section(u'=', 1);
        // "check" only ever sets a button to checked and never unchecks one, and any unknown kind
        // ends in qFatal, which aborts the whole run instead of leaving the page unprepared.
        if (kind == u"check")
            UnitSettingsRun::find<QAbstractButton>(page, name)->setChecked(true);
        else if (kind == u"item")
            UnitSettingsRun::find<RadioGroup>(page, name)->setItemIndex(value.toInt());
        else if (kind == u"text")
            UnitSettingsRun::find<QLineEdit>(page, name)->setText(value);
        else if (kind == u"value")
            UnitSettingsRun::find<QSlider>(page, name)->setValue(value.toInt());
        else if (kind == u"click")
            UnitSettingsRun::find<QAbstractButton>(page, name)->click();
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

// Every widget of the page, and the page itself, under a name of no meaning.
void renameAll(QWidget* page)
{
    // The page's own name changes too, so no control can be reached by a name path that starts at
    // the page.
    page->setObjectName(QStringLiteral("renamedPage"));
    int k = 0;
    // findChildren searches recursively, so nested widgets, layouts and every other child object
    // each get a distinct numbered name.
    for (QObject* o : page->findChildren<QObject*>())
        o->setObjectName(QStringLiteral("renamed%1").arg(k++));
}

// The shape that every single-command plan takes in the tables: the unit line for the given
// command bytes followed by a 20 ms pause.
QStringList one(const char* commandAndValue)
{
    return {unitLine(commandAndValue), QStringLiteral("pause 20")};
}

}  // namespace

// Each private slot is a QtTest case; a slot ending in _data fills a table, and the matching slot
// runs once per row, fetching the columns by name.
class TestUnitSettingPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsSendTheirRow_data();
    void controlsSendTheirRow();
    void renamedControlsSendTheSameRow_data();
    void renamedControlsSendTheSameRow();
    void aFieldThatIsNoNumberStopsWithItsText_data();
    void aFieldThatIsNoNumberStopsWithItsText();
    void upgradeAsksFirstNamingTheUnits_data();
    void upgradeAsksFirstNamingTheUnits();
    void generalResetIsUnlockedByItsCode();
    void theUnlockCodeComesFromTheSettings();
    void frameSizesNeedTheEffectOn();
    void sliderLabelsSpeakTheLanguageOfTheMoment_data();
    void sliderLabelsSpeakTheLanguageOfTheMoment();
    void modelShowsItsControls_data();
    void modelShowsItsControls();
    void captions_data();
    void captions();
    void captionsOnlyTheEnglishSetChangesStayAfterATurnBack();
    void testFieldFollowsTheCommandLog();
    void upgradeWaitsForTheUnitsWithoutHoldingTheWindow();
    void backlightArrowsRepeatWhileHeld_data();
    void backlightArrowsRepeatWhileHeld();
    void aHeldArrowBuildsNoBacklogBehindASlowPlan();
    void aHoldGoesOnWithThePointerOffTheButton();
    void aHoldEndsWhateverItsButtonIsCalledNow();
    void aQueryShowsWhatCameWithinTwoSeconds();
};

void TestUnitSettingPages::controlsSendTheirRow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("plan");
    const QStringList none;
    // The row name joins page, control and steps, so two rows for the same button differ by their
    // steps.
    auto row = [](const char* page, const char* control, const QStringList& steps, const QStringList& plan) {
        QTest::addRow("%s %s %s", page, control, qPrintable(steps.join(u' '))) << page << control << steps << plan;
    };
    // Without CheckBox1 both frame sizes go out as 00 even though the sliders were moved; compare
    // with the next row.
    const QStringList frame{unitLine("5A 00"), "pause 20", "pause 100", unitLine("5B 00"), "pause 20"};
    row("TabSheet2", "BitBtn10", {"value:TrackBar1=30", "value:TrackBar2=40"}, frame);
    // With the effect on, the slider values appear in hex: 30 is 1E and 40 is 28.
    row("TabSheet2", "BitBtn10", {"check:CheckBox1", "value:TrackBar1=30", "value:TrackBar2=40"},
        {unitLine("5A 1E"), "pause 20", "pause 100", unitLine("5B 28"), "pause 20"});
    row("TabSheet2", "BitBtn16", none, one("59 01"));

    row("TabSheet3", "BitBtn11", none, one("76 00"));
    row("TabSheet3", "BitBtn11", {"check:RadioButton1"}, one("76 01"));
    row("TabSheet3", "BitBtn11", {"check:RadioButton2"}, one("76 02"));
    // The manual fan setting sends both field values first, with 100 ms gaps, and only then the
    // mode 03; fields left untouched give 2D and 28, which are 45 and 40.
    row("TabSheet3", "BitBtn11", {"check:RadioButton8"},
        {unitLine("77 2D"), "pause 20", "pause 100", unitLine("78 28"), "pause 20", "pause 100", unitLine("76 03"),
         "pause 20"});
    // Typing 40 and 45 swaps the two bytes, which shows that LabeledEdit1 feeds 77 and
    // LabeledEdit2 feeds 78.
    row("TabSheet3", "BitBtn11", {"check:RadioButton8", "text:LabeledEdit1=40", "text:LabeledEdit2=45"},
        {unitLine("77 28"), "pause 20", "pause 100", unitLine("78 2D"), "pause 20", "pause 100", unitLine("76 03"),
         "pause 20"});

    row("TabSheet4", "Button1", none, one("80 00"));
    row("TabSheet4", "Button1", {"check:RadioButton5"}, one("80 01"));
    row("TabSheet4", "Button3", none, one("82 01"));
    row("TabSheet4", "btn5", none, one("A5 00"));
    row("TabSheet4", "btn5", {"check:RadioButton10"}, one("A5 01"));
    row("TabSheet4", "Button29", none, one("DD 00"));
    // The picked item index goes out as the value byte: item 1 gives DD 01.
    row("TabSheet4", "Button29", {"item:RadioGroup5=1"}, one("DD 01"));
    row("TabSheet4", "Button30", none, one("E3 01"));
    // Here the default and the checked case are the other way round from Button1: E3 01 with
    // nothing checked, E3 00 with RadioButton11.
    row("TabSheet4", "Button30", {"check:RadioButton11"}, one("E3 00"));
    row("TabSheet4", "Button31", none, one("E4 01"));
    row("TabSheet4", "Button31", {"item:RadioGroup7=2"}, one("E4 02"));

    row("TabSheet1", "Button6", none, {});  // nothing chosen yet
    row("TabSheet1", "Button6", {"item:RadioGroup1=1"}, one("54 01"));
    row("TabSheet1", "Button11", {"item:RadioGroup2=0"}, one("D0 00"));
    row("TabSheet1", "Button21", none, one("C5 01"));
    row("TabSheet1", "Button21", {"item:RadioGroup3=0"}, one("C5 00"));
    row("TabSheet1", "Button37", {"item:RadioGroup6=1"}, one("FC 01"));
    row("TabSheet1", "Button38", none, one("FB 01"));

    // Raw frames: no unit addresses.
    row("TabSheet8", "Button32", none, {"write wall D5 55 55 55 55 55", "pause 20"});
    row("TabSheet8", "Button33", none, {"write wall D5 55 55 55 AA 55", "pause 20"});
    row("TabSheet8", "Button34", none, {"write wall D5 55 55 55 FF 55", "pause 20"});
    // The four typed values shape the frame, which stays a raw wall write like the three fixed
    // frames above.
    row("TabSheet8", "Button35", {"text:Edit4=1", "text:Edit5=2", "text:Edit6=3", "text:Edit7=4"},
        {"write wall D5 01 02 FE 34 FD", "pause 20"});

    row("TabSheet9", "BitBtn17", none, one("B9 00"));
    row("TabSheet9", "BitBtn18", none, one("B9 01"));
    row("TabSheet9", "BitBtn19", none, one("BB 00"));
    row("TabSheet9", "BitBtn20", none, one("BB 01"));
    row("TabSheet9", "BitBtn21", none, one("B8 00"));
    row("TabSheet9", "BitBtn22", none, one("B8 01"));
    row("TabSheet9", "BitBtn23", none, one("BA 00"));
    row("TabSheet9", "BitBtn24", none, one("BA 01"));
    // btn1 to btn4 send the same commands as BitBtn18, BitBtn17, BitBtn21 and BitBtn22.
    row("TabSheet9", "btn1", none, one("B9 01"));
    row("TabSheet9", "btn2", none, one("B9 00"));
    row("TabSheet9", "btn3", none, one("B8 00"));
    row("TabSheet9", "btn4", none, one("B8 01"));
    row("TabSheet9", "Button20", none, one("BC 01"));

    // The upgrade asks a question first; this row records the plan sent under the notifier's
    // default answer, ending in a 450 ms pause rather than a single 20 ms one.
    row("TabSheet10", "BitBtn26", none, {unitLine("C0 00"), "pause 20", "pause 450"});  // EBONY

    row("TabSheet14", "Button13", none, one("C7 01"));
    row("TabSheet14", "Button14", none, one("C7 00"));
    row("TabSheet14", "Button23", none, one("F8 01"));
    row("TabSheet14", "Button22", none, one("F8 00"));
    row("TabSheet14", "Button28", none, one("C8 01"));
    row("TabSheet14", "Button27", none, one("C8 00"));
    row("TabSheet14", "Button5", none, one("85 00"));
    row("TabSheet14", "Button5", {"check:RadioButton7"}, one("85 01"));
    row("TabSheet14", "Button5", {"check:rb1"}, one("85 02"));

    row("TabSheet19", "SpeedButton43", none, one("90 00"));
    row("TabSheet19", "SpeedButton44", none, one("90 01"));
    row("TabSheet19", "SpeedButton1", none, one("E2 00"));
    row("TabSheet19", "SpeedButton2", none, one("E2 01"));
    row("TabSheet19", "Button41", none, one("D2 00"));
    row("TabSheet19", "Button41", {"item:RadioGroup8=1"}, one("D2 01"));

    row("TabSheet18", "Button36", none, {});  // locked
    // Typing the code and pressing Button39 unlocks Button36 before the click;
    // generalResetIsUnlockedByItsCode checks this in detail.
    row("TabSheet18", "Button36", {"text:Edit12=hnxo", "click:Button39"}, one("EF 11"));

    // rg1 and rg3 send bytes that are not their item index: rg1 sends 02 by default and 05 for
    // item 0, while rg3 sends 01 by default and 00 for item 0.
    row("ts1", "btn7", none, one("67 02"));
    row("ts1", "btn7", {"item:rg1=0"}, one("67 05"));
    row("ts1", "btn8", none, one("F6 00"));
    row("ts1", "btn8", {"item:rg2=0"}, one("F6 01"));
    row("ts1", "btn9", none, one("88 01"));
    row("ts1", "btn9", {"item:rg3=0"}, one("88 00"));

    row("TabSheet21", "Button40", none, one("FE 00"));
}

void TestUnitSettingPages::controlsSendTheirRow()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, plan);
    // A fresh scratch configuration and run for each row keeps the rows from affecting one
    // another.
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    // showPage takes a C string, hence the Latin-1 conversion of the tab name.
    QWidget* p = r.showPage(page.toLatin1().constData());
    prepare(p, steps);
    auto* button = UnitSettingsRun::find<QAbstractButton>(p, control);
    QTest::mouseClick(button, Qt::LeftButton);
    // The whole recorded list must equal the expected plan, so an extra or missing pause fails the
    // row.
    QCOMPARE(r.recorded(), plan);
}

void TestUnitSettingPages::renamedControlsSendTheSameRow_data()
{
    // Reuses every row of controlsSendTheirRow, so both tests cover the same buttons and the same
    // plans.
    controlsSendTheirRow_data();
}

void TestUnitSettingPages::renamedControlsSendTheSameRow()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, plan);
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    QWidget* p = r.showPage(page.toLatin1().constData());
    prepare(p, steps);
    auto* button = UnitSettingsRun::find<QAbstractButton>(p, control);
    // The button was found before renaming; after renameAll the page holds none of its original
    // names, so the expected plan only comes out if the click handler reaches its widgets without
    // looking them up by name.
    renameAll(p);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(r.recorded(), plan);
}

void TestUnitSettingPages::aFieldThatIsNoNumberStopsWithItsText_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("message");
    // Edit5 holds "x", so the check fails before any write and writes stays empty; the message
    // names the field in brackets after the rejected text.
    QTest::newRow("soft ID") << "TabSheet8" << QStringList{"text:Edit4=1", "text:Edit5=x", "text:Edit6=3", "text:Edit7=4"}
                             << "Button35" << QStringList{} << "'x' is not a valid integer value (识别码2)";
    // The run value has gone out when the stop value fails.
    QTest::newRow("fan stop value") << "TabSheet3" << QStringList{"check:RadioButton8", "text:LabeledEdit2=4O"}
                                    << "BitBtn11" << QStringList{unitLine("77 2D")}
                                    << "'4O' is not a valid integer value (关闭值)";
}

void TestUnitSettingPages::aFieldThatIsNoNumberStopsWithItsText()
{
    QFETCH(QString, page);
    QFETCH(QStringList, steps);
    QFETCH(QString, control);
    QFETCH(QStringList, writes);
    QFETCH(QString, message);
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage(page.toLatin1().constData());
    prepare(p, steps);
    // waitIdle lets any plan that did start run to its end before the played lines are compared.
    UnitSettingsRun::find<QAbstractButton>(p, control)->click();
    QVERIFY(r.waitIdle());
    // Only lines starting with "write " are compared, so pauses in the played log don't affect the
    // result.
    QCOMPARE(r.played.filter(QStringLiteral("write ")), writes);
    QTRY_COMPARE(r.notifier.boxes.size(), 1);  // shown once the click's handler has returned
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("error"));
    QCOMPARE(r.notifier.boxes[0].text, message);
}

void TestUnitSettingPages::upgradeAsksFirstNamingTheUnits_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<bool>("frontEnd");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("plan");
    const QStringList ebony{unitLine("C0 00"), "pause 20", "pause 450"};
    // The question names the corners of test::kBlock, 1,1 and 2,3, which span 2 by 3 units, hence
    // the count of 6.
    const QString block = QStringLiteral("确定对单元 1,1 - 2,3（共 6 个）进行程序升级吗？升级过程中请勿关闭大屏电源或断开连接。");
    // Answering no sends nothing, so the expected plan is empty.
    QTest::newRow("the selection, answered no") << QString() << test::kBlock << false << false << "程序升级" << block
                                                << QStringList{};
    QTest::newRow("the selection, answered yes") << QString() << test::kBlock << false << true << "程序升级" << block
                                                 << ebony;
    // When both corners are the same unit, the question names it once, with no range and no count.
    QTest::newRow("one unit") << QString() << Selection{3, 2, 3, 2} << false << true << "程序升级"
                              << "确定对单元 3,2进行程序升级吗？升级过程中请勿关闭大屏电源或断开连接。"
                              << QStringList{"write wall D5 32 32 C0 00 AA", "pause 20", "pause 450"};
    // With back-end addressing off, the question speaks of the front-end addresses and the frame
    // carries EE FF in place of unit addresses, even though the selection is kBlock.
    QTest::newRow("front-end addressing, English")
        << "language=1\r\n" << test::kBlock << true << true << "Upgrade program"
        << "Upgrade the program of every unit at the front-end addresses (EE - FF)? Do not switch the wall off or "
           "close the link while it runs."
        << QStringList{"write wall D5 EE FF C0 00 AA", "pause 20", "pause 450"};
    // The language key comes before any section while model sits under [setting]; MYRTLE upgrades
    // in three steps, 00, 01 and 02, with pauses of 450 ms and 6000 ms between them.
    QTest::newRow("a model with three steps, English")
        << "language=1\r\n[setting]\r\nmodel=MYRTLE\r\n" << test::kBlock << false << true << "Upgrade program"
        << "Upgrade the program of units 1,1 - 2,3 (6 units)? Do not switch the wall off or close the link while it "
           "runs."
        << QStringList{unitLine("C0 00"), "pause 20", "pause 450", unitLine("C0 01"), "pause 20", "pause 6000",
                       unitLine("C0 02"), "pause 20"};
}

void TestUnitSettingPages::upgradeAsksFirstNamingTheUnits()
{
    QFETCH(QString, config);
    QFETCH(Selection, selection);
    QFETCH(bool, frontEnd);
    QFETCH(bool, answer);
    QFETCH(QString, caption);
    QFETCH(QString, question);
    QFETCH(QStringList, plan);
    ScratchConfig cfg(serialConfig(config));
    UnitSettingsRun r(cfg);
    r.recordPlans();
    r.main().grid()->select(selection);
    // backEnd is the inverse of the row's frontEnd flag.
    r.state().backEnd = !frontEnd;
    // This is the reply the notifier gives when the question box comes up.
    r.notifier.answer = answer;
    QWidget* p = r.showPage("TabSheet10");
    QTest::mouseClick(UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("BitBtn26")), Qt::LeftButton);
    // Exactly one box, the question, appears before anything is sent.
    QCOMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("question"));
    QCOMPARE(r.notifier.boxes[0].caption, caption);
    QCOMPARE(r.notifier.boxes[0].text, question);
    QCOMPARE(r.recorded(), plan);
}

void TestUnitSettingPages::generalResetIsUnlockedByItsCode()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    QWidget* p = r.showPage("TabSheet18");
    auto* code = UnitSettingsRun::find<QLineEdit>(p, QStringLiteral("Edit12"));
    auto* ok = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("Button39"));
    auto* reset = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("Button36"));
    // The code field hides what is typed.
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    QVERIFY(!reset->isEnabled());
    // The first press with an empty field gives the warning box checked below.
    ok->click();
    // The upper-case form of the code is rejected, so the comparison is case-sensitive; this gives
    // the second box.
    code->setText(QStringLiteral("HNXO"));
    ok->click();
    // Two boxes in all; only the first box's kind and caption are checked, and only the second
    // box's text.
    QCOMPARE(r.notifier.boxes.size(), 2);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("warning"));
    QCOMPARE(r.notifier.boxes[0].caption, QStringLiteral("警告"));
    QCOMPARE(r.notifier.boxes[0].text, QStringLiteral("密码不能为空！"));
    QCOMPARE(r.notifier.boxes[1].text, QStringLiteral("密码输入有误！"));
    QVERIFY(!reset->isEnabled());
    code->setText(QStringLiteral("hnxo"));
    ok->click();
    QVERIFY(reset->isEnabled());
    // Once unlocked it stays so: a wrong code later, a logout, the link closing.
    code->setText(QStringLiteral("wrong"));
    ok->click();
    r.setLinkOpen(false);
    r.program->state().administrator = false;
    // updateControls recomputes the enabled states after the link and the rights have changed; the
    // reset button keeps its unlock through that.
    r.main().updateControls();
    QVERIFY(reset->isEnabled());
    reset->click();
    // The unlocked reset sends EF 11 as a single-command plan.
    QCOMPARE(r.recorded(), one("EF 11"));
}

void TestUnitSettingPages::theUnlockCodeComesFromTheSettings()
{
    // A password in the settings replaces the built-in code, so "hnxo" no longer unlocks the
    // reset.
    ScratchConfig cfg(serialConfig(QStringLiteral("general reset password=Reset-7-long\r\n")));
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage("TabSheet18");
    auto* code = UnitSettingsRun::find<QLineEdit>(p, QStringLiteral("Edit12"));
    auto* reset = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("Button36"));
    code->setText(QStringLiteral("hnxo"));
    UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("Button39"))->click();
    QVERIFY(!reset->isEnabled());
    // Typed as the operator would: a "*" for each character, however long the code.
    code->clear();
    // keyClicks types through key events, as an operator would, rather than through setText.
    QTest::keyClicks(code, QStringLiteral("Reset-7-long"));
    QCOMPARE(code->displayText(), QString(12, u'*'));
    UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("Button39"))->click();
    QVERIFY(reset->isEnabled());
}

void TestUnitSettingPages::frameSizesNeedTheEffectOn()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage("TabSheet2");
    auto* use = UnitSettingsRun::find<QCheckBox>(p, QStringLiteral("CheckBox1"));
    const QList<QWidget*> sizes{UnitSettingsRun::find<QWidget>(p, QStringLiteral("TrackBar1")),
                                UnitSettingsRun::find<QWidget>(p, QStringLiteral("TrackBar2")),
                                UnitSettingsRun::find<QWidget>(p, QStringLiteral("Label5")),
                                UnitSettingsRun::find<QWidget>(p, QStringLiteral("Label6"))};
    // All four size controls start disabled while CheckBox1 is unchecked.
    for (QWidget* w : sizes)
        QVERIFY(!w->isEnabled());
    // Checking the box enables them on its own, without a call to updateControls.
    use->setChecked(true);
    for (QWidget* w : sizes)
        QVERIFY(w->isEnabled());
    // "应用" and "查看" need the link.
    r.setLinkOpen(false);
    // updateControls applies the closed link to the page's buttons.
    r.main().updateControls();
    QVERIFY(!UnitSettingsRun::find<QWidget>(p, QStringLiteral("BitBtn10"))->isEnabled());
    QVERIFY(!UnitSettingsRun::find<QWidget>(p, QStringLiteral("BitBtn16"))->isEnabled());
}

void TestUnitSettingPages::sliderLabelsSpeakTheLanguageOfTheMoment_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::newRow("chinese") << 0 << "框架水平尺寸调节 30" << "框架上下尺寸调节 100";
    QTest::newRow("english") << 1 << "H. boder 30" << "V. Boder  100";
    // Language 0 gives Chinese and any other value gives English, as the value 2 shows.
    QTest::newRow("other values: english") << 2 << "H. boder 30" << "V. Boder  100";
}

void TestUnitSettingPages::sliderLabelsSpeakTheLanguageOfTheMoment()
{
    QFETCH(int, language);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    ScratchConfig cfg(serialConfig(QStringLiteral("language=%1\r\n").arg(language)));
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage("TabSheet2");
    // Each label shows the slider value after its caption, so 30 and 100 appear in the expected
    // texts.
    UnitSettingsRun::find<QSlider>(p, QStringLiteral("TrackBar1"))->setValue(30);
    UnitSettingsRun::find<QSlider>(p, QStringLiteral("TrackBar2"))->setValue(100);
    QCOMPARE(UnitSettingsRun::find<QLabel>(p, QStringLiteral("Label5"))->text(), horizontal);
    QCOMPARE(UnitSettingsRun::find<QLabel>(p, QStringLiteral("Label6"))->text(), vertical);
}

void TestUnitSettingPages::modelShowsItsControls_data()
{
    // Shown: the size/start group, the edge group, "播放模式" and its "应用",
    // "单屏显示模式" and its "应用".
    QTest::addColumn<QString>("model");
    // Each bool maps, in order, to one entry of the list in the comment above.
    QTest::addColumn<QList<bool>>("shown");
    QTest::newRow("ALDER") << "ALDER" << QList<bool>{false, true, false, false, false, false};
    QTest::newRow("CEDAR") << "CEDAR" << QList<bool>{true, false, true, true, false, false};
    QTest::newRow("EBONY") << "EBONY" << QList<bool>{true, false, false, false, false, false};
    QTest::newRow("HAZEL") << "HAZEL" << QList<bool>{true, false, true, true, false, false};
    QTest::newRow("LARCH") << "LARCH" << QList<bool>{false, true, false, false, false, false};
    // FIR leaves every group as designed.
    QTest::newRow("FIR") << "FIR" << QList<bool>{true, true, false, true, true, false};
    // A model the table does not single out, here OAK, gets the same layout as FIR.
    QTest::newRow("no model") << "OAK" << QList<bool>{true, true, false, true, true, false};
}

void TestUnitSettingPages::modelShowsItsControls()
{
    QFETCH(QString, model);
    QFETCH(QList<bool>, shown);
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=%1\r\n").arg(model)));
    UnitSettingsRun r(cfg);
    // "其他" was built at start-up, before the model; "重显率" is built now.
    QWidget* other = r.showPage("TabSheet1");
    QWidget* overscan = r.showPage("TabSheet9");
    // isHidden tests only whether the widget itself was hidden, whether or not its page is on
    // screen.
    auto shownNow = [](QWidget* in, const char* name) {
        return !UnitSettingsRun::find<QWidget>(in, QString::fromLatin1(name))->isHidden();
    };
    for (const char* name : {"Label10", "Label11", "Label12", "Label13", "BitBtn17", "BitBtn24"})
        QCOMPARE(shownNow(overscan, name), shown[0]);
    for (const char* name : {"lbl1", "lbl2", "btn1", "btn4"})
        QCOMPARE(shownNow(overscan, name), shown[1]);
    // Button20 stays shown for every model.
    QVERIFY(shownNow(overscan, "Button20"));
    QCOMPARE(shownNow(other, "RadioGroup1"), shown[2]);
    QCOMPARE(shownNow(other, "Button6"), shown[3]);
    QCOMPARE(shownNow(other, "RadioGroup2"), shown[4]);
    QCOMPARE(shownNow(other, "Button11"), shown[5]);
}

void TestUnitSettingPages::captions_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    auto row = [](const char* page, const char* control, const char* english, const char* chinese) {
        // fromUtf8 is needed because the Chinese captions arrive as UTF-8 bytes in const char*
        // literals.
        QTest::addRow("%s %s", page, control) << page << control << QString::fromUtf8(english) << QString::fromUtf8(chinese);
    };
    row("TabSheet2", "CheckBox1", "Use of framing effects", "使用框架效果");
    row("TabSheet2", "BitBtn16", "Examine", "查看");
    row("TabSheet3", "GroupBox1", "Fan set", "风扇设定");
    row("TabSheet3", "RadioButton8", "Manual setting", "手动设置");
    // Label8 has an empty caption in both languages, so the switch must put no text there.
    row("TabSheet3", "Label8", "", "");
    row("TabSheet4", "GroupBox8", "LVDS Polarity ", "LVDS极性");
    row("TabSheet4", "RadioGroup5", "Copy Machine Model", "拷机模式");
    row("TabSheet4", "Button3", "Version", "版本信息");
    row("TabSheet1", "RadioGroup3", "HDMI Mold", "HDMI类型");
    row("TabSheet1", "Button38", "Info", "信息");
    row("TabSheet8", "Label24", "Line", "列数值");
    row("TabSheet8", "Button34", "Close", "关闭菜单");
    row("TabSheet9", "Label12", "Right edge", "水平起点");
    row("TabSheet9", "lbl2", "VerticalEdge", "垂直边沿");
    row("TabSheet9", "Button20", "Reset", "复位重显率");
    row("TabSheet10", "BitBtn26", "Upgrade program", "程序升级");
    row("TabSheet14", "GroupBox10", "No Signal LOGO", "无信号LOGO设定");
    row("TabSheet14", "Button27", "OFF", "关");
    row("TabSheet19", "Label32", "PWM CUP", "PWM频率调节");
    row("TabSheet19", "RadioGroup8", "dynamic Adjustment", "动态调光(需要硬件支持)");
    row("TabSheet18", "Label33", "Always reset the password:", "总复位密码:");
    row("TabSheet18", "Button36", "General Reset", "总复位");
    row("ts1", "rg2", "Screen 180°inversion ", "屏幕180°反转");
    row("ts1", "rg3", "Language", "语言选择");
    row("TabSheet21", "Label34", "Note: the current time for the system using is calculated by the hour.",
        "注：系统当前使用时间是按小时计算的。");
}

void TestUnitSettingPages::captions()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    // language=1 starts the window in English, so the first comparison uses the English caption.
    ScratchConfig cfg(serialConfig(QStringLiteral("language=1\r\n")));
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage(page.toLatin1().constData());
    auto* w = UnitSettingsRun::find<QWidget>(p, control);
    QCOMPARE(captionOf(w), english);
    r.main().findChild<QAction*>(QStringLiteral("English1"))->trigger();  // to Chinese
    QCOMPARE(captionOf(w), chinese);
}

void TestUnitSettingPages::captionsOnlyTheEnglishSetChangesStayAfterATurnBack()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("language=1\r\n")));
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage("ts1");
    auto* panel = UnitSettingsRun::find<RadioGroup>(p, QStringLiteral("rg1"));
    auto* flipApply = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("btn8"));
    // Before the switch, both the panel title and its first item are English.
    QCOMPARE(panel->title(), QStringLiteral("Screen select"));
    QCOMPARE(panel->item(0)->text(), QStringLiteral("HDV 1920x1080"));
    r.main().findChild<QAction*>(QStringLiteral("English1"))->trigger();
    // After the switch, rg1's title and btn8 keep their English text while rg1's first item and
    // rg3's second item turn Chinese, so only some texts follow the language change.
    QCOMPARE(panel->title(), QStringLiteral("Screen select"));
    QCOMPARE(panel->item(0)->text(), QStringLiteral("高清 1920x1080"));
    QCOMPARE(flipApply->text(), QStringLiteral("Apply"));
    QCOMPARE(UnitSettingsRun::find<RadioGroup>(p, QStringLiteral("rg3"))->item(1)->text(), QStringLiteral("  中文"));
}

void TestUnitSettingPages::testFieldFollowsTheCommandLog()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.program->state().superAdministrator = false;
    // updateControls must run after a change of rights for Edit1 to be hidden or shown.
    r.main().updateControls();
    QWidget* p = r.showPage("TabSheet4");
    auto* field = UnitSettingsRun::find<QLineEdit>(p, QStringLiteral("Edit1"));
    QVERIFY(field->isHidden());
    r.program->state().superAdministrator = true;
    r.main().updateControls();
    QVERIFY(field->isVisible());
    QTest::mouseClick(field, Qt::LeftButton);
    // A click on the field fills it; with this fixture the text becomes "5".
    QCOMPARE(field->text(), QStringLiteral("5"));
}

void TestUnitSettingPages::upgradeWaitsForTheUnitsWithoutHoldingTheWindow()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=MYRTLE\r\n")));
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage("TabSheet10");
    UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("BitBtn26"))->click();
    // The window answers during the six seconds and shows how far the plan is.
    QTRY_VERIFY_WITH_TIMEOUT(r.played.contains(unitLine("C0 01")), 3000);
    QVERIFY(r.main().findChild<QWidget*>(QStringLiteral("PlanProgress"))->isVisible());
    QVERIFY(!r.played.contains(unitLine("C0 02")));
    // Stopping the sequencer and waiting for idle ends the long pause early, so the test leaves no
    // plan running.
    r.program->sequencer().stop();
    QVERIFY(r.waitIdle());
}

void TestUnitSettingPages::backlightArrowsRepeatWhileHeld_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("steps");
    // Timeline: a hold repeats after a second, with a step every 200 ms from 1.2 s, and the
    // release adds its own click; 0.5 s gives only the click (1), 1.5 s gives 1.2 and 1.4 plus the
    // click (3), and 3 s gives 1.2 through 3.0, ten ticks, plus the click (11).
    QTest::newRow("0.5 s") << 500 << 1;
    QTest::newRow("1.5 s") << 1500 << 3;
    QTest::newRow("3 s") << 3000 << 11;
}

void TestUnitSettingPages::backlightArrowsRepeatWhileHeld()
{
    QFETCH(int, holdMs);
    QFETCH(int, steps);
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    QWidget* p = r.showPage("TabSheet19");
    auto* right = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("SpeedButton44"));
    QTest::mousePress(right, Qt::LeftButton);
    // The hold lasts holdMs on the fixture clock, between press and release.
    r.clock.advance(holdMs);
    QTest::mouseRelease(right, Qt::LeftButton);
    QCOMPARE(r.plans.size(), steps);
    for (const QStringList& plan : std::as_const(r.plans))
        QCOMPARE(plan, one("90 01"));
    r.clock.advance(2000);  // nothing after the release
    QCOMPARE(r.plans.size(), steps);
}

void TestUnitSettingPages::aHeldArrowBuildsNoBacklogBehindASlowPlan()
{
    ScratchConfig cfg(serialConfig(QStringLiteral("[setting]\r\nmodel=MYRTLE\r\n")));
    UnitSettingsRun r(cfg);
    // The upgrade keeps the link busy for over six seconds.
    UnitSettingsRun::find<QAbstractButton>(r.showPage("TabSheet10"), QStringLiteral("BitBtn26"))->click();
    // Both pages come from the same run; the PWM arrow is pressed while the upgrade plan still
    // holds the sequencer.
    auto* pwm = UnitSettingsRun::find<QAbstractButton>(r.showPage("TabSheet19"), QStringLiteral("SpeedButton2"));
    QTest::mousePress(pwm, Qt::LeftButton);
    // Three seconds of holding would give ten ticks, yet only one plan waits afterwards: repeated
    // steps do not queue up behind a busy plan.
    r.clock.advance(3000);
    // Behind the upgrade under way: one step of the ten ticks.
    QVERIFY(r.program->sequencer().isBusy());
    QCOMPARE(r.program->sequencer().pendingPlans(), 1);
    QTest::mouseRelease(pwm, Qt::LeftButton);
    QCOMPARE(r.program->sequencer().pendingPlans(), 2);  // the release's own click
    // Stopping and waiting for idle drops the long upgrade so the test ends promptly.
    r.program->sequencer().stop();
    QVERIFY(r.waitIdle());
}

void TestUnitSettingPages::aHoldGoesOnWithThePointerOffTheButton()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    QWidget* p = r.showPage("TabSheet19");
    auto* left = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("SpeedButton43"));
    // (-30, -30) lies outside the button, so the moves and the release below happen off it.
    const QPoint off(-30, -30);
    QTest::mousePress(left, Qt::LeftButton);
    r.clock.advance(500);
    QTest::mouseMove(left, off);  // dragged off, the mouse button still down
    // Dragging off releases the button's pressed look, yet the hold keeps ticking.
    QVERIFY(!left->isDown());
    r.clock.advance(2500);  // a second to start, then every 200 ms: 1.2 s ... 3.0 s
    QCOMPARE(r.plans.size(), 10);
    // 400 ms more gives ticks at 3.2 s and 3.4 s, so the count goes from 10 to 12.
    QTest::mouseMove(left, left->rect().center());  // back onto it: the same hold
    r.clock.advance(400);
    QCOMPARE(r.plans.size(), 12);
    QTest::mouseMove(left, off);
    QTest::mouseRelease(left, Qt::LeftButton, {}, off);  // released off the button: no click
    QCOMPARE(r.plans.size(), 12);
    r.clock.advance(2000);
    QCOMPARE(r.plans.size(), 12);
    for (const QStringList& plan : std::as_const(r.plans))
        QCOMPARE(plan, one("90 00"));
}

void TestUnitSettingPages::aHoldEndsWhateverItsButtonIsCalledNow()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    r.recordPlans();
    QWidget* p = r.showPage("TabSheet19");
    auto* right = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("SpeedButton44"));
    const QPoint off(-30, -30);
    QTest::mousePress(right, Qt::LeftButton);
    // Renaming right after the press checks that the repeat and its end do not depend on the
    // button's name.
    renameAll(p);
    r.clock.advance(3000);  // a second to start, then every 200 ms
    // Ticks at 1.2 s through 3.0 s give 10 plans.
    QCOMPARE(r.plans.size(), 10);
    QTest::mouseMove(right, off);
    QTest::mouseRelease(right, Qt::LeftButton, {}, off);  // no click: only the hold's end stops it
    r.clock.advance(2000);
    QCOMPARE(r.plans.size(), 10);
    for (const QStringList& plan : std::as_const(r.plans))
        QCOMPARE(plan, one("90 01"));
}

void TestUnitSettingPages::aQueryShowsWhatCameWithinTwoSeconds()
{
    ScratchConfig cfg(serialConfig());
    UnitSettingsRun r(cfg);
    QWidget* p = r.showPage("TabSheet21");
    auto* query = UnitSettingsRun::find<QAbstractButton>(p, QStringLiteral("Button40"));
    auto* answer = UnitSettingsRun::find<QLabel>(p, QStringLiteral("Button40Answer"));
    LinkController& link = r.program->link();
    query->click();
    QVERIFY(r.played.contains(unitLine("FE 00")));
    // Right after the click, the label shows the waiting text.
    QCOMPARE(answer->text(), QStringLiteral("等待应答…"));
    r.clock.advance(1999);
    Q_EMIT link.received(PortId::Video, QByteArray("\x01", 1));  // a matrix's words are no answer
    QCOMPARE(answer->text(), QStringLiteral("等待应答…"));
    // The 2000th millisecond ends the wait: at 1999 it still waits, and one more gives the
    // no-answer text.
    r.clock.advance(1);
    QCOMPARE(answer->text(), QStringLiteral("无应答"));
    Q_EMIT link.received(PortId::Wall, QByteArray("\x01", 1));  // too late
    QCOMPARE(answer->text(), QStringLiteral("无应答"));

    // Asked again: what the wall port receives within the two seconds, block by block.
    QVERIFY(r.waitIdle());
    query->click();
    r.clock.advance(500);
    // Each wall block is shown in hex as it arrives; the blocks at 0.5 s and 1.5 s are joined by a
    // space, while the one at 2.1 s comes after the wait and is dropped.
    Q_EMIT link.received(PortId::Wall, QByteArray::fromHex("D5FE00"));
    QCOMPARE(answer->text(), QStringLiteral("D5FE00"));
    r.clock.advance(1000);
    Q_EMIT link.received(PortId::Wall, QByteArray::fromHex("3039AA"));
    r.clock.advance(600);
    Q_EMIT link.received(PortId::Wall, QByteArray::fromHex("FF"));
    QCOMPARE(answer->text(), QStringLiteral("D5FE00 3039AA"));

    // English, and a closed link.
    r.state().language = 1;
    QVERIFY(r.waitIdle());
    query->click();
    r.clock.advance(2000);
    QCOMPARE(answer->text(), QStringLiteral("no answer"));
    r.setLinkOpen(false);
    // With the link closed, the click sends nothing and says so at once, with no wait.
    query->click();
    QCOMPARE(answer->text(), QStringLiteral("not connected: nothing was sent"));
}

// QTEST_MAIN builds the application object and runs every private slot; the moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestUnitSettingPages)
#include "tst_unitsettingpages.moc"
