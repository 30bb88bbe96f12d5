/*
 * Checks the preset, subtitle and subtitle-sync subcommands through in-process runs, plus
 * matrix-switch for the DVI, HDMI and SDI lists. A table of argument lists is compared with the
 * printed plans, using comparePlan. One run takes HDMI settings from a scratch config file, with
 * the ID overridden by --set. A table of usage errors covers scenes, positions, list texts and the
 * subtitle size limit.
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

class TestCliPresetSubtitle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data();
    void plans();
    void presetReadsTheConfigFile();
    void usageErrors_data();
    void usageErrors();
};

void TestCliPresetSubtitle::plans_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("plan");
    // preset takes one operation name and needs --scene and --signal. The list position and ID
    // come from --set.
    QTest::newRow("video save")
        << QStringList{"preset", "video-save", "--scene", "12", "--signal", "VIDEO", "--set", "videomux=2", "--set",
                       "video_id=1"}
        << QStringList{"write video F2 01 13 0C 00 00 20"};
    // Every option also works as --name=value, and --set=videomux=2 keeps everything after the
    // first = as its KEY=VALUE.
    QTest::newRow("video recall, super admin")
        << QStringList{"preset", "video-recall", "--scene=12", "--signal=VIDEO", "--set=videomux=2", "--set=video_id=1",
                       "--super-admin"}
        << QStringList{"write video F2 01 14 0C 00 00 21", "log F2,01,14,0C,00,00,21"};
    // Over the network a pause 100 follows the write, and the log line takes a different form from
    // the comma-separated one.
    QTest::newRow("signal recall over the network")
        << QStringList{"preset", "signal-recall", "--scene", "7", "--signal", "V2", "--set", "videomux=26", "--set",
                       "video_id=01", "--net", "--super-admin"}
        << QStringList{"write net 50 41 30 31 52 46 30 37 30 30 4E 54", "pause 100", "log PA01RF0700NT"};
    // other-save uses the vgamux list even though --signal is VIDEO.
    QTest::newRow("other save, VGA under any signal")
        << QStringList{"preset", "other-save", "--scene", "5", "--signal", "VIDEO", "--set", "vgamux=34", "--set",
                       "vga_id=2"}
        << QStringList{"write rgbdvi FF 02 06 02 05 AA"};
    // When the chosen list entry has no preset command, the plan is empty and has no error line.
    QTest::newRow("a protocol without presets")
        << QStringList{"preset", "other-recall", "--scene", "5", "--signal", "RGB", "--set", "vgamux=46"}
        << QStringList{};
    QTest::newRow("signal save, DVI")
        << QStringList{"preset", "signal-save", "--scene", "9", "--signal", "DVI", "--set", "dvimux=26"}
        << QStringList{"write rgbdvi FF 01 11 09 00 AA"};
    QTest::newRow("channel position")
        << QStringList{"preset", "video-save", "--scene", "2", "--signal", "VIDEO", "--set", "videomux=71",
                       "--channel-pos", "4"}
        << QStringList{"write video FF 05 00 16 02 01 01 1F"};
    // --list-text FAMILY=NAME picks a list entry by name instead of by --set. An unknown family
    // such as audio is a usage error.
    QTest::newRow("typed list text")
        << QStringList{"preset", "video-save", "--scene", "9", "--signal", "VIDEO", "--list-text", "video=Creator"}
        << QStringList{"write video 53 61 76 65 39 2E"};
    QTest::newRow("bad ID ends in an error line")
        << QStringList{"preset", "video-save", "--scene", "1", "--signal", "VIDEO", "--set", "videomux=2", "--set",
                       "video_id=x"}
        << QStringList{QStringLiteral("error “x”不是有效的整数（视频矩阵ID video_id）")};

    // matrix-switch reaches the DVI, HDMI and SDI lists through the same builder.
    QTest::newRow("matrix-switch HDMI-19")
        << QStringList{"matrix-switch", "--signal", "HDMI", "--set", "HDMImux=23", "1", "3"}
        << QStringList{"write video 05 55 19 59 77"};
    // --sdi gives the SDI list position directly, here position 0.
    QTest::newRow("matrix-switch SDI-01")
        << QStringList{"matrix-switch", "--signal", "SDI", "--sdi", "0", "--super-admin", "25", "10"}
        << QStringList{"write rgbdvi 2A 30 41 44 31 41 23", "log *0AD1A#"};
    // This DVI entry logs its write without --super-admin.
    QTest::newRow("matrix-switch DVI-21, logged for anyone")
        << QStringList{"matrix-switch", "--signal", "DVI", "--set", "dvimux=23", "--set", "dvi_id=07", "4", "3"}
        << QStringList{"write rgbdvi 50 56 30 37 53 57 30 33 30 35 4E 54", "log PV07SW0305NT"};

    // A subtitle goes out as two wall writes 500 ms apart, each logged without --super-admin.
    QTest::newRow("subtitle AB") << QStringList{"subtitle", "AB"}
                                 << QStringList{"write wall 37 00 41 00 42 00 00 00 00 00 00 00 00 00 83",
                                                "log 37,00,41,00,42,00,00,00,00,00,00,00,00,00,83", "pause 500",
                                                "write wall 37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86",
                                                "log 37,FF,83,00,00,00,00,00,00,00,00,00,04,00,86"};
    // Empty text sends only the second kind of write, with no pause.
    QTest::newRow("subtitle empty") << QStringList{"subtitle", ""}
                                    << QStringList{"write wall 37 FF 00 00 00 00 00 00 00 00 00 00 00 00 FF",
                                                   "log 37,FF,00,00,00,00,00,00,00,00,00,00,00,00,FF"};
    // A line break typed as LF reaches the units as CR LF, as the subtitle box holds it.
    const QStringList twoLines{"write wall 37 00 41 00 0D 00 0A 00 42 00 00 00 00 00 9A",
                               "log 37,00,41,00,0D,00,0A,00,42,00,00,00,00,00,9A", "pause 500",
                               "write wall 37 FF 9A 00 00 00 00 00 00 00 00 00 08 00 A1",
                               "log 37,FF,9A,00,00,00,00,00,00,00,00,00,08,00,A1"};
    // Both rows share twoLines, so a CR LF that is already present is not doubled.
    QTest::newRow("subtitle LF becomes CR LF") << QStringList{"subtitle", "A\nB"} << twoLines;
    QTest::newRow("subtitle CR LF stays") << QStringList{"subtitle", "A\r\nB"} << twoLines;
    // --net adds pause 100 after each of the two writes.
    QTest::newRow("subtitle network")
        << QStringList{"subtitle", "--net", "AB"}
        << QStringList{"write net 37 00 41 00 42 00 00 00 00 00 00 00 00 00 83", "pause 100",
                       "log 37,00,41,00,42,00,00,00,00,00,00,00,00,00,83", "pause 500",
                       "write net 37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86", "pause 100",
                       "log 37,FF,83,00,00,00,00,00,00,00,00,00,04,00,86"};
    // After --, the argument "--" is the subtitle text rather than an option.
    QTest::newRow("subtitle text after --") << QStringList{"subtitle", "--", "--"}
                                            << QStringList{"write wall 37 00 2D 00 2D 00 00 00 00 00 00 00 00 00 5A",
                                                           "log 37,00,2D,00,2D,00,00,00,00,00,00,00,00,00,5A",
                                                           "pause 500",
                                                           "write wall 37 FF 5A 00 00 00 00 00 00 00 00 00 04 00 5D",
                                                           "log 37,FF,5A,00,00,00,00,00,00,00,00,00,04,00,5D"};
    // subtitle-sync sends one wall write followed by pause 20, and --super-admin adds its log
    // line.
    QTest::newRow("subtitle sync, echoed") << QStringList{"subtitle-sync", "--super-admin"}
                                           << QStringList{"write wall D5 55 55 55 FF 55", "pause 20",
                                                          "log ->D5,55,55,55,FF,55"};
}

void TestCliPresetSubtitle::plans()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, plan);
    comparePlan(args, plan);
}

void TestCliPresetSubtitle::presetReadsTheConfigFile()
{
    const ScratchConfig cfg(QByteArray("[setting]\r\nHDMImux=11\r\nHDMI_id=3\r\n"));
    const QString path = cfg.path();
    // --set wins over the file.
    const CliResult r = runCli({"--config", path, "preset", "other-save", "--scene", "8", "--signal", "HDMI", "--set",
                          "HDMI_id=4"});
    // Status 0 and a single rgbdvi write built from the file's HDMImux and the ID from --set.
    QCOMPARE(r.status, 0);
    QCOMPARE(r.outLines(), QStringList{"write rgbdvi F2 00 08 28 04 04 00 20"});
}

// Rows cover a missing or unknown operation, and a missing scene, scene 17 past the 0 to 16 range,
// or a non-numeric scene. They also cover a missing signal, an unknown --set key and a non-numeric
// position. The last ones are channel positions -1 and 2147483647 and a list text of an unknown
// family.
void TestCliPresetSubtitle::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no operation") << QStringList{"preset", "--scene", "1", "--signal", "VIDEO"} << "give one operation";
    QTest::newRow("unknown operation") << QStringList{"preset", "save", "--scene", "1", "--signal", "VIDEO"}
                                       << "unknown operation save";
    QTest::newRow("no scene") << QStringList{"preset", "video-save", "--signal", "VIDEO"} << "--scene is required";
    QTest::newRow("scene 17") << QStringList{"preset", "video-save", "--scene", "17", "--signal", "VIDEO"}
                              << "bad scene '17' (want 0 to 16)";
    QTest::newRow("scene not a number") << QStringList{"preset", "video-save", "--scene", "one", "--signal", "VIDEO"}
                                        << "bad scene 'one'";
    QTest::newRow("no signal") << QStringList{"preset", "video-save", "--scene", "1"} << "--signal is required";
    QTest::newRow("unknown key") << QStringList{"preset", "video-save", "--scene", "1", "--signal", "VIDEO", "--set",
                                                "colour=red"}
                                 << "cannot set 'colour' to 'red'";
    QTest::newRow("position not a number")
        << QStringList{"preset", "video-save", "--scene", "1", "--signal", "VIDEO", "--set", "videomux=two"}
        << "cannot set 'videomux' to 'two'";
    QTest::newRow("bad channel position")
        << QStringList{"preset", "video-save", "--scene", "1", "--signal", "VIDEO", "--channel-pos", "-1"}
        << "bad channel position '-1'";
    QTest::newRow("channel position too large")
        << QStringList{"preset", "video-save", "--scene", "1", "--signal", "VIDEO", "--channel-pos", "2147483647"}
        << "bad channel position '2147483647'";
    QTest::newRow("bad list text") << QStringList{"preset", "video-save", "--scene", "1", "--signal", "VIDEO",
                                                  "--list-text", "audio=Creator"}
                                   << "bad list text 'audio=Creator'";
    QTest::newRow("subtitle without text") << QStringList{"subtitle"} << "give the text as one argument";
    // The subtitle box holds 60 bytes in GBK. 61 letters take 61 bytes, 31 characters of two bytes
    // each take 62, and 31 letters plus 15 LF take 31 + 15 x 2 = 61, because each LF counts as CR
    // LF.
    QTest::newRow("subtitle over the box limit") << QStringList{"subtitle", QString(61, u'x')}
                                                 << "text is 61 bytes in GBK; the subtitle box holds 60";
    QTest::newRow("subtitle Chinese over the limit")
        << QStringList{"subtitle", QString(31, QChar(0x5927))} << "text is 62 bytes in GBK";
    QTest::newRow("subtitle line breaks count 2")
        << QStringList{"subtitle", QString(31, u'x') + QString(15, u'\n')} << "text is 61 bytes";
}

void TestCliPresetSubtitle::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    compareUsageError(args, message);
}

QTEST_GUILESS_MAIN(TestCliPresetSubtitle)
#include "tst_cli_preset_subtitle.moc"
