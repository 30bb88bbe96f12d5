/*
 * Checks the plans built for unit setting commands. Each builder turns typed values and the shared
 * Addressing into D5 frames, with a 20 ms pause after each write and a 100 ms pause between the
 * frames of one plan. Text that is not an integer stops the plan with an error line at that point,
 * and numbers are sent modulo 256. The setting controls are looked up by page and control name
 * together, and each pair must be listed once.
 */
#include "unitsettings/settingcontrols.h"
#include "unitsettings/settingplans.h"

#include <QSet>
#include <QTest>

using namespace qv;
using namespace qv::unitsettings;

namespace {

// With both flags off, plans hold only writes and pauses, with no echo log.
const WallLink kSerial{LinkMode::Serial, false, false};

// Columns 1 to 2, rows 1 to 3: first unit 0x11, last 0x23.
Addressing block()
{
    // The fields other than the selection keep their defaults, which send every frame in these
    // tests to 0x11–0x23.
    Addressing a;
    a.selection = Selection{1, 1, 2, 3};
    return a;
}

QString unit(const char* commandAndValue)
{
    // Builds the expected write for the selected block, with the command and value bytes filled
    // in.
    return QStringLiteral("write wall D5 11 23 %1 AA").arg(QLatin1String(commandAndValue));
}

}  // namespace

class TestSettingPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameEffect_data();
    void frameEffect();
    void fan_data();
    void fan();
    void softId_data();
    void softId();
    void upgrade_data();
    void upgrade();
    void settingsFollowTheSharedAddressing();
    void generalResetCode_data();
    void generalResetCode();
    void controlValues_data();
    void controlValues();
    void everyControlIsListedOnce();
};

void TestSettingPlans::frameEffect_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QStringList>("plan");
    // Unchecked, the sliders do not count, whatever they show.
    QTest::newRow("unchecked") << false << 30 << 40
                               << QStringList{unit("5A 00"), "pause 20", "pause 100", unit("5B 00"), "pause 20"};
    // 30 and 100 go out as 0x1E and 0x64, one frame per direction.
    QTest::newRow("checked") << true << 30 << 100
                             << QStringList{unit("5A 1E"), "pause 20", "pause 100", unit("5B 64"), "pause 20"};
}

void TestSettingPlans::frameEffect()
{
    QFETCH(bool, enabled);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QStringList, plan);
    Addressing a = block();
    QCOMPARE(frameEffectPlan(kSerial, a, {enabled, horizontal, vertical}).toLines(), plan);
}

void TestSettingPlans::fan_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QStringList>("plan");
    // The three fixed modes send only the mode frame 0x76, and the run and stop fields are not
    // parsed, as "x" and "y" show.
    QTest::newRow("always on") << int(FanMode::AlwaysOn) << "45" << "40" << QStringList{unit("76 01"), "pause 20"};
    QTest::newRow("always off") << int(FanMode::AlwaysOff) << "45" << "40" << QStringList{unit("76 02"), "pause 20"};
    QTest::newRow("automatic, fields ignored") << int(FanMode::Automatic) << "x" << "y"
                                               << QStringList{unit("76 00"), "pause 20"};
    // Manual mode sends run (0x77) and stop (0x78) before mode 3: 45 and 40 are 0x2D and 0x28.
    const QStringList manual{unit("77 2D"), "pause 20", "pause 100", unit("78 28"), "pause 20", "pause 100",
                             unit("76 03"), "pause 20"};
    QTest::newRow("manual 45 / 40") << int(FanMode::Manual) << "45" << "40" << manual;
    // The hint asks for run above stop; nothing holds the operator to it.
    QTest::newRow("manual 40 / 45") << int(FanMode::Manual) << "40" << "45"
                                    << QStringList{unit("77 28"), "pause 20", "pause 100", unit("78 2D"), "pause 20",
                                                   "pause 100", unit("76 03"), "pause 20"};
    // 301 − 256 = 45, so the run value goes out as 0x2D.
    QTest::newRow("manual, above 255 modulo 256") << int(FanMode::Manual) << "301" << "0"
                                                  << QStringList{unit("77 2D"), "pause 20", "pause 100", unit("78 00"),
                                                                 "pause 20", "pause 100", unit("76 03"), "pause 20"};
    // The run field is parsed first, so "4 5" is rejected before any frame, and the error names
    // the field.
    QTest::newRow("bad run value sends nothing") << int(FanMode::Manual) << "4 5" << "40"
                                                 << QStringList{"error '4 5' is not a valid integer value (运转值)"};
    // An empty stop field fails after the run frame and its pauses are already in the plan, so the
    // plan stops part-way.
    QTest::newRow("bad stop value after the run value")
        << int(FanMode::Manual) << "45" << ""
        << QStringList{unit("77 2D"), "pause 20", "pause 100", "error '' is not a valid integer value (关闭值)"};
}

void TestSettingPlans::fan()
{
    QFETCH(int, mode);
    QFETCH(QString, run);
    QFETCH(QString, stop);
    QFETCH(QStringList, plan);
    Addressing a = block();
    QCOMPARE(fanPlan(kSerial, a, {FanMode(mode), run, stop}).toLines(), plan);
}

void TestSettingPlans::softId_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("plan");
    // The row and column share one byte, 3 and 4 giving 0x34, after the two code bytes.
    QTest::newRow("1 2, row 3 column 4") << QStringList{"1", "2", "3", "4"}
                                         << QStringList{"write wall D5 01 02 FE 34 FD", "pause 20",
                                                        "log ->D5,01,02,FE,34,FD"};
    QTest::newRow("18 52, row 2 column 3") << QStringList{"18", "52", "2", "3"}
                                           << QStringList{"write wall D5 12 34 ED 23 CB", "pause 20",
                                                          "log ->D5,12,34,ED,23,CB"};
    // Row 0 in that byte (0x04) turns the soft address off.
    QTest::newRow("row 0 switches the soft address off") << QStringList{"1", "2", "0", "4"}
                                                         << QStringList{"write wall D5 01 02 FE 04 FD", "pause 20",
                                                                        "log ->D5,01,02,FE,04,FD"};
    // Every byte modulo 256, and the echo shows what left.
    QTest::newRow("beyond a byte") << QStringList{"257", "258", "16", "5"}
                                   << QStringList{"write wall D5 01 02 FE 05 FD", "pause 20", "log ->D5,01,02,FE,05,FD"};
    // Fields are checked in order, and the first that is not an integer, "3.0" included, gives the
    // only line, naming that field.
    QTest::newRow("bad ID1") << QStringList{"a", "2", "3", "4"}
                             << QStringList{"error 'a' is not a valid integer value (识别码1)"};
    QTest::newRow("bad ID2") << QStringList{"1", "", "3", "4"}
                             << QStringList{"error '' is not a valid integer value (识别码2)"};
    QTest::newRow("bad row") << QStringList{"1", "2", "3.0", "4"}
                             << QStringList{"error '3.0' is not a valid integer value (行数值)"};
    QTest::newRow("bad column") << QStringList{"1", "2", "3", "x4"}
                                << QStringList{"error 'x4' is not a valid integer value (列数值)"};
}

void TestSettingPlans::softId()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, plan);
    const WallLink echoed{LinkMode::Serial, false, true};
    // The echoed link ends the plan with "log ->" and the bytes sent. For "beyond a byte", 257 and
    // 258 become 0x01 and 0x02, and row 16 with column 5 packs to 16 × 16 + 5 = 261, sent as 0x05.
    QCOMPARE(softIdPlan(echoed, {fields[0], fields[1], fields[2], fields[3]}).toLines(), plan);
}

void TestSettingPlans::upgrade_data()
{
    QTest::addColumn<std::optional<wall::Model>>("model");
    QTest::addColumn<QStringList>("plan");
    const QStringList full{unit("C0 00"), "pause 20", "pause 450", unit("C0 01"), "pause 20", "pause 6000",
                           unit("C0 02"), "pause 20"};
    // EBONY stops after the first upgrade step and its 450 ms wait. MYRTLE and a missing model get
    // all three steps, with 6000 ms before the last.
    QTest::newRow("EBONY: the first step only") << std::optional(wall::Model::Ebony)
                                                << QStringList{unit("C0 00"), "pause 20", "pause 450"};
    QTest::newRow("MYRTLE") << std::optional(wall::Model::Myrtle) << full;
    QTest::newRow("no model") << std::optional<wall::Model>() << full;
}

void TestSettingPlans::upgrade()
{
    QFETCH(std::optional<wall::Model>, model);
    QFETCH(QStringList, plan);
    Addressing a = block();
    QCOMPARE(firmwareUpgradePlan(kSerial, a, model).toLines(), plan);
}

void TestSettingPlans::settingsFollowTheSharedAddressing()
{
    // Front-end addressing reaches every frame; an override set just before
    // takes the first frame to the selection and is used up by it.
    Addressing a = block();
    // With backEnd false, frames go to the front end, EE FF.
    a.backEnd = false;
    a.overrideFlag = true;
    const QStringList lines = frameEffectPlan(kSerial, a, {true, 1, 2}).toLines();
    // Only the first frame goes to the selection, because of the override.
    QCOMPARE(lines.value(0), unit("5A 01"));
    QCOMPARE(lines.value(3), QStringLiteral("write wall D5 EE FF 5B 02 AA"));
    // The builder changes the Addressing it was given, so an override is spent by the first frame
    // that uses it.
    QVERIFY(!a.overrideFlag);
}

void TestSettingPlans::generalResetCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::newRow("empty") << "" << int(ResetCode::Empty);
    // The match is exact and case-sensitive, and an empty entry is reported apart from a wrong
    // one.
    QTest::newRow("right") << "hnxo" << int(ResetCode::Right);
    QTest::newRow("case counts") << "HNXO" << int(ResetCode::Wrong);
    QTest::newRow("longer") << "hnxo " << int(ResetCode::Wrong);
}

void TestSettingPlans::generalResetCode()
{
    QFETCH(QString, typed);
    QFETCH(int, result);
    QCOMPARE(int(checkGeneralResetCode(typed, QStringLiteral("hnxo"))), result);
}

void TestSettingPlans::controlValues_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("plan");
    // item -1 means no list item is chosen; plain buttons send their fixed value regardless.
    QTest::newRow("vertical size, left") << "TabSheet9" << "BitBtn17" << -1 << QStringList{unit("B9 00"), "pause 20"};
    // btn1 sends B9 01, where BitBtn17 on the same page sends B9 00.
    QTest::newRow("vertical edge, left, swapped") << "TabSheet9" << "btn1" << -1 << QStringList{unit("B9 01"), "pause 20"};
    QTest::newRow("horizontal edge, left") << "TabSheet9" << "btn3" << -1 << QStringList{unit("B8 00"), "pause 20"};
    QTest::newRow("HD panel") << "ts1" << "btn7" << 0 << QStringList{unit("67 05"), "pause 20"};
    QTest::newRow("SD panel") << "ts1" << "btn7" << 1 << QStringList{unit("67 02"), "pause 20"};
    QTest::newRow("flip on") << "ts1" << "btn8" << 0 << QStringList{unit("F6 01"), "pause 20"};
    QTest::newRow("flip off") << "ts1" << "btn8" << 1 << QStringList{unit("F6 00"), "pause 20"};
    QTest::newRow("no-signal logo, LOGO") << "TabSheet14" << "Button5" << 2 << QStringList{unit("85 02"), "pause 20"};
    // For a control that needs a list item, -1 gives an empty plan.
    QTest::newRow("no item chosen: nothing") << "TabSheet14" << "Button5" << -1 << QStringList{};
    QTest::newRow("general reset") << "TabSheet18" << "Button36" << -1 << QStringList{unit("EF 11"), "pause 20"};
    // Names repeat between the main window and the image adjustment window.
    QTest::newRow("TI mode") << "TabSheet4" << "Button1" << 1 << QStringList{unit("80 01"), "pause 20"};
    QTest::newRow("automatic position") << "TForm4" << "Button1" << -1 << QStringList{unit("4E 01"), "pause 20"};
    QTest::newRow("PWM step down") << "TabSheet19" << "SpeedButton1" << -1 << QStringList{unit("E2 00"), "pause 20"};
    // SpeedButton1 sends E2 on TabSheet19 but 31 on TForm4.
    QTest::newRow("brightness step down") << "TForm4" << "SpeedButton1" << -1 << QStringList{unit("31 00"), "pause 20"};
    QTest::newRow("colour temperature blue up") << "TForm4" << "SpeedButton94" << -1
                                                << QStringList{unit("48 01"), "pause 20"};
}

void TestSettingPlans::controlValues()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(int, item);
    QFETCH(QStringList, plan);
    const SettingControl* c = findSettingControl(page, control);
    // QVERIFY ends the row if the pair is not found, before c is dereferenced.
    QVERIFY(c);
    Addressing a = block();
    QCOMPARE(settingPlan(kSerial, a, *c, item).toLines(), plan);
}

void TestSettingPlans::everyControlIsListedOnce()
{
    QSet<QString> seen;
    for (const SettingControl& c : settingControls()) {
        // The key joins page and control with '/', the same pair findSettingControl looks up.
        const QString key = QLatin1String(c.page) + u'/' + QLatin1String(c.control);
        QVERIFY2(!seen.contains(key), qPrintable(key));
        seen.insert(key);
    }
    // BitBtn17 exists only on TabSheet9, so asking for it on TabSheet4 must fail.
    QVERIFY(!findSettingControl(QStringLiteral("TabSheet4"), QStringLiteral("BitBtn17")));
}

QTEST_APPLESS_MAIN(TestSettingPlans)
#include "tst_settingplans.moc"
