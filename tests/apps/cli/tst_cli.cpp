/*
 * Tests the command-line program through runCli, checking its exit status, stdout lines and stderr
 * for each case. ScratchConfig writes a temporary cfg.ini, which a test either passes with
 * --config or puts in a folder that a ConfigEnvironment names as the program's own. Each _data
 * method supplies rows of arguments and expected output for the test of the same name. The cases
 * cover the settings dump (defaults, GBK decoding, hidden secrets, which file was read), the
 * version line, the byte plans of frame and raw, usage-error messages, demo, port numbering and
 * the action journal.
 */
#include "actions/actionjournal.h"
#include "cli.h"
#include "clirun.h"
#include "scratchconfig.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringEncoder>
#include <QTest>

using qv::test::compareUsageError;
using qv::test::ScratchConfig;
using qv::test::CliResult;
using qv::test::runCli;
using qv::test::emptyConfigEnvironment;

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsWithoutConfigGivesEveryDefault();
    void settingsReadsAGbkFileAndHidesSecrets();
    void settingsNamesTheFileItRead_data();
    void settingsNamesTheFileItRead();
    void unreadableConfigIsAUsageError();
    void versionIsTheProjects();
    void framePlans_data();
    void framePlans();
    void usageErrors_data();
    void usageErrors();
    void demoRuns();
    void portsNameTheConfiguredPositions();
    void journalPrintsTheLastLines();
};

// With no --config and the default environment, every key must print its default, in table order.
void TestCli::settingsWithoutConfigGivesEveryDefault()
{
    const CliResult r = runCli({QStringLiteral("settings")});
    QCOMPARE(r.status, 0);
    const QStringList all = r.outLines();
    // The defaults as the configuration tables give them.
    const QStringList expected{
        "config/language=0", "config/caption=Quorvane ", "config/USER= ", "config/Version= ", "config/IP= ",
        "config/Com= ", "config/name=LCD WALL", "config/row=3", "config/col=3",
        "config/password=(hidden, default)", "config/zm_password=(hidden, default)",
        "config/zm_off_password=(hidden, default)", "config/z_htkz=(hidden, default)", "config/superadministrator=(hidden, default)",
        QStringLiteral("config/COM连接=1"), QStringLiteral("config/NET连接=1"),
        "config/picturename=C:\\Program Files\\QVX\\picture\\background.bmp",
        "config/grid access rect=(hidden, default)", "config/grid access key=(hidden, default)",
        "config/general reset password=(hidden, default)",
        "setting/model=EBONY", "setting/com port=1", "setting/com port A=1", "setting/com port B=1",
        "setting/com2Baute=1", "setting/com3Baute=1", "setting/auto open port=0", "setting/auto close screen=0",
        "setting/auto open port A=0", "setting/auto open port B=0", "setting/F_NUTMEG=0",
        "setting/F_QUINCE_KALMIA=0", "setting/F_HAZEL=0", "setting/Matrix browse=0", "setting/scene browse=0",
        QStringLiteral("setting/矩阵联动=0"), QStringLiteral("setting/信号类型= "), QStringLiteral("setting/矩阵型号= "),
        "setting/videomux=0", "setting/vgamux=0", "setting/dvimux=0", "setting/HDMImux=0", "setting/mux_out0=1",
        "setting/mux_in0=1", "setting/video_id=00", "setting/use_id=01", "setting/vga_id=01", "setting/dvi_id=01",
        "setting/HDMI_id=01", QStringLiteral("setting/临时=01"), "setting/mux_delay1=5", "setting/mux_delay2=20",
        "setting/comm_send_cfg=0", "setting/auto reconnect=1", "setting/schedule on=0",
        QStringLiteral("zimu/字幕设定=0"), QStringLiteral("zimu/字幕同步=0"),
        QStringLiteral("zimu/字幕设置=0"), "scene/scene1=scene1", "scene/scene2=scene2", "scene/scene3=scene3",
        "scene/scene4=scene4", "scene/scene5=scene5", "scene/scene6=scene6", "scene/scene7=scene7",
        "scene/scene8=scene8", "scene/scene9=scene9", "scene/scene10=scene10", "scene/scene11=scene11",
        "scene/scene12=scene12", "scene/scene13=scene13", "scene/scene14=scene14", "scene/scene15=scene15",
        "scene/scene16=scene16", "scene/Matrix 1=01", "scene/Matrix 2=01", "scene/Matrix 3=01", "scene/Matrix 4=05",
        "scene/Time C=10", "scene/scene A=01", "scene/scene B=05", "scene/BootTime=22:21:15",
        "scene/ShutdownTime=10:21:15", "schedule/MatrixStart=0", "schedule/MatrixEnd=0", "schedule/PanelStart=0",
        "schedule/PanelEnd=0", "schedule/Sec=3", "control/listen=", "control/token=(hidden, default)",
        "web/listen=", "web/token=(hidden, default)", "web/certificate=", "web/key="};
    // Only the fixed part is compared as an ordered prefix; the matrix maps that follow are
    // checked by count and at their ends.
    QCOMPARE(all.mid(0, expected.size()), expected);
    // Then the four maps: Customer and 900 entries each, unit k to output k.
    QCOMPARE(all.size(), expected.size() + 4 * 901);
    // Each of the four maps prints 901 lines: Customer, then 1 through 900 with unit k mapped to
    // output k. The total is therefore expected.size() + 3604, the first map is AV-Matrix and the
    // last line is HDMI-Matrix/900=900.
    QCOMPARE(all[expected.size()], QStringLiteral("AV-Matrix/Customer=0"));
    QCOMPARE(all[expected.size() + 1], QStringLiteral("AV-Matrix/1=1"));
    QCOMPARE(all.back(), QStringLiteral("HDMI-Matrix/900=900"));
}

void TestCli::settingsReadsAGbkFileAndHidesSecrets()
{
    // The file is GBK-encoded with CRLF line ends, so the Chinese keys and values only come back
    // intact if the reader decodes GBK. row=0x0F also shows that hex values are read, printing as
    // 15.
    QStringEncoder gbk("GBK");
    const ScratchConfig cfg(QByteArray(gbk.encode(QStringLiteral("[config]\r\nNET连接=0\r\npassword=secret1\r\nzm_off_password=offcode2\r\nrow=0x0F\r\n"
                                                                 "[setting]\r\n矩阵型号=老3000\r\n[Matrixinput]\r\n2=门口\r\n0=大厅\r\n"
                                                                 "[AV-Matrix]\r\nCustomer=1\r\n5=0\r\n"
                                                                 "[control]\r\nlisten=127.0.0.1:7400\r\ntoken=t0ken-7\r\n"
                                                                 "[web]\r\nlisten=0.0.0.0:8080\r\ntoken=w3b-t0ken-0123456789\r\n"))));
    const QString path = cfg.path();
    const CliResult r = runCli({QStringLiteral("--config"), path, QStringLiteral("settings")});
    QCOMPARE(r.status, 0);
    const QStringList all = r.outLines();
    QVERIFY(all.contains(QStringLiteral("config/NET连接=0")));
    QVERIFY(all.contains(QStringLiteral("config/row=15")));
    QVERIFY(all.contains(QStringLiteral("setting/矩阵型号=老3000")));
    QVERIFY(all.contains(QStringLiteral("config/password=(hidden, set in the file)")));
    QVERIFY(all.contains(QStringLiteral("config/zm_off_password=(hidden, set in the file)")));
    // Searching the whole stdout, not just the lines, means the secret may not leak anywhere,
    // including header lines.
    QVERIFY(!r.out.contains(QStringLiteral("secret1")));
    QVERIFY(!r.out.contains(QStringLiteral("offcode2")));
    QVERIFY(all.contains(QStringLiteral("control/listen=127.0.0.1:7400")));
    QVERIFY(all.contains(QStringLiteral("control/token=(hidden, set in the file)")));
    QVERIFY(!r.out.contains(QStringLiteral("t0ken-7")));
    QVERIFY(all.contains(QStringLiteral("web/listen=0.0.0.0:8080")));
    QVERIFY(all.contains(QStringLiteral("web/token=(hidden, set in the file)")));
    // The web token is matched by its prefix, so even a cut-off echo of the token would fail the
    // test.
    QVERIFY(!r.out.contains(QStringLiteral("w3b-t0ken")));
    // The positive index shows the line was found and is not the first. The next line being 0
    // shows that Matrixinput keys keep file order (2 before 0) instead of being sorted.
    const qsizetype names = all.indexOf(QStringLiteral("Matrixinput/2=门口"));
    QVERIFY(names > 0);
    QCOMPARE(all[names + 1], QStringLiteral("Matrixinput/0=大厅"));
    QVERIFY(all.contains(QStringLiteral("AV-Matrix/Customer=1")));
    QVERIFY(all.contains(QStringLiteral("AV-Matrix/5=0")));
}

// Each row names where the config comes from, the first stdout line expected, the stderr warning
// and the row value that proves which file was read: 7 from the scratch file, 3 from the defaults.
void TestCli::settingsNamesTheFileItRead_data()
{
    // %1 is the scratch folder, which holds a cfg.ini with row=7.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("row");
    QTest::newRow("--config") << "option" << "# cfg.ini: %1/cfg.ini" << "" << "7";
    QTest::newRow("--config naming a missing file")
        << "missing option" << "# cfg.ini: none, defaults (no file at %1/none.ini)"
        << "quorvane-cli: warning: --config %1/none.ini does not exist; the defaults are used\n" << "3";
    QTest::newRow("beside the program") << "beside" << "# cfg.ini: %1/cfg.ini" << "" << "7";
    QTest::newRow("nowhere") << "nowhere" << "# cfg.ini: none, defaults (no file at /nonexistent/quorvane-test/cfg.ini)"
                             << "" << "3";
}

void TestCli::settingsNamesTheFileItRead()
{
    QFETCH(QString, where);
    QFETCH(QString, header);
    QFETCH(QString, warning);
    QFETCH(QString, row);
    // The file sets row=7, so row=7 in the output proves the scratch file was read rather than the
    // defaults.
    const ScratchConfig cfg(QStringLiteral("[config]\r\nrow=7\r\n"));
    const QString folder = cfg.dir.path();
    // The empty environment supplies the "nowhere" row's result. The "beside" row points
    // executableDir at the scratch folder and lets exists see the real filesystem so that cfg.ini
    // is found there.
    qv::ConfigEnvironment env = emptyConfigEnvironment();
    QStringList args;
    if (where == QLatin1String("option"))
        args << QStringLiteral("--config") << cfg.path();
    else if (where == QLatin1String("missing option"))
        args << QStringLiteral("--config") << folder + QStringLiteral("/none.ini");
    else if (where == QLatin1String("beside")) {
        env.executableDir = folder;
        env.exists = [](const QString& path) { return QFileInfo::exists(path); };
    }
    const CliResult r = runCli(args << QStringLiteral("settings"), env);
    QCOMPARE(r.status, 0);
    // replace works on the fetched copy, filling in this run's scratch folder before comparing.
    QCOMPARE(r.err, warning.replace(QStringLiteral("%1"), folder));
    // The header is the raw first stdout line.
    QCOMPARE(r.out.section(u'\n', 0, 0), header.replace(QStringLiteral("%1"), folder));
    // outLines() starts at config/language, so it leaves out the header line that r.out begins
    // with.
    QCOMPARE(r.outLines().value(0), QStringLiteral("config/language=0"));
    QVERIFY(r.outLines().contains(QStringLiteral("config/row=") + row));
}

void TestCli::unreadableConfigIsAUsageError()
{
    const ScratchConfig cfg(QStringLiteral("[config]\r\nrow=7\r\n"));
    const QString path = cfg.unreadablePath();
    // Some setups can offer no file this user is unable to read; the test is then skipped rather
    // than failed.
    if (path.isEmpty())
        QSKIP("no file here that this user cannot read");
    compareUsageError({QStringLiteral("--config"), path, QStringLiteral("settings")},
                      QStringLiteral("--config %1 cannot be read: ").arg(path));
}

void TestCli::versionIsTheProjects()
{
    const CliResult r = runCli({QStringLiteral("--version")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QStringLiteral("quorvane-cli %1\n").arg(QLatin1String(qv::kProgramVersion)));
}

// Each row gives the command's arguments and the plan it prints: each frame as hex bytes with its
// target, then the pauses, and for the --super-admin rows a log line.
void TestCli::framePlans_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("plan");
    // The corners 1,1 and 3,2 become the bytes 11 and 32, one nibble per coordinate. 0x20 and 2
    // become 20 and 02.
    QTest::newRow("back end")
        << QStringList{"frame", "--select", "1,1:3,2", "0x20", "2"}
        << QStringList{"write wall D5 11 32 20 02 AA", "pause 20"};
    // Reversed corners and decimal 32 give the same frame as the row above, so corners are
    // normalised and 32 equals 0x20.
    QTest::newRow("corners in any order")
        << QStringList{"frame", "--select", "3,2:1,1", "32", "2"}
        << QStringList{"write wall D5 11 32 20 02 AA", "pause 20"};
    // With --front-end alone, the selection is replaced by EE FF.
    QTest::newRow("front end")
        << QStringList{"frame", "--select", "1,1:3,2", "--front-end", "0x31", "1"}
        << QStringList{"write wall D5 EE FF 31 01 AA", "pause 20"};
    // Adding --override keeps the selection bytes 11 32 with the front-end command.
    QTest::newRow("front end, override")
        << QStringList{"frame", "--select", "1,1:3,2", "--front-end", "--override", "0x31", "1"}
        << QStringList{"write wall D5 11 32 31 01 AA", "pause 20"};
    // Over the network the frame goes to the net target, with an extra 100 pause before the usual
    // 20 and a log line of the bytes sent.
    QTest::newRow("network, super admin")
        << QStringList{"frame", "--select=15,15:15,15", "--net", "--super-admin", "0x10", "1"}
        << QStringList{"write net D5 FF FF 10 01 AA", "pause 100", "pause 20", "log ->D5,FF,FF,10,01,AA"};
    // raw sends the six given bytes unchanged.
    QTest::newRow("raw")
        << QStringList{"raw", "--super-admin", "0xD5", "0x12", "0x34", "0xED", "0x23", "0xCB"}
        << QStringList{"write wall D5 12 34 ED 23 CB", "pause 20", "log ->D5,12,34,ED,23,CB"};
}

void TestCli::framePlans()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, plan);
    const CliResult r = runCli(args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.outLines(), plan);
}

// Each row pairs an argument list with the message compareUsageError expects for it.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << "no command given";
    QTest::newRow("unknown command") << QStringList{"fly"} << "unknown command fly";
    QTest::newRow("config without path") << QStringList{"--config"} << "option --config needs a value";
    QTest::newRow("config naming a folder") << QStringList{"--config", QDir::tempPath(), "settings"}
                                            << QStringLiteral("--config %1 is a folder, not a file").arg(QDir::tempPath());
    QTest::newRow("frame without selection") << QStringList{"frame", "0x20", "1"} << "--select is required";
    // Row or column 0 falls outside the selection's range, so the whole selection text is quoted
    // back.
    QTest::newRow("selection outside the wall") << QStringList{"frame", "--select", "0,1:2,2", "1", "1"}
                                                << "bad selection '0,1:2,2'";
    QTest::newRow("unknown option") << QStringList{"frame", "--select", "1,1:1,1", "--fast", "1", "1"}
                                    << "unknown option --fast";
    QTest::newRow("bad number") << QStringList{"raw", "D5", "1", "2", "3", "4", "5"} << "'D5' is not a number";
    QTest::newRow("five bytes") << QStringList{"raw", "1", "2", "3", "4", "5"} << "give exactly six bytes";
    QTest::newRow("port without name") << QStringList{"--port"} << "option --port needs a value";
    // This is a valid six-byte raw command, so the send rows that append it fail only on their own
    // link options.
    const QStringList raw{"raw", "1", "2", "3", "4", "5", "6"};
    QTest::newRow("send without command") << QStringList{"send", "--tcp", "127.0.0.1:4001"}
                                          << "give the command whose plan to send";
    QTest::newRow("send an unknown command") << QStringList{"send", "fly"} << "'fly' is no command whose plan can be sent";
    // send cannot nest: send itself is not a command whose plan it sends.
    QTest::newRow("send send") << QStringList{"send", "send", "raw"} << "'send' is no command whose plan can be sent";
    QTest::newRow("send a command without a plan") << QStringList{"send", "--tcp", "127.0.0.1:4001", "demo"}
                                                   << "'demo' prints no plan";
    QTest::newRow("send with two links") << QStringList{"send", "--serial", "/dev/ttyS0", "--tcp", "127.0.0.1:4001"} + raw
                                         << "give --serial or --tcp, not both";
    QTest::newRow("matrix port on a network link")
        << QStringList{"send", "--tcp", "127.0.0.1:4001", "--video-serial", "/dev/ttyS1"} + raw
        << "--video-serial and --rgbdvi-serial go with --serial";
    QTest::newRow("send with a bad baud rate") << QStringList{"send", "--serial", "/dev/ttyS0", "--baud", "fast"} + raw
                                               << "--baud wants a baud rate, not 'fast'";
    QTest::newRow("send with no port") << QStringList{"send", "--tcp", "localhost"} + raw
                                       << "--tcp: 'localhost' is not HOST:PORT: no port";
    QTest::newRow("send repeated zero times") << QStringList{"send", "--repeat", "0", "--tcp", "127.0.0.1:1"} + raw
                                              << "--repeat wants a count of 1 or more";
    QTest::newRow("send with an unknown option") << QStringList{"send", "--fast"} + raw << "unknown option --fast";
    // An argument error in the inner command surfaces with the inner command's own message.
    QTest::newRow("send a command with bad arguments")
        << QStringList{"send", "--tcp", "127.0.0.1:1", "frame", "0x20", "1"} << "--select is required";
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    compareUsageError(args, message);
}

void TestCli::demoRuns()
{
    const CliResult r = runCli({QStringLiteral("demo")});
    QCOMPARE(r.status, 0);
    // Both frames from the frame and raw plans above must appear in demo's output.
    QVERIFY(r.out.contains(QStringLiteral("write wall D5 11 FF 10 01 AA")));
    QVERIFY(r.out.contains(QStringLiteral("write wall D5 12 34 ED 23 CB")));
}

void TestCli::portsNameTheConfiguredPositions()
{
    // Extra ports are numbered after the ports the system reports, so the test counts those first.
    // For example, with 2 system ports, /dev/quorvane-a becomes 3 and /dev/quorvane-b becomes 4.
    const int system = int(QSerialPortInfo::availablePorts().size());
    // The wall port is set to the first extra position and both matrix ports to the second, so
    // each extra line must name the roles configured for it.
    const ScratchConfig cfg(QStringLiteral("[setting]\r\ncom port=%1\r\ncom port A=%2\r\ncom port B=%2\r\n")
                                .arg(system + 1)
                                .arg(system + 2));
    const QString path = cfg.path();
    // Both the spaced form and the = form of --port are accepted, and they are added in the order
    // given.
    const CliResult r = runCli({"--config", path, "--port", "/dev/quorvane-a", "--port=/dev/quorvane-b", "ports"});
    QCOMPARE(r.status, 0);
    const QStringList all = r.outLines();
    // The listing is the system ports followed by exactly the two extras.
    QCOMPARE(all.size(), system + 2);
    QCOMPARE(all[system], QStringLiteral("%1 /dev/quorvane-a (extra)  <- wall").arg(system + 1));
    QCOMPARE(all[system + 1],
             QStringLiteral("%1 /dev/quorvane-b (extra)  <- video matrix, RGB/DVI matrix").arg(system + 2));
}

// The tests need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestCli)
void TestCli::journalPrintsTheLastLines()
{
    const ScratchConfig cfg(QByteArray("[config]\r\n"));
    const QStringList base{QStringLiteral("--config"), cfg.path(), QStringLiteral("journal")};
    // None yet: said on stderr, status 1.
    CliResult r = runCli(base);
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains(QStringLiteral("no action journal")));

    // pathBeside puts the journal next to the scratch cfg.ini, where the journal command looks for
    // it.
    qv::actions::ActionJournal journal(qv::actions::ActionJournal::pathBeside(cfg.path()));
    for (int n = 1; n <= 3; ++n)
        journal.append({QDateTime(QDate(2026, 12, 13), QTime(3, 0, n)), QStringLiteral("schedule"),
                        QStringLiteral("scene recall %1").arg(n), QStringLiteral("done")});
    // Three entries, at seconds 1 to 3, are written. --tail 2 must print only the last two, oldest
    // first, with millisecond timestamps and tab-separated fields.
    r = runCli(base + QStringList{QStringLiteral("--tail"), QStringLiteral("2")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.outLines(), (QStringList{QStringLiteral("2026-12-13 03:00:02.000\tschedule\tscene recall 2\tdone"),
                                        QStringLiteral("2026-12-13 03:00:03.000\tschedule\tscene recall 3\tdone")}));
    // The header line stays on stdout even though outLines() leaves it out.
    QVERIFY(r.out.startsWith(QStringLiteral("# journal: ")));
    // A tail of 0 is a usage error; the count starts at 1.
    compareUsageError(base + QStringList{QStringLiteral("--tail"), QStringLiteral("0")},
                      QStringLiteral("--tail wants a number of lines from 1"));
}

#include "tst_cli.moc"
