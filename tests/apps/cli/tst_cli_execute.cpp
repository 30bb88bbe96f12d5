/*
 * Checks the execute subcommand of quorvane-cli through in-process runs. A table of argument lists
 * is compared with the exact plan each one prints, using comparePlan. One test takes its settings
 * from a scratch config file and then overrides some of them on the command line. A table of usage
 * errors goes through compareUsageError. A plan is made of lines of four kinds: writes to a named
 * port, pauses, log lines and a closing error line.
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

namespace {
// Base execute arguments shared by most rows; rows append more. An option given again, such as
// --select or --signal, takes the later value, as the error naming '1,1:4,1' in the "selection
// beyond the default 3 x 3 wall" row shows.
QStringList executeArgs(const QStringList& more)
{
    return QStringList{"execute", "--select", "1,1:2,2", "--signal", "VIDEO", "--channel", "3", "--set", "videomux=7"}
           + more;
}
}  // namespace

class TestCliExecute : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data();
    void plans();
    void settingsFromTheConfigFile();
    void usageErrors_data();
    void usageErrors();
};

// Rows show how options reshape the plan. Without --linkage only the wall write and its pauses
// appear. --super-admin adds log lines, --matrix-first puts the video or rgbdvi write ahead of the
// wall write, --net writes to the net port with a pause 100 after it, and KALMIA adds a pause 200
// and a second wall write.
void TestCliExecute::plans_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("plan");
    QTest::newRow("linkage off") << executeArgs({}) << QStringList{"write wall D5 11 22 20 00 AA", "pause 20", "pause 50"};
    QTest::newRow("screen first with linkage, super administrator")
        << executeArgs({"--linkage", "--video-linkage", "--super-admin", "--select", "1,1:2,1"})
        << QStringList{"write wall D5 11 21 20 00 AA", "pause 20", "log ->D5,11,21,20,00,AA", "pause 50", "pause 5",
                       "write video FF 00 03 03 01 AA", "log FF,00,03,03,01,AA", "pause 20",
                       "write video FF 00 03 03 02 AA", "log FF,00,03,03,02,AA", "pause 20"};
    QTest::newRow("the RGB/DVI port's linkage") << executeArgs({"--linkage", "--rgb-linkage", "--select", "3,3:3,3"})
                                                << QStringList{"write wall D5 33 33 20 00 AA", "pause 20", "pause 50",
                                                               "pause 5", "write video FF 00 03 03 09 AA", "pause 20"};
    QTest::newRow("matrix first") << executeArgs({"--linkage", "--matrix-first", "--select", "2,1:2,1"})
                                  << QStringList{"write video FF 00 03 03 02 AA", "pause 20", "pause 5",
                                                 "write wall D5 21 21 20 00 AA", "pause 20", "pause 10"};
    QTest::newRow("toolbar: caption and toolbar channel")
        << QStringList{"execute", "--toolbar", "--select", "1,1:1,1", "--signal", "RGB", "--channel", "12",
                       "--set", "vgamux=5", "--linkage", "--video-linkage"}
        << QStringList{"write wall D5 11 11 20 02 AA", "pause 20", "pause 50", "pause 5",
                       "write rgbdvi FF 01 04 0C 01 AA", "pause 20"};
    QTest::newRow("toolbar matrix first: the toolbar channel")
        << QStringList{"execute", "--toolbar", "--select", "1,1:1,1", "--signal", "RGB", "--channel", "12",
                       "--set", "vgamux=5", "--linkage", "--matrix-first"}
        << QStringList{"write rgbdvi FF 01 04 0C 01 AA", "pause 20", "pause 5", "write wall D5 11 11 20 02 AA",
                       "pause 20", "pause 10"};
    // With --signal 4IN1 and three --quad texts the plan has four video writes, one for the
    // channel and one for each text, each followed by pause 20.
    QTest::newRow("quad-input 4IN1: its list position, the V2..V4 texts")
        << QStringList{"execute", "--model", "HAZEL", "--select", "1,1:1,1", "--signal", "4IN1", "--channel", "3",
                       "--quad", "5,6,7", "--set", "videomux=7", "--linkage", "--video-linkage"}
        << QStringList{"write wall D5 11 11 20 01 AA", "pause 20", "pause 50", "pause 5", "pause 20", "pause 20",
                       "write video FF 00 03 03 01 AA", "pause 20", "write video FF 00 03 05 02 AA", "pause 20",
                       "write video FF 00 03 06 03 AA", "pause 20", "write video FF 00 03 07 04 AA", "pause 20"};
    QTest::newRow("KALMIA follow-up") << executeArgs({"--model", "KALMIA", "--signal", "RGB"})
                                      << QStringList{"write wall D5 11 22 20 02 AA", "pause 20", "pause 200",
                                                     "write wall D5 11 22 21 01 AA", "pause 20", "pause 50"};
    QTest::newRow("network link") << executeArgs({"--net"})
                                  << QStringList{"write net D5 11 22 20 00 AA", "pause 100", "pause 20", "pause 50"};
    // 15 rows and 15 columns are the largest wall accepted, as the 16-row usage error shows, so
    // this row checks the far corner.
    QTest::newRow("a wall of 15 x 15 given with --set")
        << executeArgs({"--set", "row=15", "--set", "col=15", "--select", "15,15:15,15", "--linkage",
                        "--video-linkage"})
        << QStringList{"write wall D5 FF FF 20 00 AA", "pause 20", "pause 50", "pause 5",
                       "write video FF 00 03 03 E1 AA", "pause 20"};
    // A channel that is not a number stops the plan where the matrix write would come, and the
    // closing error line carries the tool's own message text as is.
    QTest::newRow("a channel that is no number ends the plan")
        << executeArgs({"--channel", "Camera", "--linkage", "--video-linkage"})
        << QStringList{"write wall D5 11 22 20 00 AA", "pause 20", "pause 50", "pause 5",
                       QStringLiteral("error 'Camera' is not a valid integer value (矩阵输入通道)")};
}

void TestCliExecute::plans()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, plan);
    comparePlan(args, plan);
}

void TestCliExecute::settingsFromTheConfigFile()
{
    // The file uses CR LF line ends and sets a 2 x 4 wall, the KALMIA model, a video list
    // position, mux_delay1, a named input in [Matrixinput] and an [AV-Matrix] entry.
    const QByteArray content("[config]\r\nrow=2\r\ncol=4\r\n"
                             "[setting]\r\nmodel=KALMIA\r\nvideomux=7\r\nmux_delay1=7\r\n"
                             "comm_send_cfg=1\r\n[Matrixinput]\r\n2=Camera\r\n"
                             "[AV-Matrix]\r\n5=12\r\n");
    const ScratchConfig cfg(content);
    const QString path = cfg.path();

    // Row 2, column 1 of a 4-column wall is unit 5, mapped to output 12; matrix
    // first sends the named channel's position + 1; KALMIA adds its follow-up.
    const QStringList args{"--config", path, "execute", "--select", "1,2:1,2", "--signal", "VIDEO", "--channel",
                           "Camera", "--linkage"};
    // --config must come before the subcommand name.
    const CliResult fromFile = runCli(args);
    // An empty stderr shows the file was read without complaint.
    QCOMPARE(fromFile.err, QString());
    QCOMPARE(fromFile.outLines(),
             (QStringList{"write video FF 00 03 03 0C AA", "pause 20", "pause 7", "write wall D5 12 12 20 00 AA",
                          "pause 20", "pause 200", "write wall D5 12 12 21 01 AA", "pause 20", "pause 10"}));
    // --model and --set go on top of the file.
    const CliResult overridden = runCli(args + QStringList{"--model", "EBONY", "--set", "mux_delay1=1"});
    // EBONY drops the KALMIA follow-up, the pause 200 and second wall write, and mux_delay1=1
    // turns the pause 7 after the video write into pause 1. Values the command line leaves alone
    // still come from the file.
    QCOMPARE(overridden.outLines(), (QStringList{"write video FF 00 03 03 0C AA", "pause 20", "pause 1",
                                                 "write wall D5 12 12 20 00 AA", "pause 20", "pause 10"}));
    // A dry run never writes the file.
    QCOMPARE(cfg.bytes(), content);
}

// Rows cover a missing required option, a selection with a 0 coordinate, and a selection past the
// default 3 x 3 wall. A 16-row wall is reported with the default 3 columns. The rest are two
// --quad texts where three are needed, an unknown --set key, an unknown option and a stray
// positional argument.
void TestCliExecute::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no channel") << QStringList{"execute", "--select", "1,1:1,1", "--signal", "VIDEO"}
                                << "--select, --signal and --channel are required";
    QTest::newRow("bad selection") << executeArgs({"--select", "0,1:1,1"}) << "bad selection '0,1:1,1'";
    QTest::newRow("selection beyond the default 3 x 3 wall") << executeArgs({"--select", "1,1:4,1"})
                                                             << "selection '1,1:4,1' lies outside the 3 x 3 wall";
    QTest::newRow("wall of 16 rows") << executeArgs({"--set", "row=16"})
                                     << "the wall must have 1 to 15 rows and columns, not 16 x 3";
    QTest::newRow("two quad texts") << executeArgs({"--quad", "5,6"}) << "--quad wants three texts V2,V3,V4";
    QTest::newRow("unknown key") << executeArgs({"--set", "colour=1"}) << "cannot set 'colour' to '1'";
    QTest::newRow("unknown option") << executeArgs({"--front-end"}) << "unknown option --front-end";
    QTest::newRow("stray argument") << executeArgs({"7"}) << "unexpected argument '7'";
}

void TestCliExecute::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    compareUsageError(args, message);
}

QTEST_GUILESS_MAIN(TestCliExecute)
#include "tst_cli_execute.moc"
