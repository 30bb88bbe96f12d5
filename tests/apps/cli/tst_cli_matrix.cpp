/*
 * Checks the matrix-switch, matrix-batch and protocols subcommands through in-process runs. A
 * table of argument lists is compared with the plans they print, using comparePlan. One test takes
 * settings from a scratch config file and overrides one of them with --set. A table of usage
 * errors also checks that the usage text names the subcommand. The protocols listing is checked
 * for its row count, its order and a few known rows.
 */
#include "cli.h"
#include "clirun.h"
#include "scratchconfig.h"

#include <QTest>

using qv::test::compareUsageError;
using qv::test::comparePlan;
using qv::test::ScratchConfig;
using qv::test::CliResult;
using qv::test::runCli;

class TestCliMatrix : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data();
    void plans();
    void settingsFromTheConfigFile();
    void usageErrors_data();
    void usageErrors();
    void protocolsListsEveryRow();
};

void TestCliMatrix::plans_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("plan");
    // matrix-switch takes OUT_INDEX then INPUT. With no --set, the defaults give a single video
    // write and no log line.
    QTest::newRow("defaults: VINET, no echo")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "4", "3"}
        << QStringList{"write video FC 01 00 02 04 01 04"};
    // 0x04 and $3 are both read as hexadecimal, and --signal=VIDEO equals the two-argument form,
    // so the write matches the first row's. --super-admin only adds the log line.
    QTest::newRow("super administrator, hexadecimal numbers")
        << QStringList{"matrix-switch", "--super-admin", "--signal=VIDEO", "0x04", "$3"}
        << QStringList{"write video FC 01 00 02 04 01 04", "log FC,01,00,02,04,01,04"};
    QTest::newRow("settings on the command line")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "videomux=4", "--set", "video_id=01", "11", "3"}
        << QStringList{"write video 50 41 30 31 53 57 30 33 31 32 4E 54"};
    // Over the net port a pause 100 follows the write, and the log line takes a different form
    // from the comma-separated one.
    QTest::newRow("network link, last unit")
        << QStringList{"matrix-switch", "--signal", "V1", "--set", "videomux=26", "--set", "HDMI_id=07", "--net",
                       "--last-unit", "3", "1"}
        << QStringList{"write net 50 41 30 37 57 53 30 31 30 34 4E 54", "pause 100", "log PA07WS0104NT"};
    // -1 is the lowest OUT_INDEX accepted; -2 is a usage error further down.
    QTest::newRow("output index -1")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "videomux=7", "-1", "1"}
        << QStringList{"write video FF 00 03 01 00 AA"};
    // With vgamux=43 a video switch also writes to the rgbdvi port and logs that write, even
    // without --super-admin.
    QTest::newRow("VGA_19 follows a video switch")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "vgamux=43", "4", "3"}
        << QStringList{"write video FC 01 00 02 04 01 04", "write rgbdvi 3C 33 2C 35 2C 56 3E", "log <3,5,V>"};
    // This row and the next differ only in the last bytes of the write: the default text taken
    // from the position, against the text given by --channel-text CH.
    QTest::newRow("channel position, text defaults to position + 1")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "videomux=69", "--channel-pos", "2", "4", "9"}
        << QStringList{"write rgbdvi 23 30 30 30 35 56 30 35 30 33"};
    QTest::newRow("channel text")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "videomux=69", "--channel-pos", "9",
                       "--channel-text", "CH", "4", "9"}
        << QStringList{"write rgbdvi 23 30 30 30 35 56 30 35 43 48"};
    // This VGA list writes to the wall port first, then pauses 5 before the rgbdvi write.
    QTest::newRow("VGA list, wall port first")
        << QStringList{"matrix-switch", "--signal", "RGB", "--set", "vgamux=7", "4", "3"}
        << QStringList{"write wall 2E", "pause 5", "write rgbdvi 33 56 35 2E"};
    // A non-numeric ID leaves only the closing error line, with the tool's message text as is.
    QTest::newRow("ID that is no number ends the plan")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "videomux=6", "--set", "video_id=A1", "4", "3"}
        << QStringList{QStringLiteral("error “A1”不是有效的整数（视频矩阵ID video_id）")};
    // AV belongs to no list, so the plan is empty rather than an error.
    QTest::newRow("a name of no family") << QStringList{"matrix-switch", "--signal", "AV", "4", "3"} << QStringList{};
    // matrix-batch takes the output index of each unit as positional arguments after its options.
    QTest::newRow("video batch")
        << QStringList{"matrix-batch", "--signal", "VIDEO", "--set", "videomux=62", "--channel-pos", "2", "0", "1",
                       "2", "3"}
        << QStringList{"write video 96 00 01 0A A4 00 02 01 02 02 02 03 02 53"};
    // With --super-admin the batch log separates bytes with blanks and ends in a trailing blank
    // instead of using commas.
    QTest::newRow("VGA batch, echo with blanks")
        << QStringList{"matrix-batch", "--signal", "RGB", "--set", "vgamux=50", "--super-admin", "--channel-pos", "2",
                       "0", "1", "2", "3"}
        << QStringList{"write rgbdvi 96 01 01 0A A0 00 02 01 02 02 02 03 02 50",
                       "log 96 01 01 0A A0 00 02 01 02 02 02 03 02 50 "};
    // With no list position set, or with no --signal, matrix-batch prints an empty plan.
    // matrix-switch, by contrast, treats a missing --signal as a usage error.
    QTest::newRow("no batch row picked") << QStringList{"matrix-batch", "--signal", "VIDEO", "0", "1"}
                                         << QStringList{};
    QTest::newRow("batch without a signal") << QStringList{"matrix-batch", "--set", "videomux=62", "0"}
                                            << QStringList{};
}

void TestCliMatrix::plans()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, plan);
    comparePlan(args, plan);
}

void TestCliMatrix::settingsFromTheConfigFile()
{
    // The file gives video_id in hexadecimal and sets both a video and a VGA position and ID.
    const ScratchConfig cfg(QByteArray("[setting]\r\nvideomux=7\r\nvideo_id=0x10\r\nvgamux=5\r\nvga_id=2\r\n"));
    const QString path = cfg.path();
    const CliResult fromFile = runCli({"--config", path, "matrix-switch", "--signal", "VIDEO", "4", "3"});
    QCOMPARE(fromFile.status, 0);
    QCOMPARE(fromFile.outLines(), QStringList{"write video FF 10 03 03 05 AA"});
    // --set goes on top of the file.
    const CliResult overridden =
        runCli({"--config", path, "matrix-switch", "--signal", "RGB", "--set", "vga_id=3", "4", "3"});
    QCOMPARE(overridden.status, 0);
    // Switching to RGB uses the file's vgamux, with vga_id 3 from --set in place of the file's 2.
    QCOMPARE(overridden.outLines(), QStringList{"write rgbdvi FF 03 04 03 05 AA"});
    // The file is only read.
    QCOMPARE(cfg.bytes(), QByteArray("[setting]\r\nvideomux=7\r\nvideo_id=0x10\r\nvgamux=5\r\nvga_id=2\r\n"));
}

// Rows cover --signal being required for matrix-switch and --set needing KEY=VALUE with a known
// key and a numeric position. They also need two positionals, OUT_INDEX from -1 and INPUT from 0
// below 2^24, so 16777216 fails. --channel-pos allows 0 to 16777215, --sdi needs a number,
// matrix-batch needs one unit and takes no --net, and protocols takes nothing.
void TestCliMatrix::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no signal") << QStringList{"matrix-switch", "4", "3"} << "--signal is required";
    QTest::newRow("unknown key") << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "colour=1", "4", "3"}
                                 << "cannot set 'colour' to '1'";
    QTest::newRow("position not a number")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "videomux=four", "4", "3"}
        << "cannot set 'videomux' to 'four'";
    QTest::newRow("set without a value") << QStringList{"matrix-switch", "--signal", "VIDEO", "--set", "videomux", "4", "3"}
                                         << "--set wants KEY=VALUE";
    QTest::newRow("one number") << QStringList{"matrix-switch", "--signal", "VIDEO", "4"} << "give OUT_INDEX and INPUT";
    QTest::newRow("input not a number") << QStringList{"matrix-switch", "--signal", "VIDEO", "4", "x"}
                                        << "OUT_INDEX must be a number from -1 and INPUT one from 0";
    QTest::newRow("input beyond 24 bits") << QStringList{"matrix-switch", "--signal", "RGB", "4", "16777216"}
                                          << "OUT_INDEX must be a number from -1 and INPUT one from 0";
    QTest::newRow("output index below -1") << QStringList{"matrix-switch", "--signal", "RGB", "-2", "1"}
                                           << "OUT_INDEX must be a number from -1 and INPUT one from 0";
    QTest::newRow("channel position below 0")
        << QStringList{"matrix-switch", "--signal", "VIDEO", "--channel-pos", "-1", "4", "3"}
        << "--channel-pos wants a position from 0 to 16777215";
    QTest::newRow("SDI position not a number") << QStringList{"matrix-switch", "--signal", "SDI", "--sdi", "x", "4", "3"}
                                               << "--sdi wants a list position";
    QTest::newRow("batch without units") << QStringList{"matrix-batch", "--signal", "VIDEO"}
                                         << "give the output index of at least one unit";
    QTest::newRow("batch takes no network option") << QStringList{"matrix-batch", "--net", "0"}
                                                   << "unknown option --net";
    QTest::newRow("batch output not a number") << QStringList{"matrix-batch", "0", "one"} << "'one' is not an output index";
    QTest::newRow("protocols takes no arguments") << QStringList{"protocols", "video"}
                                                  << "protocols takes no arguments";
}

// Each row runs twice: once through compareUsageError, then again to read the usage line from
// stderr.
void TestCliMatrix::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    compareUsageError(args, message);
    // The usage shown is the command's own.
    QVERIFY(runCli(args).err.contains(QStringLiteral("usage: quorvane-cli [--config PATH] ") + args[0]));
}

void TestCliMatrix::protocolsListsEveryRow()
{
    // protocols prints one row per list entry as family, index and name separated by tabs.
    const CliResult r = runCli({"protocols"});
    QCOMPARE(r.status, 0);
    const QStringList all = r.out.split(u'\n');
    QCOMPARE(all.back(), QString());  // ends with a line break
    const QStringList rows = all.mid(0, all.size() - 1);
    // 78 + 69 + 30 + 36 + 2 = 215 rows.
    QCOMPARE(rows.size(), 78 + 69 + 30 + 36 + 2);
    QCOMPARE(rows.front(), QStringLiteral("video\t0\tVINET"));
    QCOMPARE(rows.back(), QStringLiteral("sdi\t1\tANDY"));
    // Names are compared exactly, including the two trailing blanks of DVI-BK.
    for (const QString& expected : {QStringLiteral("video\t43\tTMX"), QStringLiteral("video\t54\tTMX"),
                                    QStringLiteral("video\t74\t老3000"), QStringLiteral("vga\t0\tCREATEK"),
                                    QStringLiteral("vga\t18\t34"), QStringLiteral("vga\t68\tSISO"),
                                    QStringLiteral("dvi\t16\tDVI-BK  "), QStringLiteral("hdmi\t35\tFLW"),
                                    QStringLiteral("sdi\t0\tSDI-01")})
        QVERIFY2(rows.contains(expected), qPrintable(expected));
    // The vga rows start right after the first 78 rows.
    QCOMPARE(rows.indexOf(QStringLiteral("vga\t0\tCREATEK")), 78);
}

QTEST_GUILESS_MAIN(TestCliMatrix)
#include "tst_cli_matrix.moc"
