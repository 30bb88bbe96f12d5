// Starting the remote control from cfg.ini or its override, without a
// window: when it is off, the refusals in both languages, and a start.

#include "control/remotecontrolstart.h"
#include "fakefrontendactions.h"
#include "scratchconfig.h"

#include "config/configstore.h"

#include <QTcpServer>
#include <QTest>

using namespace qv;

// Runs startRemoteControl without a window: each case writes a scratch cfg.ini holding a [control]
// section, reads it through ConfigStore, and checks the returned bridge along with the Refusal it
// fills in English and Chinese.
class TestRemoteControlStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusals_data();
    void refusals();
    void startsWhereItIsToldTo();
};

void TestRemoteControlStart::refusals_data()
{
    QTest::addColumn<QString>("section");   // cfg.ini's [control]
    QTest::addColumn<QString>("override");  // "-": none
    QTest::addColumn<QString>("english");   // what the reason starts with; empty: off, no reason
    QTest::addColumn<QString>("chinese");
    QTest::newRow("off") << "" << "-" << "" << "";
    // The override here is an empty string, not "-", so it is passed on and turns off the listen
    // address the section sets.
    QTest::newRow("off by the override") << "listen=127.0.0.1:0\r\n" << "" << "" << "";
    QTest::newRow("not an address") << "listen=wall-controller:7400\r\n" << "-"
                                    << "'wall-controller:7400' is no listen address"
                                    << "“wall-controller:7400”不是监听地址";
    // Only the address at the start of the Chinese reason is checked here; the English one is
    // checked a few words further.
    QTest::newRow("beyond this machine without a token") << "listen=0.0.0.0:0\r\n" << "-"
                                                         << "0.0.0.0:0 can be reached from other" << "0.0.0.0:0";
    QTest::newRow("a short token") << "listen=0.0.0.0:0\r\ntoken=short\r\n" << "-"
                                   << "0.0.0.0:0 can be reached from other machines, so the token must have at least 16"
                                   << "0.0.0.0:0 可从其他计算机访问，token 至少需要 16 个字符";
    QTest::newRow("the override, beyond this machine") << "listen=127.0.0.1:0\r\n" << "0.0.0.0:0"
                                                       << "0.0.0.0:0 can be reached from other" << "0.0.0.0:0";
}

void TestRemoteControlStart::refusals()
{
    QFETCH(QString, section);
    QFETCH(QString, override);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    test::FakeFrontEndActions actions;
    frontends::ClientActions clients(actions);
    const test::ScratchConfig file(QStringLiteral("[control]\r\n") + section);
    const ConfigStore config(file.path());
    // Seeded with text in both languages so that the off rows, checked with isEmpty below, prove
    // the call clears the reason rather than leaving it as it was.
    frontends::Refusal why{QStringLiteral("left over"), QStringLiteral("left over")};
    // The column's "-" becomes std::nullopt, so cfg.ini alone decides; any other text, even an
    // empty one, is handed over as the override.
    const auto bridge = control::startRemoteControl(
        clients, config, override == u"-" ? std::nullopt : std::optional<QString>(override), &why);
    QVERIFY(!bridge);
    if (english.isEmpty()) {
        QVERIFY2(why.isEmpty(), qPrintable(why.english));  // off: no reason to give
        return;
    }
    QVERIFY2(why.english.startsWith(english), qPrintable(why.english));
    QVERIFY2(why.chinese.startsWith(chinese), qPrintable(why.chinese));
}

void TestRemoteControlStart::startsWhereItIsToldTo()
{
    test::FakeFrontEndActions actions;
    frontends::ClientActions clients(actions);
    QTcpServer taken;
    // Port 0 lets the system pick a free loopback port, which this server then holds, so the
    // override below names a port already in use.
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    const QString busy = QStringLiteral("127.0.0.1:%1").arg(taken.serverPort());
    const test::ScratchConfig file(QStringLiteral("[control]\r\nlisten=127.0.0.1:0\r\n"));
    const ConfigStore config(file.path());

    frontends::Refusal why;
    QVERIFY(!control::startRemoteControl(clients, config, busy, &why));
    QVERIFY2(why.english.startsWith(QStringLiteral("cannot listen on %1: ").arg(busy)), qPrintable(why.english));
    QVERIFY(why.chinese.startsWith(QStringLiteral("无法在 %1 上监听：").arg(busy)));

    // why still holds the failure above, and this successful start must clear it.
    const auto bridge = control::startRemoteControl(clients, config, std::nullopt, &why);
    QVERIFY(bridge);
    QVERIFY(why.isEmpty());
    // The section asks for port 0, so a nonzero port shows the bridge bound one that the system
    // chose.
    QVERIFY(bridge->port() != 0);
}

QTEST_GUILESS_MAIN(TestRemoteControlStart)
#include "tst_remotecontrolstart.moc"
