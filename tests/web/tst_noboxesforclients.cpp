// What another front end or a timed function asked for never opens a box in
// the window: with a setting that stops every scene recall at a conversion
// error, any number of remote, web and timed recalls, and any number of link
// losses, leave no window open; the errors are counted in the window's notice,
// and each client hears of its own in its reply.

#include "runningprogram.h"
#include "lineclient.h"
#include "webclient.h"
#include "webpanel.h"

#include "common/noticebar.h"
#include "control/controlbridge.h"
#include "link/linkcontroller.h"
#include "timed/browserunners.h"
#include "timed/timedfunctions.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

const QByteArray kToken = "wall-room-token-0123456789";
// The recall switches the video matrix and waits mux_delay2 between its presets.
const QString kSettings = QStringLiteral("[config]\r\nNET连接=0\r\nrow=2\r\ncol=2\r\n[setting]\r\n矩阵联动=1\r\nvideomux=7\r\n"
                                         "video_id=01\r\nauto open port A=1\r\nmux_delay2=abc\r\nauto reconnect=0\r\n"
                                         "[control]\r\ntoken=%1\r\n[web]\r\ntoken=%1\r\n")
                              .arg(QString::fromLatin1(kToken));
const QString kConversionError = QStringLiteral("'abc'");

enum class Asker { Remote, Web, Timed, LinkLoss };

struct Running : RunningProgram {
    explicit Running(const ScratchConfig& cfg)
        : RunningProgram(cfg, {.fakeLink = true,
                               .controlListen = QStringLiteral("127.0.0.1:0"),
                               .webListen = QStringLiteral("127.0.0.1:0")})
    {
        setLinkOpen();
    }
    ui::NoticeBar& notice() const { return main().notice(); }
    // Boxes asked of the notifier, and windows up besides the main window.
    int windowsOpen() const
    {
        int open = int(notifier.boxes.size());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != &main() && w->isVisible() && (w->isModal() || qobject_cast<QDialog*>(w)))
                ++open;
        }
        return open;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Asker)

class TestNoBoxesForClients : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failuresOfOthersOpenNoWindow_data();
    void failuresOfOthersOpenNoWindow();
    void theWindowsOwnButtonGetsItsBox();
};

void TestNoBoxesForClients::failuresOfOthersOpenNoWindow_data()
{
    QTest::addColumn<Asker>("asker");
    QTest::addColumn<int>("times");
    QTest::newRow("remote, once") << Asker::Remote << 1;
    QTest::newRow("remote, 40 times") << Asker::Remote << 40;
    QTest::newRow("web, 40 times") << Asker::Web << 40;
    QTest::newRow("timed, 12 steps") << Asker::Timed << 12;
    QTest::newRow("the link lost 5 times") << Asker::LinkLoss << 5;
}

void TestNoBoxesForClients::failuresOfOthersOpenNoWindow()
{
    QFETCH(Asker, asker);
    QFETCH(int, times);
    const ScratchConfig cfg(kSettings);
    Running r(cfg);
    QVERIFY(r.program->remoteControl() && r.program->webPanel());
    switch (asker) {
    case Asker::Remote: {
        LineClient c;
        QVERIFY(c.connectTo(r.program->remoteControl()->port()));
        c.sendLine("auth " + kToken);
        QCOMPARE(c.line(), QByteArray("ok authorised"));
        // One after another, within the client's cap of waiting actions.
        for (int k = 0; k < times; ++k) {
            c.sendLine("scene recall 1");
            const QByteArray ok = c.line();
            QVERIFY2(ok.startsWith("ok "), ok.constData());
            // The client hears of the failure in its own reply.
            QCOMPARE(c.line(), "stopped " + ok.mid(3));
        }
        break;
    }
    case Asker::Web: {
        HttpClient http;
        http.port = r.program->webPanel()->port();
        const HttpResponse login = http.request("POST", "/api/login", {"Content-Type: application/json"},
                                                QJsonDocument(QJsonObject{{"token", QString::fromLatin1(kToken)}}).toJson());
        QCOMPARE(login.status, 200);
        SocketClient page(QStringLiteral("http://127.0.0.1:%1").arg(http.port));
        QVERIFY(page.open(http.port, login.sessionCookie()));
        for (int k = 0; k < times; ++k) {
            page.send(QJsonObject{{"type", "scene"}, {"op", "recall"}, {"n", 1}});
            const auto ended = page.next(QStringLiteral("ended"), 5000);
            QVERIFY(ended);
            QCOMPARE(ended->value(u"outcome").toString(), QStringLiteral("error"));
            QVERIFY(ended->value(u"message").toString().contains(kConversionError));
        }
        break;
    }
    case Asker::Timed: {
        timed::SceneBrowseRunner& browse = r.program->engine().timed().sceneBrowse();
        browse.settings().setText(timed::SceneBrowseRunner::StartScene, QStringLiteral("1"));
        browse.settings().setText(timed::SceneBrowseRunner::EndScene, QStringLiteral("3"));
        browse.settings().setText(timed::SceneBrowseRunner::Interval, QStringLiteral("1"));
        // The operator starts the browse (a good start scene: no box for the press);
        // its step fails and ends it, and the operator starts it again.
        for (int k = 0; k < times; ++k) {
            browse.toggle();
            QVERIFY(browse.browsing());
            for (int tick = 0; tick < 5 && browse.browsing(); ++tick) {
                r.program->engine().timed().secondTick();
                QVERIFY(r.waitIdle());
            }
            QVERIFY(!browse.browsing());
        }
        break;
    }
    case Asker::LinkLoss:
        for (int k = 0; k < times; ++k) {
            r.factory().last(QStringLiteral("ttyQVFAKE"))->loseLine();
            QTRY_VERIFY(!r.program->link().isOpen());
            QTRY_VERIFY(r.notice().showing());
            QVERIFY(r.notice().text().contains(QStringLiteral("ttyQVFAKE")));
            if (k + 1 < times)
                r.setLinkOpen();
        }
        break;
    }
    QTest::qWait(50);  // every report due after its handler has come
    QCOMPARE(r.windowsOpen(), 0);
    QVERIFY(r.notice().showing());
    if (asker != Asker::LinkLoss) {
        QVERIFY2(r.notice().text().contains(kConversionError), qPrintable(r.notice().text()));
        QCOMPARE(r.notice().repeats(), times);
        QCOMPARE(r.notice().shownText().endsWith(QStringLiteral(" ×%1").arg(times)), times > 1);
    }
}

void TestNoBoxesForClients::theWindowsOwnButtonGetsItsBox()
{
    const ScratchConfig cfg(kSettings);
    Running r(cfg);
    // Ctrl+1 recalls scene 1 as the window's own action.
    r.program->actions().runScene(actions::SceneOp::Recall, 1, actions::Origin::Window);
    QTRY_COMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].kind, QStringLiteral("error"));
    QVERIFY(r.notifier.boxes[0].text.contains(kConversionError));
    QVERIFY(!r.notice().showing());
}

QTEST_MAIN(TestNoBoxesForClients)
#include "tst_noboxesforclients.moc"
