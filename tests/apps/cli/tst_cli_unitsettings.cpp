/*
 * Checks the softid, upgrade, colour-table and unit-setting commands of the command-line tool by
 * the steps each one plans, with the same plan and usage-error helpers as the scene tests. Each
 * plan row pairs arguments with the exact expected writes, pauses, log echoes or error line. Each
 * usage row pairs arguments with the message expected. upgradeTakesTheModelFromTheFile calls
 * runCli directly to show that a model named in a --config file sets the length of the upgrade
 * plan. QtTest runs each slot once for every row that its _data namesake adds.
 */
#include "clirun.h"
#include "scratchconfig.h"

#include <QTest>

using qv::test::compareUsageError;
using qv::test::comparePlan;
using qv::test::ScratchConfig;
using qv::test::CliResult;
using qv::test::runCli;

class TestCliUnitSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data();
    void plans();
    void upgradeTakesTheModelFromTheFile();
    void usageErrors_data();
    void usageErrors();
};

void TestCliUnitSettings::plans_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("plan");
    // ID1 and ID2 are written as single bytes: in the next row, 18 and 52 become 12 and 34. ROW
    // and COL share one byte, so row 3 and column 4 become 34, and in the next row 2 and 3 become
    // 23.
    QTest::newRow("softid") << QStringList{"softid", "1", "2", "3", "4"}
                            << QStringList{"write wall D5 01 02 FE 34 FD", "pause 20"};
    QTest::newRow("softid, network, super admin")
        << QStringList{"softid", "--net", "--super-admin", "18", "52", "2", "3"}
        << QStringList{"write net D5 12 34 ED 23 CB", "pause 100", "pause 20", "log ->D5,12,34,ED,23,CB"};
    // A field that is not a number fails before any frame is written, so the plan is the error
    // line alone.
    QTest::newRow("softid, a field that is no number")
        << QStringList{"softid", "1", "2", "three", "4"}
        << QStringList{"error 'three' is not a valid integer value (行数值)"};

    QTest::newRow("upgrade EBONY") << QStringList{"upgrade", "--model", "EBONY"}
                                   << QStringList{"write wall D5 11 11 C0 00 AA", "pause 20", "pause 450"};
    // --front-end puts EE FF in the address bytes where the EBONY row has 11 11. MYRTLE's plan has
    // three frames, with pauses of 450 and 6000 between them.
    QTest::newRow("upgrade MYRTLE, front end")
        << QStringList{"upgrade", "--model", "MYRTLE", "--select", "1,1:2,2", "--front-end"}
        << QStringList{"write wall D5 EE FF C0 00 AA", "pause 20", "pause 450", "write wall D5 EE FF C0 01 AA",
                       "pause 20", "pause 6000", "write wall D5 EE FF C0 02 AA", "pause 20"};

    // The selection 1,1:2,3 is written as the bytes 11 and 23: first column and row, then last
    // column and row.
    QTest::newRow("swatch 5,2") << QStringList{"colour-table", "--select", "1,1:2,3", "--swatch", "5,2"}
                                << QStringList{"write wall C6 11 23 3D 46 AA", "pause 20"};
    QTest::newRow("swatch 31,6, super admin")
        << QStringList{"colour-table", "--select", "2,1:2,1", "--swatch", "31,6", "--super-admin"}
        << QStringList{"write wall C6 21 21 3D E0 AA", "pause 20", "log ->C6,21,21,3D,E0,AA"};
    // --direction writes the command byte 3E with its value, here 00, where --swatch writes 3D.
    // Over --net, the extra pause 100 follows the frame.
    QTest::newRow("正调 over the network") << QStringList{"colour-table", "--select", "1,1:3,2", "--direction", "0", "--net"}
                                           << QStringList{"write net C6 11 32 3E 00 AA", "pause 100", "pause 20"};

    // The tab and control names together choose the command byte, here C7, with the value 01.
    QTest::newRow("LOGO on") << QStringList{"unit-setting", "--select", "1,1:2,3", "TabSheet14", "Button13"}
                             << QStringList{"write wall D5 11 23 C7 01 AA", "pause 20"};
    QTest::newRow("vertical edge, swapped") << QStringList{"unit-setting", "TabSheet9", "btn1"}
                                            << QStringList{"write wall D5 11 11 B9 01 AA", "pause 20"};
    QTest::newRow("HD panel") << QStringList{"unit-setting", "ts1", "btn7", "0"}
                              << QStringList{"write wall D5 11 11 67 05 AA", "pause 20"};
    QTest::newRow("image window brightness, front end")
        << QStringList{"unit-setting", "--front-end", "TForm4", "SpeedButton2"}
        << QStringList{"write wall D5 EE FF 31 01 AA", "pause 20"};
    // With --override the frame is addressed 11 11 even though --front-end is also given.
    QTest::newRow("front end with the override")
        << QStringList{"unit-setting", "--front-end", "--override", "TForm4", "Button2"}
        << QStringList{"write wall D5 11 11 70 01 AA", "pause 20"};
    QTest::newRow("frame effect off")
        << QStringList{"unit-setting", "TabSheet2", "BitBtn10", "off"}
        << QStringList{"write wall D5 11 11 5A 00 AA", "pause 20", "pause 100", "write wall D5 11 11 5B 00 AA",
                       "pause 20"};
    // The two sizes go out in two frames 100 ms apart, each written in hex: 30 as 1E and 40 as 28.
    // 'off' writes 00 in both frames.
    QTest::newRow("frame effect 30 40")
        << QStringList{"unit-setting", "TabSheet2", "BitBtn10", "30", "40"}
        << QStringList{"write wall D5 11 11 5A 1E AA", "pause 20", "pause 100", "write wall D5 11 11 5B 28 AA",
                       "pause 20"};
    // manual writes RUN 40 as 28 and STOP 45 as 2D, then the mode frame with 03. auto writes only
    // the mode frame, with 00.
    QTest::newRow("fan manual")
        << QStringList{"unit-setting", "TabSheet3", "BitBtn11", "manual", "40", "45"}
        << QStringList{"write wall D5 11 11 77 28 AA", "pause 20", "pause 100", "write wall D5 11 11 78 2D AA",
                       "pause 20", "pause 100", "write wall D5 11 11 76 03 AA", "pause 20"};
    QTest::newRow("fan automatic") << QStringList{"unit-setting", "TabSheet3", "BitBtn11", "auto"}
                                   << QStringList{"write wall D5 11 11 76 00 AA", "pause 20"};
}

void TestCliUnitSettings::plans()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, plan);
    comparePlan(args, plan);
}

void TestCliUnitSettings::upgradeTakesTheModelFromTheFile()
{
    // The file names the model CEDAR, and no --model is given on the command line.
    const ScratchConfig cfg(QByteArray("[setting]\r\nmodel=CEDAR\r\n"));
    const CliResult r = runCli({"--config", cfg.path(), "upgrade"});
    QCOMPARE(r.status, 0);
    // Eight output lines for CEDAR, against the three steps of the EBONY plan in plans_data, show
    // that the model was taken from the file.
    QCOMPARE(r.outLines().size(), 8);
    // Without a file: EBONY.
    QCOMPARE(runCli({"upgrade"}).outLines().size(), 3);
}

void TestCliUnitSettings::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // softid wants exactly four numbers; giving three is a usage error rather than an error line
    // in the plan.
    QTest::newRow("softid, three fields") << QStringList{"softid", "1", "2", "3"} << "give ID1, ID2, ROW and COL";
    // A column or row of 0 in a selection is refused, because positions start at 1.
    QTest::newRow("upgrade, bad selection") << QStringList{"upgrade", "--select", "0,1:2,2"} << "bad selection '0,1:2,2'";
    QTest::newRow("colour-table, no selection") << QStringList{"colour-table", "--swatch", "1,1"} << "--select is required";
    // --swatch and --direction cannot be given together; exactly one of them is wanted.
    QTest::newRow("colour-table, both") << QStringList{"colour-table", "--select", "1,1:1,1", "--swatch", "1,1",
                                                       "--direction", "0"}
                                        << "give either --swatch I,J or --direction 0|1";
    // 32 is refused as the first swatch index, while 31 is accepted in plans_data.
    QTest::newRow("colour-table, swatch off the table")
        << QStringList{"colour-table", "--select", "1,1:1,1", "--swatch", "32,0"} << "bad swatch '32,0'";
    QTest::newRow("colour-table, direction 2")
        << QStringList{"colour-table", "--select", "1,1:1,1", "--direction", "2"} << "--direction is 0 (正调) or 1 (反调)";
    QTest::newRow("unit-setting, unknown control") << QStringList{"unit-setting", "TabSheet4", "BitBtn17"}
                                                   << "no unit setting BitBtn17 on TabSheet4";
    // btn8 needs an item after the control names; the message gives the item's range, 0 to 1.
    QTest::newRow("unit-setting, item missing") << QStringList{"unit-setting", "ts1", "btn8"}
                                                << "btn8 takes the item chosen beside it, 0 to 1";
    // Button31 accepts items 0 to 2, so 3 is refused.
    QTest::newRow("unit-setting, item out of range") << QStringList{"unit-setting", "TabSheet4", "Button31", "3"}
                                                     << "Button31 takes the item chosen beside it, 0 to 2";
    // A control that takes no item refuses one even when it is in range.
    QTest::newRow("unit-setting, item not taken") << QStringList{"unit-setting", "TabSheet14", "Button13", "1"}
                                                  << "Button13 takes no item";
    // Frame sizes run from 0 to 100, so 101 is refused.
    QTest::newRow("unit-setting, frame size too large") << QStringList{"unit-setting", "TabSheet2", "BitBtn10", "101", "0"}
                                                        << "BitBtn10 takes the sizes H V (0 to 100) or 'off'";
    // Any mode word other than on, off, auto or manual is refused.
    QTest::newRow("unit-setting, fan mode") << QStringList{"unit-setting", "TabSheet3", "BitBtn11", "fast"}
                                            << "BitBtn11 takes on, off, auto, or manual [RUN STOP]";
}

void TestCliUnitSettings::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    compareUsageError(args, message);
}

QTEST_GUILESS_MAIN(TestCliUnitSettings)
#include "tst_cli_unitsettings.moc"
