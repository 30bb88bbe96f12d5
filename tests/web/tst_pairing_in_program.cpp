// Pairing and the link from the page in the running program, against the
// wall simulator: "网页面板" in the settings menu shows a code that pairs a
// tablet, whose file lies beside cfg.ini for the owner only; the paired page
// closes and opens the program's real link, journaled as the web's, and
// its actions reach the wall again once the link is back.

#include "programonsimulator.h"
#include "webclient.h"

#include "pairing.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "web/webpanelwindow.h"
#include "webpanel.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

const QByteArray kToken = "wall-room-panel-token-42";

struct Running : ProgramOnSimulator {
    bool start()
    {
        SimulatedWall wall;
        wall.settings = QStringLiteral("auto open port A=1\r\n[web]\r\ntoken=%1\r\n").arg(QString::fromLatin1(kToken));
        wall.webListen = QStringLiteral("127.0.0.1:0");
        if (!ProgramOnSimulator::start(wall) || !program->webPanel())
            return false;
        http.port = program->webPanel()->port();
        return true;
    }
    HttpClient http;
};

QString lastJournal(Running& r)
{
    const actions::JournalEntry e = r.program->actions().journalTail(1).value(0);
    return e.origin + u'|' + e.action + u'|' + e.outcome;
}

}  // namespace

class TestPairingInProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPairedTabletOpensAndClosesTheLink();
};

void TestPairingInProgram::aPairedTabletOpensAndClosesTheLink()
{
    Running r;
    QVERIFY2(r.start(), qPrintable(r.sim.errors()));
    r.openLink();
    QTRY_VERIFY(r.program->link().isOpen());

    // The settings menu's entry opens the window with a fresh code.
    auto* entry = r.main().findChild<QAction*>(QStringLiteral("WebPanel1"));
    QVERIFY(entry);
    QVERIFY(r.main().findChild<QMenu*>(QStringLiteral("SETTING1"))->actions().contains(entry));
    QCOMPARE(entry->text(), QStringLiteral("网页面板"));
    entry->trigger();
    ui::WebPanelWindow* window = r.program->webPanelWindow();
    QVERIFY(window && window->isVisible());
    const QString code = window->findChild<QLabel*>(QStringLiteral("PairingCode"))->text().remove(u' ');
    const HttpResponse paired = r.http.request("POST", "/api/pair", {"Content-Type: application/json"},
                                               QJsonDocument(QJsonObject{{"code", code}}).toJson());
    QCOMPARE(paired.status, 200);
    const QString file = web::PairedDevices::pathBeside(r.program->engine().configPath());
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    SocketClient page(QStringLiteral("http://127.0.0.1:%1").arg(r.http.port));
    QVERIFY(page.open(r.http.port, paired.sessionCookie()));
    QCOMPARE(page.state->value(u"linkDetail").toObject().value(u"control").toBool(), true);
    page.send({{"type", "link"}, {"op", "close"}, {"ref", 1}});
    QCOMPARE(page.next("linkAnswer")->value(u"error").toString(), QString());
    QTRY_VERIFY(!r.program->link().isOpen());
    QCOMPARE(lastJournal(r), QStringLiteral("web|link close|done"));
    page.send({{"type", "power"}, {"on", true}, {"ref", 2}});
    QCOMPARE(page.next("refused")->value(u"error").toString(), QStringLiteral("link closed"));

    page.send({{"type", "link"}, {"op", "open"}, {"ref", 3}});
    QCOMPARE(page.next("linkAnswer")->value(u"error").toString(), QString());
    QTRY_VERIFY(r.program->link().isOpen());
    QCOMPARE(lastJournal(r), QStringLiteral("web|link open|done"));
    const qsizetype seen = r.sim.frames().size();
    page.send({{"type", "power"}, {"on", true}, {"ref", 4}});
    QVERIFY(page.next("queued"));
    QTRY_VERIFY(r.sim.frames().size() > seen);
    QCOMPARE(r.sim.frames().at(seen).value(u"bytes").toString(), QStringLiteral("D5 11 FF 10 01 AA"));

    // The entry follows the language.
    r.main().findChild<QAction*>(QStringLiteral("English1"))->trigger();
    QCOMPARE(entry->text(), QStringLiteral("Web panel"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Web panel"));
}

QTEST_MAIN(TestPairingInProgram)
#include "tst_pairing_in_program.moc"
