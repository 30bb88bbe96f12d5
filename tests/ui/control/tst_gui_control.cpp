// The remote control in the running program: lines from a client reach the
// simulated wall as the window's own actions would, wait for the operator's,
// and are refused where they must be; the start-up refusals; quorvane-cli control.

#include "programonsimulator.h"

#include "control/controlbridge.h"
#include "control/linebuffer.h"
#include "lineclient.h"
#include "link/linkcontroller.h"
#include "plan/sequencer.h"
#include "scenes/scenespage.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/program.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QDir>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Written into the [control] settings by Running::start and sent by Client::authorise. It has
// eight characters, which the start-refusal rows show is too short for an address reachable from
// other machines.
const QByteArray kToken = "r00m-ctl";

struct Client : test::LineClient {
    // Each reply may wait up to 10 s, since the replies here follow real frames reaching the
    // simulated ports.
    Client() { timeoutMs = 10000; }
    // Sends the token; true when it was taken.
    bool authorise()
    {
        send("auth " + kToken + "\r\n");
        // Only the exact reply "ok authorised" counts as success; any other line returns false.
        return line() == "ok authorised";
    }
};

// The simulated wall on a pseudo-terminal with the video matrix on another,
// the window linked to both, the remote control on a free loopback port.
struct Running : test::ProgramOnSimulator {
    bool start(const char* moreSettings = "")
    {
        test::SimulatedWall wall;
        wall.config = QStringLiteral("row=3\r\ncol=3\r\n");
        wall.settings = QStringLiteral("auto open port A=1\r\n矩阵联动=1\r\nvideomux=7\r\nvideo_id=01\r\n%1"
                                       "[control]\r\ntoken=%2\r\n")
                            .arg(QString::fromUtf8(moreSettings), QString::fromLatin1(kToken));
        wall.controlListen = QStringLiteral("127.0.0.1:0");
        // Succeeds only if the simulator started and the program actually created its remote
        // control. A refused start therefore fails the caller's QVERIFY instead of crashing in
        // port().
        return ProgramOnSimulator::start(wall) && program->remoteControl() != nullptr;
    }
    quint16 port() const { return program->remoteControl()->port(); }
    // The bytes of what reached one port of the simulator, and when (ms since its start).
    QList<QPair<double, QString>> frames(const QString& port)
    {
        QList<QPair<double, QString>> out;
        for (const QJsonObject& f : sim.frames(port))
            out << qMakePair(f.value(QStringLiteral("t")).toDouble(), f.value(QStringLiteral("bytes")).toString());
        return out;
    }
};

}  // namespace

class TestGuiControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void executeAndSceneRecallReachTheWall();
    void remoteActionWaitsForTheOperatorsExecute();
    void refusals();
    void statusBarShowsTheClients();
    void startRefusals_data();
    void startRefusals();
    void cliSendsLinesAndWaitsForEachAction();
    void realProgramRefusesAnOpenAddressWithoutToken();
    void journalSaysWhoDidWhatAndHowItEnded();
    void aJournalThatCannotBeWrittenChangesNoAction();
};

void TestGuiControl::executeAndSceneRecallReachTheWall()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    r.openLink();
    QVERIFY(r.program->link().isOpen());
    Client c;
    QVERIFY(c.connectTo(r.port()));
    QVERIFY(c.authorise());

    // The corners are given in reverse; the window is expected to hold Selection{1, 1, 2, 2}, as
    // checked below.
    c.send("execute 2,2:1,1 video 3\r\n");
    const QByteArray ok = c.line();
    QVERIFY2(ok.startsWith("ok "), ok.constData());
    // The id is kept because each later accepted action takes the next number, which the checks
    // below predict.
    const QByteArray id = ok.mid(3);
    QCOMPARE(c.line(), "done " + id);
    // Units 1, 2, 4, 5 of the 3-column wall: outputs 1, 2, 4, 5 get input 3.
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("video")),
                              QStringLiteral("FF 01 03 03 01 AA FF 01 03 03 02 AA FF 01 03 03 04 AA FF 01 03 03 05 AA"), 5000);
    QCOMPARE(r.sim.bytes(QStringLiteral("wall")), QStringLiteral("D5 11 22 20 00 AA"));
    // The window shows it as if the operator had pressed "执行".
    MainWindow& main = r.main();
    QCOMPARE(main.grid()->selection(), (Selection{1, 1, 2, 2}));
    QCOMPARE(main.findChild<QComboBox*>(QStringLiteral("ComboBox4"))->currentText(), QStringLiteral("VIDEO"));
    QCOMPARE(main.findChild<QComboBox*>(QStringLiteral("ComboBox5"))->currentText(), QStringLiteral("3"));
    // Only cells inside the selection get text, so cell 3,3 stays empty.
    QVERIFY(!main.grid()->cellText(2, 2).isEmpty());
    QCOMPARE(main.grid()->cellText(3, 3), QString());
    QCOMPARE(r.program->state().currentSignalName, QStringLiteral("VIDEO"));

    c.send("scene recall 12\r\n");
    const QByteArray ok2 = c.line();
    QCOMPARE(ok2, "ok " + QByteArray::number(id.toInt() + 1));
    QCOMPARE(c.line(), "done " + ok2.mid(3));
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("wall")), QStringLiteral("D5 11 22 20 00 AA D5 11 FF A1 0C AA"), 5000);
    auto* scenes = main.pages().built<ScenesPage>(qv::ui::Pages::Scenes);
    // The recalled scene 12 shows as index 11 in the scenes page's ComboBox3.
    QCOMPARE(scenes->findChild<QComboBox*>(QStringLiteral("ComboBox3"))->currentIndex(), 11);

    // Two lines at once: both are queued at once, and end in their order.
    c.send("power off\r\nframe 3,3:3,3 0x20 2\r\n");
    const int next = ok2.mid(3).toInt() + 1;
    // Both "ok" lines arrive before either "done", since each line is answered as soon as it is
    // queued.
    QCOMPARE(c.line(), "ok " + QByteArray::number(next));
    QCOMPARE(c.line(), "ok " + QByteArray::number(next + 1));
    QCOMPARE(c.line(), "done " + QByteArray::number(next));
    QCOMPARE(c.line(), "done " + QByteArray::number(next + 1));
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("wall")),
                              QStringLiteral("D5 11 22 20 00 AA D5 11 FF A1 0C AA D5 11 FF 10 00 AA D5 33 33 20 02 AA"), 5000);
    QCOMPARE(main.grid()->selection(), (Selection{1, 1, 2, 2}));  // the frame leaves the operator's selection alone
    // No message box was raised by any of these remote actions.
    QVERIFY(r.notifier.boxes.isEmpty());
}

void TestGuiControl::remoteActionWaitsForTheOperatorsExecute()
{
    Running r;
    // mux_delay2=150 spaces the operator's matrix commands 150 ms apart, so the execute below
    // lasts well over a second.
    QVERIFY2(r.start("mux_delay2=150\r\n"), qPrintable(r.sim.errors()));
    r.openLink();
    r.program->state().superAdministrator = true;  // the command log shows every frame
    Client c;
    QVERIFY(c.connectTo(r.port()));
    QVERIFY(c.authorise());
    // The operator's whole-wall execute: nine matrix commands 150 ms apart.
    MainWindow& main = r.main();
    main.grid()->select(Selection{1, 1, 3, 3});
    auto* signal = main.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    signal->setCurrentIndex(signal->findText(QStringLiteral("VIDEO")));
    main.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    // Clicking BitBtn3 starts the operator's nine-command plan at once, so the sequencer is busy
    // before the remote line arrives.
    QVERIFY(r.program->sequencer().isBusy());
    c.send("power on\n");
    const QByteArray ok = c.line();
    QVERIFY2(ok.startsWith("ok "), ok.constData());
    // The sequencer is still busy with the operator's plan, and the remote power line waits behind
    // it.
    QVERIFY(r.program->sequencer().isBusy());  // queued, not played
    QCOMPARE(c.line(), "done " + ok.mid(3));
    QTRY_COMPARE_WITH_TIMEOUT(r.frames(QStringLiteral("video")).size(), 9, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(r.frames(QStringLiteral("wall")).size(), 2, 5000);
    const auto wall = r.frames(QStringLiteral("wall"));
    QCOMPARE(wall[1].second, QStringLiteral("D5 11 FF 10 01 AA"));
    // Compared by simulator time: the remote power frame must come after the last matrix command
    // of the operator's execute.
    QVERIFY2(wall[1].first > r.frames(QStringLiteral("video")).last().first,
             "the remote power frame came before the end of the operator's execute");
    const QString log = main.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    // With superAdministrator set, the command log shows the remote frame as comma-separated hex
    // after "->".
    QVERIFY2(log.endsWith(QStringLiteral("->D5,11,FF,10,01,AA")), qPrintable(log));

    // Once the window is closing, nothing may slip in before its closing sequence.
    main.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    // After close() another execute is pending, and from then on the bridge refuses any new action
    // with "error program closing".
    main.close();
    c.send("power off\n");
    QCOMPARE(c.line(), QByteArray("error program closing"));
}

void TestGuiControl::refusals()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    {
        Client c;
        QVERIFY(c.connectTo(r.port()));
        c.send("power on\r\n");
        QCOMPARE(c.line(), QByteArray("error not authorised"));
        // Two wrong tokens go out in one send and each gets its own refusal. After these replies
        // the server has closed the connection.
        c.send("auth wrong\r\nauth r00m-ctl!\r\n");
        QCOMPARE(c.line(), QByteArray("error not authorised"));
        QCOMPARE(c.line(), QByteArray("error not authorised"));
        QVERIFY(c.closedByServer());
    }
    Client c;
    QVERIFY(c.connectTo(r.port()));
    QVERIFY(c.authorise());
    // The link is still closed: no action is taken, so nothing is queued into nothing.
    for (const char* line : {"scene recall 1", "execute 1,1:1,1 VIDEO 1", "power on", "frame 1,1:1,1 0x20 1"}) {
        c.send(QByteArray(line) + "\r\n");
        QCOMPARE(c.line(), QByteArray("error link closed"));
    }
    c.send("status\r\n");
    QCOMPARE(c.line(), QByteArray("status link=closed busy=0 queued=0 rows=3 cols=3"));
    r.openLink();
    // Five lines in one send are answered in order. The four actions among them each fail a range
    // or allow check, so none gets an id.
    c.send("status\r\nscene recall 0\r\nexecute 1,1:4,1 VIDEO 1\r\nexecute 1,1:1,1 NOSUCH 1\r\nframe 1,1:1,1 0xEF 1\r\n");
    QCOMPARE(c.line(), QByteArray("status link=open busy=0 queued=0 rows=3 cols=3"));
    // Scenes run from 1 to 16, so scene 0 is refused.
    QCOMPARE(c.line(), QByteArray("error bad scene 0 (want 1 to 16)"));
    // Column 4 lies past the 3-column wall.
    QCOMPARE(c.line(), QByteArray("error selection 1,1:4,1 off the wall (3 rows, 3 columns)"));
    QCOMPARE(c.line(), QByteArray("error unknown signal type NOSUCH"));
    // 0x20 is accepted for frames elsewhere in these tests, while 0xEF is refused remotely.
    QCOMPARE(c.line(), QByteArray("error command 0xEF not allowed remotely"));
    // 5000 bytes exceed the 4096-byte limit; the server answers and then closes the connection.
    c.send(QByteArray(5000, 'x') + "\r\n");
    QCOMPARE(c.line(), QByteArray("error line too long (at most 4096 bytes)"));
    QVERIFY(c.closedByServer());
    QTest::qWait(100);
    // Across all these refusals, no frame reached any simulated port.
    QVERIFY(r.sim.frames().isEmpty());
    QVERIFY(r.notifier.boxes.isEmpty());
}

void TestGuiControl::statusBarShowsTheClients()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    auto* label = r.main().findChild<QLabel*>(QStringLiteral("RemoteControlStatus"));
    QVERIFY(label);
    // The label stays hidden while no client is connected.
    QVERIFY(label->isHidden());
    auto a = std::make_unique<Client>();
    QVERIFY(a->connectTo(r.port()));
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("远程控制：1 个连接"));
    Client b;
    QVERIFY(b.connectTo(r.port()));
    QTRY_COMPARE(label->text(), QStringLiteral("远程控制：2 个连接"));
    // Triggering the English1 action re-renders the label at once. The text chooses "client" or
    // "clients" by the count.
    r.main().findChild<QAction*>(QStringLiteral("English1"))->trigger();
    QCOMPARE(label->text(), QStringLiteral("Remote control: 2 clients"));
    // Destroying client a disconnects it, and the count falls to one.
    a.reset();
    QTRY_COMPARE(label->text(), QStringLiteral("Remote control: 1 client"));
    b.socket.abort();
    // Once b aborts, no client remains and the label hides again.
    QTRY_VERIFY(label->isHidden());
}

void TestGuiControl::startRefusals_data()
{
    QTest::addColumn<QString>("listen");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("box");
    // Each row gives the listen address, the token, the language, and a substring expected in the
    // single error box.
    QTest::newRow("every address, no token") << "0.0.0.0:0" << "" << 1
                                             << "The remote control interface did not start: 0.0.0.0:0 can be reached "
                                                "from other machines, so cfg.ini must set a token";
    QTest::newRow("in Chinese") << "[::]:0" << "" << 0 << "远程控制接口未启动：[::]:0 可从其他计算机访问，必须在 cfg.ini 的 [control] 中设置 token";
    QTest::newRow("every address, a short token")
        << "0.0.0.0:0" << "r00m-ctl" << 1
        << "The remote control interface did not start: 0.0.0.0:0 can be reached from other machines, so the token "
           "must have at least 16 characters (it has 8)";
    QTest::newRow("a short token, in Chinese") << "[::]:0" << "r00m-ctl" << 0
                                               << "远程控制接口未启动：[::]:0 可从其他计算机访问，token 至少需要 16 个字符（现为 8 个）";
    QTest::newRow("no address") << "wall-pc:7400" << "t" << 1 << "'wall-pc:7400' is no listen address";
    // startRefusals replaces "%1" with the port of a QTcpServer that is already listening, so the
    // program's bind fails.
    QTest::newRow("in use") << "127.0.0.1:%1" << "" << 1 << "cannot listen on 127.0.0.1:";
    QTest::newRow("in use, in Chinese") << "127.0.0.1:%1" << "" << 0 << "无法在 127.0.0.1:";
}

void TestGuiControl::startRefusals()
{
    QFETCH(QString, listen);
    QFETCH(QString, token);
    QFETCH(int, language);
    QFETCH(QString, box);
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    listen.replace(QStringLiteral("%1"), QString::number(taken.serverPort()));
    // The config sets only the language and the [control] listen and token, and the program is
    // started from it.
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n[control]\r\nlisten=%2\r\ntoken=%3\r\n")
                          .arg(language)
                          .arg(listen, token));
    test::RunningProgram r(cfg);
    // After a refusal no remote control object exists, exactly one error box appears, and the main
    // window still shows.
    QVERIFY(!r.program->remoteControl());
    QTRY_COMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("error"));
    QVERIFY2(r.notifier.boxes[0].text.contains(box), qPrintable(r.notifier.boxes[0].text));
    QVERIFY(r.main().isVisible());  // the window runs without the interface
}

void TestGuiControl::cliSendsLinesAndWaitsForEachAction()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    r.openLink();
    // Runs the command-line tool to completion and returns its exit code. It returns -1 for an
    // abnormal exit, -2 if the tool never started, and -3 if it ran past 20 s and was killed.
    auto run = [&](const QStringList& args, QString* out, QString* err) {
        QProcess cli;
        cli.start(QStringLiteral(QV_BIN_DIR "/quorvane-cli"), args);
        if (!cli.waitForStarted(5000))
            return -2;
        // This process's event loop must turn while the tool waits for the window's replies.
        if (!QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 20000)) {
            cli.kill();
            return -3;
        }
        *out = QString::fromUtf8(cli.readAllStandardOutput());
        *err = QString::fromUtf8(cli.readAllStandardError());
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    };
    const QString where = QStringLiteral("127.0.0.1:%1").arg(r.port());
    QString out;
    QString err;
    // The control subcommand takes the address, --token, and then one line per argument, and exits
    // with 0 when every line succeeds.
    QCOMPARE(run({QStringLiteral("control"), where, QStringLiteral("--token"), QString::fromLatin1(kToken),
                  QStringLiteral("scene save 2"), QStringLiteral("power on"), QStringLiteral("status")},
                 &out, &err),
             0);
    // The tool prints every reply. Each action's "done" comes before the next line's "ok", and
    // status is answered at once.
    QCOMPARE(out, QStringLiteral("ok authorised\nok 1\ndone 1\nok 2\ndone 2\n"
                                 "status link=open busy=0 queued=0 rows=3 cols=3\n"));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("wall")), QStringLiteral("D5 11 FF A0 02 AA D5 11 FF 10 01 AA"), 5000);

    // A refusal stops the run: the line after it is not sent.
    QCOMPARE(run({QStringLiteral("control"), where, QStringLiteral("--token"), QString::fromLatin1(kToken),
                  QStringLiteral("scene recall 99"), QStringLiteral("power off")},
                 &out, &err),
             1);
    // Exit code 1, and only the refusal is printed, because the tool stops at the first error.
    QCOMPARE(out, QStringLiteral("ok authorised\nerror bad scene 99 (want 1 to 16)\n"));
    QVERIFY2(err.contains(QStringLiteral("at line 1 (scene recall 99); the rest was not sent")), qPrintable(err));

    // The token from the environment; a wrong one sends nothing.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess cli;
    // Without a --token argument, the tool takes its token from QUORVANE_CONTROL_TOKEN. The value
    // "wrong" is refused before any line is sent.
    env.insert(QStringLiteral("QUORVANE_CONTROL_TOKEN"), QStringLiteral("wrong"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(QV_BIN_DIR "/quorvane-cli"), {QStringLiteral("control"), where, QStringLiteral("power off")});
    QVERIFY(QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(cli.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), QStringLiteral("error not authorised\n"));
    QTest::qWait(100);
    // Still only the two frames from the first run, so the refused runs sent nothing.
    QCOMPARE(r.frames(QStringLiteral("wall")).size(), 2);
}

void TestGuiControl::realProgramRefusesAnOpenAddressWithoutToken()
{
    // The config has no [control] section, so the listen address comes from the --control argument
    // instead.
    ScratchConfig cfg(QByteArray("[config]\r\n"));
    QProcess gui;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the real program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gui.setProcessEnvironment(env);
    gui.start(QStringLiteral(QV_BIN_DIR "/quorvane"),
              {QStringLiteral("--config"), cfg.path(), QStringLiteral("--control"), QStringLiteral("0.0.0.0:0")});
    QVERIFY(gui.waitForStarted(10000));
    QString err;
    // stderr is read on each poll and accumulated until the refusal appears or 15 s pass.
    QVERIFY(QTest::qWaitFor(
        [&] {
            err += QString::fromUtf8(gui.readAllStandardError());
            return err.contains(QStringLiteral("remote control"));
        },
        15000));
    QVERIFY2(err.contains(QStringLiteral("quorvane: remote control not started: 0.0.0.0:0 can be reached from other "
                                         "machines, so cfg.ini must set a token")),
             qPrintable(err));
    QTest::qWait(300);
    // The program keeps running after the refusal; the test then kills it to finish.
    QCOMPARE(gui.state(), QProcess::Running);  // the window runs on
    gui.kill();
    gui.waitForFinished(5000);
}

void TestGuiControl::journalSaysWhoDidWhatAndHowItEnded()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    r.openLink();
    MainWindow& main = r.main();
    // An operator action comes first, so the last three journal entries are the window's execute,
    // the remote recall and the remote refusal.
    main.grid()->select(Selection{1, 1, 2, 1});
    auto* signal = main.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    signal->setCurrentIndex(signal->findText(QStringLiteral("VIDEO")));
    main.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    // Waiting until the operator's plan ends lets its entry close with "done".
    QTRY_VERIFY(!r.program->sequencer().isBusy());
    Client c;
    QVERIFY(c.connectTo(r.port()));
    QVERIFY(c.authorise());
    c.send("scene recall 5\r\n");
    const QByteArray ok = c.line();
    QCOMPARE(c.line(), "done " + ok.mid(3));
    c.send("execute 1,1:1,1 NOSUCH 1\r\n");
    QCOMPARE(c.line(), QByteArray("error unknown signal type NOSUCH"));

    // Read back by the command-line tool, as someone asking after an incident would.
    QProcess cli;
    // A separate process reads the journal through the same config path. --tail 3 asks for the
    // last three entries, printed after a "# journal: " header line.
    cli.start(QStringLiteral(QV_BIN_DIR "/quorvane-cli"),
              {QStringLiteral("--config"), r.cfg->path(), QStringLiteral("journal"), QStringLiteral("--tail"),
               QStringLiteral("3")});
    QVERIFY(cli.waitForFinished(20000));
    QCOMPARE(cli.exitCode(), 0);
    QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.value(0).startsWith(QStringLiteral("# journal: ")));
    lines.removeFirst();
    QCOMPARE(lines.size(), 3);
    QStringList fields;
    for (const QString& line : lines)
        fields << line.section(u'\t', 1, 3);  // without the time, the plan and the client
    QCOMPARE(fields, (QStringList{QStringLiteral("window\texecute 1,1:2,1 VIDEO 1\tdone"),
                                  QStringLiteral("remote\tscene recall 5\tdone"),
                                  QStringLiteral("remote\texecute 1,1:1,1 NOSUCH 1\trefused: unknown signal type NOSUCH")}));
    // The remote client's lines name it; its recall, the plan it was told of.
    QCOMPARE(lines[1].section(u'\t', 4), QString::fromLatin1(ok.mid(3)) + QStringLiteral("\t127.0.0.1"));
    QCOMPARE(lines[2].section(u'\t', 4), QStringLiteral("\t127.0.0.1"));
    QCOMPARE(lines[0].section(u'\t', 5), QString());
    // Field 0 is the local time with milliseconds, and it must lie within a minute of now.
    const QDateTime when = QDateTime::fromString(lines[0].section(u'\t', 0, 0), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QVERIFY(when.isValid());
    QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 60);
}

void TestGuiControl::aJournalThatCannotBeWrittenChangesNoAction()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    // A folder where the journal's file should be: no append can succeed.
    QVERIFY(QDir().mkpath(r.program->journal().path()));
    r.openLink();
    Client c;
    QVERIFY(c.connectTo(r.port()));
    QVERIFY(c.authorise());
    c.send("power on\r\nscene recall 2\r\n");
    const QByteArray first = c.line();
    const QByteArray second = c.line();
    // Both actions are still accepted despite the failing journal.
    QVERIFY(first.startsWith("ok ") && second.startsWith("ok "));
    QCOMPARE(c.line(), "done " + first.mid(3));
    QCOMPARE(c.line(), "done " + second.mid(3));
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.bytes(QStringLiteral("wall")), QStringLiteral("D5 11 FF 10 01 AA D5 11 FF A1 02 AA"), 5000);
    const QString log = r.main().findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    // The failure is reported once in Memo1, not once per append, and raises no message box.
    QCOMPARE(log.count(QStringLiteral("操作日志无法写入")), 1);
    QVERIFY(r.notifier.boxes.isEmpty());
}

QTEST_MAIN(TestGuiControl)
#include "tst_gui_control.moc"
