/*
 * Checks the scene, cycle, browse and preset commands of the command-line tool by the plan of
 * steps each one prints. Each plans row pairs an argument list with the exact lines expected:
 * writes by port, pauses, log echoes and errors. comparePlan runs the tool and checks its plan
 * against those lines. Each usageErrors row pairs arguments with the message compareUsageError
 * expects. sceneReadsTheConfigFile puts a cfg.ini in a ScratchConfig file and passes it with
 * --config, so values from the file change the plan. QtTest runs each slot once for every row that
 * its _data namesake adds.
 */
#include "clirun.h"
#include "scratchconfig.h"

#include <QTest>

using qv::test::compareUsageError;
using qv::test::comparePlan;
using qv::test::runCli;
using qv::test::ScratchConfig;

// QtTest calls every private slot as a test function; a slot named X_data supplies the table of
// rows for the slot X.
class TestCliScenes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data();
    void plans();
    void sceneReadsTheConfigFile();
    void usageErrors_data();
    void usageErrors();
};

void TestCliScenes::plans_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("plan");
    // The scene number 12 is written to the wall as the hex byte 0C. --set gives a setting for
    // this run only; compare the next row, where other videomux and video_id values give a video
    // write of another length.
    QTest::newRow("scene save 12")
        << QStringList{"scene", "save", "12", "--signal", "VIDEO", "--set", "videomux=2", "--set", "video_id=1"}
        << QStringList{"write wall D5 11 FF A0 0C AA", "pause 20", "pause 5", "pause 5",
                       "write video F2 01 13 0C 00 00 20", "pause 20"};
    // With --matrix-first the plan opens with a pause before the wall frame and ends with the
    // video write, unlike the screen-first row above.
    QTest::newRow("scene recall, matrix first, unlinked")
        << QStringList{"scene", "recall", "12", "--matrix-first", "--signal", "V2", "--set", "videomux=26", "--set",
                       "video_id=01"}
        << QStringList{"pause 5", "write wall D5 11 FF A1 0C AA", "pause 20", "pause 300",
                       "write video 50 41 30 31 52 46 31 32 30 30 4E 54"};
    // --super-admin adds a log line echoing each frame written; the wall echo carries an arrow and
    // the video echo does not.
    QTest::newRow("scene recall, screen first, linked, echoed")
        << QStringList{"scene", "recall", "3", "--video-linkage", "--signal", "VIDEO", "--set", "videomux=2",
                       "--set", "video_id=1", "--super-admin"}
        << QStringList{"write wall D5 11 FF A1 03 AA", "pause 20", "log ->D5,11,FF,A1,03,AA", "pause 5", "pause 5",
                       "write video F2 01 14 03 00 00 18", "log F2,01,14,03,00,00,18", "pause 20"};
    // --net sends the frame to the net port and adds a pause 100 after it, before the usual pause
    // 20.
    QTest::newRow("scene show over the network")
        << QStringList{"scene", "show", "0", "--net"}
        << QStringList{"write net D5 11 FF A2 00 AA", "pause 100", "pause 20"};
    // A bad --set value is only reported when the step that uses it is reached, so the frame and
    // pauses before that step stay in the plan and the plan ends at the error line.
    QTest::newRow("scene save stops at a response time that is no number")
        << QStringList{"scene", "save", "1", "--set", "mux_delay1=x"}
        << QStringList{"write wall D5 11 FF A0 01 AA", "pause 20", "pause 5",
                       "error 'x' is not a valid integer value (响应时间 mux_delay1)"};
    QTest::newRow("cycle matrix: inputs 5-6, outputs 1-3")
        << QStringList{"cycle", "matrix", "--inputs", "5-6", "--outputs", "1-3", "--ticks", "2", "--signal", "VIDEO",
                       "--set", "videomux=7", "--set", "video_id=01"}
        << QStringList{"write video FF 01 03 05 01 AA", "write video FF 01 03 06 02 AA", "write video FF 01 03 05 03 AA",
                       "log tick 1", "write video FF 01 03 06 01 AA", "log tick 2", "write video FF 01 03 05 01 AA",
                       "write video FF 01 03 06 02 AA"};
    // --counter 3 makes the first tick recall scene 3. The second tick wraps past --end back to
    // --start, so it recalls scene 1.
    QTest::newRow("cycle scene 1 to 3 from the counter 3")
        << QStringList{"cycle", "scene", "--start", "1", "--end", "3", "--ticks", "2", "--counter", "3",
                       "--set", "mux_delay1=0"}
        << QStringList{"log tick 1", "write wall D5 11 FF A1 03 AA", "pause 20", "pause 5", "log tick 2",
                       "write wall D5 11 FF A1 01 AA", "pause 20", "pause 5"};
    // No --set is given here, so the plan's pauses come from the default settings; the row name
    // refers to the closing pause 10.
    QTest::newRow("cycle scene, matrix first: 10 ms")
        << QStringList{"cycle", "scene", "--start", "2", "--end", "4", "--ticks", "1", "--matrix-first"}
        << QStringList{"log tick 1", "pause 5", "write wall D5 11 FF A1 02 AA", "pause 20", "pause 10"};
    // When --start equals --end the plan is empty, whatever number of --ticks is asked for.
    QTest::newRow("cycle scene with the end at the start recalls nothing")
        << QStringList{"cycle", "scene", "--start", "2", "--end", "2", "--ticks", "3"} << QStringList{};
    // The input steps through 1 and 2 and wraps back to 1 on the third step, while output 4 stays
    // fixed in every frame.
    QTest::newRow("browse matrix 1 to 2 on output 4")
        << QStringList{"browse", "matrix", "--start", "1", "--end", "2", "--output", "4", "--steps", "3", "--signal",
                       "VIDEO", "--set", "videomux=7", "--set", "video_id=01"}
        << QStringList{"log step 1", "write video FF 01 03 01 04 AA", "log step 2", "write video FF 01 03 02 04 AA",
                       "log step 3", "write video FF 01 03 01 04 AA"};
    QTest::newRow("browse scene 1 to 2")
        << QStringList{"browse", "scene", "--start", "1", "--end", "2", "--steps", "3", "--set", "mux_delay1=0",
                       "--set", "mux_delay2=0"}
        << QStringList{"log step 1", "write wall D5 11 FF A1 01 AA", "pause 20", "log step 2",
                       "write wall D5 11 FF A1 02 AA", "pause 20", "log step 3", "write wall D5 11 FF A1 01 AA",
                       "pause 20"};
    // The bad --output is only found at the first step, after that step's log line has been
    // printed.
    QTest::newRow("browse matrix with an output that is no number")
        << QStringList{"browse", "matrix", "--start", "1", "--end", "2", "--output", "o", "--steps", "3"}
        << QStringList{"log step 1", "error 'o' is not a valid integer value (矩阵输出端口)"};
    // With --signal HDMI the preset goes to the rgbdvi port as a single write, with no pause after
    // it.
    QTest::newRow("preset cycle-recall")
        << QStringList{"preset", "cycle-recall", "--scene", "4", "--signal", "HDMI", "--set", "HDMImux=15"}
        << QStringList{"write rgbdvi 50 56 30 31 52 46 30 34 30 30 4E 54"};
}

void TestCliScenes::plans()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, plan);
    comparePlan(args, plan);
}

void TestCliScenes::sceneReadsTheConfigFile()
{
    // The file uses CRLF line ends and a key written in Chinese. mux_delay1=40 shows up as the
    // leading pause 40, and dvimux makes the video step go to the rgbdvi port.
    ScratchConfig cfg(QStringLiteral("[setting]\r\ncomm_send_cfg=1\r\nmux_delay1=40\r\n信号类型=DVI\r\ndvimux=26\r\n"));
    // --config comes before the subcommand, so it is a global option.
    comparePlan({"--config", cfg.path(), "scene", "recall", "9"},
                {"pause 40", "write wall D5 11 FF A1 09 AA", "pause 20", "pause 300", "write rgbdvi FF 01 21 09 00 AA"});
}

void TestCliScenes::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no scene") << QStringList{"scene", "save"} << "give the operation and the scene";
    // Scenes run from 0 to 16, so 17 is the first number refused.
    QTest::newRow("scene 17") << QStringList{"scene", "recall", "17"} << "bad scene '17' (want 0 to 16)";
    QTest::newRow("unknown operation") << QStringList{"scene", "load", "1"}
                                       << "unknown operation load (want save, recall or show)";
    // An unknown --set key is a usage error found before any plan is made, unlike a bad value,
    // which shows up as an error line inside the plan.
    QTest::newRow("unknown key") << QStringList{"scene", "show", "1", "--set", "nokey=1"}
                                 << "cannot set 'nokey' to '1' (unknown key, or a list position that is not a number)";
    QTest::newRow("cycle without a kind") << QStringList{"cycle", "--ticks", "1"} << "give matrix or scene";
    // --ticks is required even when --start and --end are both given.
    QTest::newRow("cycle without ticks") << QStringList{"cycle", "scene", "--start", "1", "--end", "2"}
                                         << "--ticks K is required (0 to 10000)";
    QTest::newRow("cycle matrix without ranges") << QStringList{"cycle", "matrix", "--inputs", "1", "--ticks", "1"}
                                                 << "--inputs A-B and --outputs C-D are required";
    QTest::newRow("browse scene without an end") << QStringList{"browse", "scene", "--start", "1", "--steps", "2"}
                                                 << "--start, --end and --steps are required";
    QTest::newRow("browse matrix without an output")
        << QStringList{"browse", "matrix", "--start", "1", "--end", "2", "--steps", "2"}
        << "--start, --end, --output and --steps are required";
}

void TestCliScenes::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    compareUsageError(args, message);
}

QTEST_GUILESS_MAIN(TestCliScenes)
#include "tst_cli_scenes.moc"
