// cfg.ini's [web] and the --web override: off, on, refused with a reason the
// operator can act on, and HTTPS from PEM files; a panel that cannot start
// says why and leaves nothing running.

#include "fakefrontendactions.h"
#include "scratchconfig.h"
#include "webpanel.h"
#include "websettings.h"

#include "config/configstore.h"

#include <QTcpServer>
#include <QTest>

using namespace qv;
using namespace qv::web;

namespace {

const QString kCertificate = QStringLiteral(QV_TEST_DATA "/web/panel-cert.pem");
const QString kKey = QStringLiteral(QV_TEST_DATA "/web/panel-key.pem");

}  // namespace

class TestWebSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settings_data();
    void settings();
    void startRefusesWhatCannotListen();
};

// Rows follow the listen rules: a loopback address needs no token, and "localhost" is read as
// 127.0.0.1. Any other address needs a token of at least 16 characters, and the short-token row
// has 15. An IPv6 address must be in brackets, since "::1:8080" is refused.
void TestWebSettings::settings_data()
{
    QTest::addColumn<QString>("web");  // the [web] section's lines
    QTest::addColumn<QString>("override");  // --web; "-" when not given
    QTest::addColumn<QString>("address");  // empty: no panel
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("refusal");  // a part of the English reason
    const QString none = QStringLiteral("-");
    // A 16-character token, just long enough for the wildcard row that is accepted.
    const QString token16 = QStringLiteral("token=0123456789abcdef\r\n");
    QTest::newRow("off by default") << "" << none << "" << false << "";
    QTest::newRow("loopback without a token") << "listen=127.0.0.1:8080\r\n" << none << "127.0.0.1:8080" << false << "";
    QTest::newRow("IPv6 loopback") << "listen=[::1]:8080\r\n" << none << "[::1]:8080" << false << "";
    QTest::newRow("localhost") << "listen=localhost:8080\r\n" << none << "127.0.0.1:8080" << false << "";
    QTest::newRow("every address with a long token") << "listen=0.0.0.0:8080\r\n" + token16 << none << "0.0.0.0:8080"
                                                     << false << "";
    QTest::newRow("every address without a token") << "listen=0.0.0.0:8080\r\n" << none << "" << false
                                                   << "cfg.ini must set a token ([web] token=...)";
    QTest::newRow("a LAN address with a short token") << "listen=192.168.1.20:8080\r\ntoken=0123456789abcde\r\n" << none
                                                      << "" << false << "at least 16 characters";
    QTest::newRow("not an address") << "listen=wall-pc:8080\r\n" << none << "" << false << "is no listen address";
    QTest::newRow("IPv6 without brackets") << "listen=::1:8080\r\n" << none << "" << false << "is no listen address";
    // The override replaces the [web] listen line for one run. An empty override switches the
    // panel off even when listen is set. An override to "[::]" still needs the token rule.
    QTest::newRow("override for one run") << "listen=0.0.0.0:8080\r\n" << "127.0.0.1:9090" << "127.0.0.1:9090" << false << "";
    QTest::newRow("override switches it off") << "listen=127.0.0.1:8080\r\n" << "" << "" << false << "";
    QTest::newRow("override needs a token too") << "" << "[::]:8080" << "" << false << "must set a token";
    // HTTPS is on only when both certificate and key read as PEM. Rows that point both at the same
    // file show that each file is checked by its content, not by its name.
    QTest::newRow("https") << QStringLiteral("listen=127.0.0.1:8443\r\ncertificate=%1\r\nkey=%2\r\n").arg(kCertificate, kKey)
                           << none << "127.0.0.1:8443" << true << "";
    QTest::newRow("certificate missing") << "listen=127.0.0.1:8443\r\ncertificate=/nonexistent/cert.pem\r\nkey=" + kKey + "\r\n"
                                         << none << "" << false << "cannot read the certificate /nonexistent/cert.pem";
    QTest::newRow("certificate without key") << "listen=127.0.0.1:8443\r\ncertificate=" + kCertificate + "\r\n" << none << ""
                                             << false << "HTTPS needs both [web] certificate and key";
    QTest::newRow("the key where the certificate goes")
        << QStringLiteral("listen=127.0.0.1:8443\r\ncertificate=%1\r\nkey=%1\r\n").arg(kKey) << none << "" << false
        << "holds no PEM certificate";
    QTest::newRow("the certificate where the key goes")
        << QStringLiteral("listen=127.0.0.1:8443\r\ncertificate=%1\r\nkey=%1\r\n").arg(kCertificate) << none << ""
        << false << "holds no unencrypted PEM private key";
}

// Builds a scratch cfg.ini from the row and reads it through ConfigStore. It then checks the
// resulting address, the TLS state and the refusal text together.
void TestWebSettings::settings()
{
    QFETCH(QString, web);
    QFETCH(QString, override);
    QFETCH(QString, address);
    QFETCH(bool, https);
    QFETCH(QString, refusal);
    const test::ScratchConfig file(QStringLiteral("[web]\r\n") + web);
    const ConfigStore config(file.path());
    WebRefusal why;
    // "-" becomes std::nullopt so that a missing --web differs from an empty one, which switches
    // the panel off.
    const auto settings = readWebSettings(config, override == u"-" ? std::nullopt : std::optional<QString>(override), &why);
    // A refused or disabled panel compares as an empty address, so address rows and refusal rows
    // share one comparison.
    QCOMPARE(settings ? settings->address.toString() : QString(), address);
    QCOMPARE(settings && settings->tls.has_value(), https);
    if (refusal.isEmpty()) {
        QVERIFY2(why.isEmpty(), qPrintable(why.english));
    } else {
        // The row's refusal only needs to appear somewhere in the English reason. The Chinese
        // reason is required to be non-empty but is not matched.
        QVERIFY2(why.english.contains(refusal), qPrintable(why.english));
        QVERIFY(!why.chinese.isEmpty());
    }
    // The token is a secret: no reason repeats it.
    QVERIFY(!why.english.contains(u"0123456789abcde") && !why.chinese.contains(u"0123456789abcde"));
}

// Runs startWebPanel against a port that is already taken, an unreadable certificate, a free port,
// and a config with no listen line.
void TestWebSettings::startRefusesWhatCannotListen()
{
    test::FakeFrontEndActions actions;
    frontends::ClientActions clients(actions);
    // Binds an ephemeral loopback port so that the override names an address no second server can
    // bind.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    const QString busy = QStringLiteral("127.0.0.1:%1").arg(taken.serverPort());
    const test::ScratchConfig file(QStringLiteral("[web]\r\nlisten=127.0.0.1:0\r\n"));
    const ConfigStore config(file.path());

    WebRefusal why;
    QVERIFY(!startWebPanel(clients, config, busy, &why));
    QVERIFY2(why.english.startsWith(QStringLiteral("cannot listen on %1: ").arg(busy)), qPrintable(why.english));

    const test::ScratchConfig unreadable(QStringLiteral("[web]\r\nlisten=127.0.0.1:0\r\ncertificate=%1\r\nkey=%2\r\n")
                                             .arg(QStringLiteral("/nonexistent/panel.pem"), kKey));
    const ConfigStore unreadableConfig(unreadable.path());
    // Certificate problems surface from startWebPanel with the same wording that readWebSettings
    // gives.
    QVERIFY(!startWebPanel(clients, unreadableConfig, std::nullopt, &why));
    QVERIFY(why.english.contains(u"cannot read the certificate"));

    // Port 0 lets the system choose a port. port() reports the real one, and the URL uses http
    // because no certificate is set.
    const auto panel = startWebPanel(clients, config, std::nullopt, &why);
    QVERIFY(panel);
    // `why` still held the certificate reason from the last call, so a successful start must clear
    // it.
    QVERIFY(why.isEmpty());
    QVERIFY(panel->port() != 0);
    QCOMPARE(panel->url().toString(), QStringLiteral("http://127.0.0.1:%1/").arg(panel->port()));
    // A default ConfigStore has no [web] listen line, so startWebPanel returns no panel without
    // counting this as a refusal.
    QVERIFY(!startWebPanel(clients, ConfigStore(), std::nullopt, &why));
    QVERIFY(why.isEmpty());  // off: no reason to give
}

QTEST_MAIN(TestWebSettings)
#include "tst_websettings.moc"
