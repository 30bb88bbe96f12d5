// The web panel in the running program, against the wall simulator: a
// page's execute sends what the window's "执行" sends, the window's actions
// reach the page, the status bar counts the sessions, and the panel that
// cannot start says why while the program runs on.

#include "programonsimulator.h"
#include "webclient.h"

#include "shell/mainwindow.h"
#include "shell/program.h"
#include "wall/wallgridwidget.h"
#include "webpanel.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

const QByteArray kToken = "wall-room-panel-token-42";

// A 3 x 3 wall with the video matrix linked, the panel on a free loopback port.
struct Running : ProgramOnSimulator {
    bool start()
    {
        SimulatedWall wall;
        wall.config = QStringLiteral("row=3\r\ncol=3\r\nname=Hall A\r\n");
        wall.settings = QStringLiteral("auto open port A=1\r\n矩阵联动=1\r\nvideomux=7\r\nvideo_id=01\r\n"
                                       "[Matrixinput1]\r\n0=Desk PC\r\n[web]\r\ntoken=%1\r\n")
                            .arg(QString::fromLatin1(kToken));
        wall.webListen = QStringLiteral("127.0.0.1:0");
        if (!ProgramOnSimulator::start(wall) || !program->webPanel())
            return false;
        http.port = program->webPanel()->port();
        return true;
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(http.port); }
    HttpResponse login() const
    {
        return http.request("POST", "/api/login", {"Content-Type: application/json"},
                            QJsonDocument(QJsonObject{{"token", QString::fromLatin1(kToken)}}).toJson());
    }
    std::unique_ptr<SocketClient> page() const
    {
        auto c = std::make_unique<SocketClient>(origin());
        const HttpResponse r = login();
        if (r.status != 200 || !c->open(http.port, r.sessionCookie()))
            return nullptr;
        return c;
    }
    // Every frame the simulator has seen so far, "port bytes" each.
    QStringList frames()
    {
        QStringList out;
        for (const QJsonObject& f : sim.frames())
            out << f.value(u"port").toString() + u' ' + f.value(u"bytes").toString();
        return out;
    }
    // The frames that came after the first `seen`, once they stop coming.
    QStringList newFrames(qsizetype seen)
    {
        // The simulator is another process: its frames are all in once none
        // has come for a while, even on a loaded machine.
        qsizetype count = -1;
        while (count != sim.frames().size()) {
            count = sim.frames().size();
            QTest::qWait(500);
        }
        return frames().mid(seen);
    }

    HttpClient http;
};

// What each port got, in order: a matrix port's bytes carry no framing, and
// the simulator reads two commands that came close together as one piece.
QStringList streams(const QStringList& frames)
{
    QStringList out;
    for (const QString& f : frames) {
        if (!out.isEmpty() && out.last().section(u' ', 0, 0) == f.section(u' ', 0, 0) && !f.startsWith(u"wall "))
            out.last() += f.mid(f.indexOf(u' '));
        else
            out << f;
    }
    return out;
}

QString unitText(const QJsonObject& wall, int column, int row)
{
    for (const QJsonValue& u : wall.value(u"units").toArray()) {
        const QJsonObject o = u.toObject();
        if (o.value(u"c").toInt() == column && o.value(u"r").toInt() == row)
            return o.value(u"text").toString();
    }
    return QStringLiteral("(no unit)");
}

}  // namespace

class TestPanelInProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageExecuteSendsWhatTheWindowSends_data();
    void pageExecuteSendsWhatTheWindowSends();
    void windowActionsReachThePage();
    void statusBarCountsTheSessions();
    void startRefusals_data();
    void startRefusals();
    void realProgramSaysWhereThePanelIs();
};

void TestPanelInProgram::pageExecuteSendsWhatTheWindowSends_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("channelText");  // what the window's box shows for it
    QTest::addColumn<bool>("matrixFrames");
    QTest::newRow("RGB 1, a named channel") << "RGB" << 1 << "Desk PC" << false;
    QTest::newRow("VIDEO 3, through the video matrix") << "VIDEO" << 3 << "3" << true;
}

void TestPanelInProgram::pageExecuteSendsWhatTheWindowSends()
{
    QFETCH(QString, signal);
    QFETCH(int, channel);
    QFETCH(QString, channelText);
    QFETCH(bool, matrixFrames);
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    r.openLink();
    QTRY_VERIFY(r.program->link().isOpen());
    auto page = r.page();
    QVERIFY(page);

    const qsizetype before = r.sim.frames().size();
    page->send({{"type", "execute"}, {"selection", "1,1:2,2"}, {"signal", signal}, {"channel", channel}, {"ref", 1}});
    const auto queued = page->next("queued");
    QVERIFY2(queued, "the page's execute was not queued");
    const auto ended = page->next("ended", 5000);
    QVERIFY(ended);
    QCOMPARE(ended->value(u"outcome").toString(), QStringLiteral("done"));
    const QStringList fromPage = r.newFrames(before);
    QVERIFY(!fromPage.isEmpty());
    QCOMPARE(fromPage.filter(QStringLiteral("video ")).isEmpty(), !matrixFrames);
    // The window shows the page's choice as its own.
    ui::MainWindow& main = r.main();
    QCOMPARE(main.grid()->selection(), (Selection{1, 1, 2, 2}));
    QCOMPARE(r.find<QComboBox>("ComboBox4")->currentText(), signal);
    QCOMPARE(r.find<QComboBox>("ComboBox5")->currentText(), channelText);

    // The window's own button with the same inputs, after another choice.
    main.grid()->select(Selection{3, 3, 3, 3});
    r.pick("ComboBox4", QStringLiteral("DVI"));
    main.grid()->select(Selection{1, 1, 2, 2});
    r.pick("ComboBox4", signal);
    r.pick("ComboBox5", channelText);
    const qsizetype middle = r.sim.frames().size();
    r.click("BitBtn3");
    QVERIFY(r.waitIdle());
    QCOMPARE(streams(r.newFrames(middle)), streams(fromPage));
    QVERIFY(r.notifier.boxes.isEmpty());
}

void TestPanelInProgram::windowActionsReachThePage()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    r.openLink();
    QTRY_VERIFY(r.program->link().isOpen());
    auto page = r.page();
    QVERIFY(page);
    // The page can offer each type's names, not only the box's current type.
    const QJsonObject source = page->state->value(u"source").toObject();
    const QStringList types = source.value(u"signalTypes").toVariant().toStringList();
    const int rgb = types.indexOf(QStringLiteral("RGB"));
    QVERIFY(rgb >= 0);
    QCOMPARE(source.value(u"channelsByType").toArray().at(rgb).toArray().at(0).toString(), QStringLiteral("Desk PC"));
    QCOMPARE(page->state->value(u"link").toString(), QStringLiteral("open"));
    // The page's question before the wall goes off names it as the window's does.
    QCOMPARE(page->state->value(u"wall").toObject().value(u"name").toString(), QStringLiteral("Hall A"));

    // "执行" in the window: the page's grid follows within a second.
    ui::MainWindow& main = r.main();
    main.grid()->select(Selection{3, 2, 3, 2});
    r.pick("ComboBox4", QStringLiteral("HDMI"));
    r.pick("ComboBox5", QStringLiteral("7"));
    QElapsedTimer clock;
    clock.start();
    r.click("BitBtn3");
    // The page holds the wall from its state and takes in each update, whole or the units that changed.
    QJsonObject held = page->state->value(u"wall").toObject();
    const auto nextWall = [&](int timeoutMs) {
        const auto update = page->nextOf({QStringLiteral("wall"), QStringLiteral("units")}, timeoutMs);
        if (update)
            applyWallMessage(held, *update);
        return update.has_value();
    };
    while (unitText(held, 3, 2).isEmpty())
        QVERIFY(nextWall(1000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // What the window's grid draws in the cell. HDMI goes to the RGB/DVI
    // matrix, whose port is not linked here: the channel is not claimed.
    QCOMPARE(unitText(held, 3, 2), main.grid()->unitFace(3, 2).text);
    QCOMPARE(unitText(held, 3, 2), QStringLiteral("HDMI"));
    // Its matrix command is still to come when the unit frame has gone; then it is said not switched.
    const auto matrixOf = [](const QJsonObject& w) {
        for (const QJsonValue& u : w.value(u"units").toArray()) {
            if (u[u"c"].toInt() == 3 && u[u"r"].toInt() == 2)
                return u[u"matrix"].toString();
        }
        return QString();
    };
    while (matrixOf(held) == u"unknown")
        QVERIFY(nextWall(2000));
    QCOMPARE(matrixOf(held), QStringLiteral("not-switched"));
    const auto entry = page->next("journal", 3000);
    QVERIFY(entry);
    const QJsonObject last = entry->value(u"append").toArray().last().toObject();
    QCOMPARE(last.value(u"origin").toString(), QStringLiteral("window"));
    QVERIFY2(last.value(u"action").toString().startsWith(QStringLiteral("execute 3,2:3,2 HDMI 7")),
             qPrintable(last.value(u"action").toString()));

    // The language menu and the link's close button.
    main.findChild<QAction*>(QStringLiteral("English1"))->trigger();
    const auto language = page->next("language");
    QVERIFY(language);
    QCOMPARE(language->value(u"language").toInt(), 1);
    r.click("BitBtn2");
    std::optional<QJsonObject> link;
    while (!link || link->value(u"state").toString() != u"closed")
        QVERIFY((link = page->next("link")));
}

void TestPanelInProgram::statusBarCountsTheSessions()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    auto* label = r.main().findChild<QLabel*>(QStringLiteral("WebPanelStatus"));
    QVERIFY(label);
    QVERIFY(label->isHidden());
    auto a = r.page();
    QVERIFY(a);
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("网页面板：1 个会话"));
    auto b = r.page();
    QVERIFY(b);
    QTRY_COMPARE(label->text(), QStringLiteral("网页面板：2 个会话"));
    r.main().findChild<QAction*>(QStringLiteral("English1"))->trigger();
    QCOMPARE(label->text(), QStringLiteral("Web panel: 2 sessions"));

    // The program goes first, its pages are closed, and nothing is left waiting on it.
    r.program.reset();
    QVERIFY(a->waitClosed());
    QVERIFY(b->waitClosed());
}

void TestPanelInProgram::startRefusals_data()
{
    QTest::addColumn<QString>("listen");
    QTest::addColumn<QString>("more");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("box");
    QTest::newRow("every address, no token")
        << "0.0.0.0:0" << "" << 1 << "The web panel did not start: 0.0.0.0:0 can be reached from other machines";
    QTest::newRow("in Chinese") << "[::]:0" << "" << 0 << "网页面板未启动：[::]:0";
    QTest::newRow("a short token") << "0.0.0.0:0" << "token=short\r\n" << 1 << "at least 16 characters";
    QTest::newRow("no address") << "wall-pc:8080" << "" << 1 << "wall-pc:8080";
    QTest::newRow("in use") << "127.0.0.1:%1" << "" << 1 << "cannot listen on 127.0.0.1:";
    QTest::newRow("a certificate that is not there")
        << "127.0.0.1:0" << "certificate=/nonexistent/cert.pem\r\nkey=/nonexistent/key.pem\r\n" << 1
        << "/nonexistent/cert.pem";
}

void TestPanelInProgram::startRefusals()
{
    QFETCH(QString, listen);
    QFETCH(QString, more);
    QFETCH(int, language);
    QFETCH(QString, box);
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    listen.replace(QStringLiteral("%1"), QString::number(taken.serverPort()));
    box.replace(QStringLiteral("%1"), QString::number(taken.serverPort()));
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n[web]\r\n%2").arg(language).arg(more));
    RunningProgram r(cfg, {.webListen = listen});
    QVERIFY(!r.program->webPanel());
    QTRY_COMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("error"));
    QVERIFY2(r.notifier.boxes[0].text.contains(box), qPrintable(r.notifier.boxes[0].text));
    QVERIFY(r.main().isVisible());  // the window runs without the panel
    QVERIFY(!r.main().findChild<QLabel*>(QStringLiteral("WebPanelStatus")));
}

void TestPanelInProgram::realProgramSaysWhereThePanelIs()
{
    ScratchConfig cfg(QByteArray("[config]\r\n"));
    auto start = [&](QProcess& gui, const QString& listen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        gui.setProcessEnvironment(env);
        gui.start(QStringLiteral(QV_BIN_DIR "/quorvane"), {QStringLiteral("--config"), cfg.path(), QStringLiteral("--web"), listen});
        return gui.waitForStarted(10000);
    };
    auto stop = [](QProcess& gui) {
        gui.kill();
        gui.waitForFinished(5000);
    };
    QProcess gui;
    QVERIFY(start(gui, QStringLiteral("127.0.0.1:0")));
    QString out;
    QVERIFY(QTest::qWaitFor(
        [&] {
            out += QString::fromUtf8(gui.readAllStandardOutput());
            return out.contains(u'\n') || gui.state() != QProcess::Running;
        },
        15000));
    const QRegularExpressionMatch where =
        QRegularExpression(QStringLiteral("^quorvane: web panel at http://127\\.0\\.0\\.1:(\\d+)/\n")).match(out);
    QVERIFY2(where.hasMatch(), qPrintable(out));
    HttpClient http;
    http.port = quint16(where.captured(1).toUInt());
    const HttpResponse page = http.request("GET", "/");
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("data-testid=\"execute\""));
    stop(gui);

    QProcess refused;
    QVERIFY(start(refused, QStringLiteral("0.0.0.0:0")));
    QString err;
    QVERIFY(QTest::qWaitFor(
        [&] {
            err += QString::fromUtf8(refused.readAllStandardError());
            return err.contains(QStringLiteral("web panel"));
        },
        15000));
    QVERIFY2(err.contains(QStringLiteral("quorvane: web panel not started: 0.0.0.0:0 can be reached from other machines")),
             qPrintable(err));
    QTest::qWait(300);
    QCOMPARE(refused.state(), QProcess::Running);  // the window runs on
    QVERIFY(!QString::fromUtf8(refused.readAllStandardOutput()).contains(QStringLiteral("web panel at")));
    stop(refused);
}

QTEST_MAIN(TestPanelInProgram)
#include "tst_panel_in_program.moc"
