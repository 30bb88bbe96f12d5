// "网页面板" offscreen: the QR code is a QR code (finder patterns, quiet
// zone); the code the window shows pairs a tablet once and goes void after
// two minutes; the sessions are listed, a device renamed in its row and a
// session revoked after the operator's yes.

#include "fakefrontendactions.h"
#include "pairing.h"
#include "uifakes.h"
#include "web/qrimage.h"
#include "web/webpanelwindow.h"
#include "webclient.h"
#include "webpanel.h"

#include "session/appstate.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace qv;
using namespace qv::test;
using namespace qv::web;
using namespace std::chrono_literals;

namespace {

const QByteArray kToken = "correct-horse-battery-staple";

struct Window {
    FakeFrontEndActions actions;
    frontends::ClientActions clients{actions};
    std::unique_ptr<WebPanel> panel;
    AppState state;
    RecordingNotifier notifier;
    std::unique_ptr<ui::WebPanelWindow> window;
    HttpClient http;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();

    explicit Window(int language = 0)
    {
        state.language = language;
        WebSettings s;
        s.address.host = QHostAddress(QHostAddress::LocalHost);
        s.token = kToken;
        panel = std::make_unique<WebPanel>(clients, s);
        panel->setPairingClock([this] { return now; });
        QString error;
        if (!panel->listen(&error))
            qFatal("cannot listen: %s", qPrintable(error));
        http.port = panel->port();
        window = std::make_unique<ui::WebPanelWindow>(*panel, state, notifier);
        window->show();
    }
    template <typename T>
    T* find(const char* name) const
    {
        auto* w = window->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QString shownCode() const { return find<QLabel>("PairingCode")->text().remove(u' '); }
    HttpResponse pair(const QString& code) const
    {
        return http.request("POST", "/api/pair", {"Content-Type: application/json"},
                            QJsonDocument(QJsonObject{{"code", code}}).toJson(QJsonDocument::Compact));
    }
    QTableWidget* sessions() const { return find<QTableWidget>("WebSessions"); }
};

// Dark where the QR code has a module at (x, y), counted in modules from the image's corner.
bool dark(const QImage& image, int scale, int x, int y)
{
    return qGray(image.pixel(x * scale + scale / 2, y * scale + scale / 2)) < 128;
}

}  // namespace

class TestWebPanelWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void qrCodeHasItsFinderPatternsAndQuietZone();
    void shownCodePairsOnceAndExpires();
    void sessionsAreListedRenamedAndRevoked();
    void englishCaptions();
};

void TestWebPanelWindow::qrCodeHasItsFinderPatternsAndQuietZone()
{
    const int scale = 3;
    const QImage image = ui::qrImage("http://192.168.1.20:8080/#pair=ABCD2345", scale);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), image.height());
    QCOMPARE(image.width() % scale, 0);
    const int modules = image.width() / scale;
    const int side = modules - 8;  // the code without its 4-module quiet zone each way
    QCOMPARE((side - 17) % 4, 0);   // versions are 21, 25, 29 ... modules wide
    for (int k = 0; k < modules; ++k) {
        for (int q = 0; q < 4; ++q) {
            QVERIFY(!dark(image, scale, k, q));
            QVERIFY(!dark(image, scale, q, k));
            QVERIFY(!dark(image, scale, k, modules - 1 - q));
            QVERIFY(!dark(image, scale, modules - 1 - q, k));
        }
    }
    // The three finder patterns: a dark ring, a light ring, a dark 3 x 3 core.
    for (const auto& [cx, cy] : {std::pair{4, 4}, std::pair{4 + side - 7, 4}, std::pair{4, 4 + side - 7}}) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
                const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                QVERIFY2(dark(image, scale, cx + x, cy + y) == (ring || core),
                         qPrintable(QStringLiteral("finder at %1,%2: module %3,%4").arg(cx).arg(cy).arg(x).arg(y)));
            }
        }
    }
    // No corner without a finder: the fourth is not one.
    QVERIFY(!(dark(image, scale, 4 + side - 1, 4 + side - 1) && dark(image, scale, 4 + side - 7, 4 + side - 7)
              && !dark(image, scale, 4 + side - 6, 4 + side - 6)));
    QVERIFY(ui::qrImage(QByteArray(8000, 'x'), scale).isNull());  // beyond any QR code
}

void TestWebPanelWindow::shownCodePairsOnceAndExpires()
{
    Window w;
    const QString code = w.shownCode();
    QCOMPARE(code.size(), PairingCodes::kLength);
    QVERIFY(!w.find<QLabel>("PairingQr")->pixmap().isNull());
    QCOMPARE(w.find<QLabel>("PairingUrl")->text(), w.panel->url().toString());
    QCOMPARE(w.find<QLabel>("PairingLeft")->text(), QStringLiteral("有效期还剩 2:00"));

    QCOMPARE(w.pair(code).status, 200);
    QCOMPARE(w.pair(code).status, 401);
    // A new code, and two minutes later the window says it is void.
    w.find<QPushButton>("NewPairingCode")->click();
    const QString second = w.shownCode();
    QVERIFY(second != code);
    w.now += 120s;
    QTest::qWait(1100);
    QCOMPARE(w.find<QLabel>("PairingLeft")->text(), QStringLiteral("配对码已失效：请点“新配对码”"));
    QVERIFY(w.find<QLabel>("PairingQr")->pixmap().isNull());
    QCOMPARE(w.pair(second).status, 401);
}

void TestWebPanelWindow::sessionsAreListedRenamedAndRevoked()
{
    Window w;
    const QByteArray paired = w.pair(w.shownCode()).sessionCookie();
    const QByteArray token =
        w.http.request("POST", "/api/login", {"Content-Type: application/json"}, "{\"token\":\"" + kToken + "\"}")
            .sessionCookie();
    QTableWidget* table = w.sessions();
    QTRY_COMPARE(table->rowCount(), 2);
    int tabletRow = -1;
    for (int row = 0; row < 2; ++row) {
        if (table->item(row, 0)->text() == u"Tablet 1")
            tabletRow = row;
    }
    QVERIFY(tabletRow >= 0);
    QCOMPARE(table->item(tabletRow, 1)->text(), QStringLiteral("配对"));
    QCOMPARE(table->item(tabletRow, 2)->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!table->item(tabletRow, 3)->text().isEmpty());
    QCOMPARE(table->item(1 - tabletRow, 1)->text(), QStringLiteral("令牌"));
    // What the login said of itself reaches the list, although the list was asked as the session opened.
    QTRY_COMPARE(table->item(1 - tabletRow, 2)->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(table->item(1 - tabletRow, 0)->text(), QStringLiteral("browser"));
    QVERIFY(!(table->item(1 - tabletRow, 0)->flags() & Qt::ItemIsEditable));
    // A picture of the window as an operator finds it, with a fresh code to scan.
    const QString pictures = qEnvironmentVariable("QV_WEB_PICTURES");
    if (!pictures.isEmpty() && QTest::qWaitForWindowExposed(w.window.get())) {
        w.find<QPushButton>("NewPairingCode")->click();
        QVERIFY(w.window->grab().save(QDir(pictures).filePath(QStringLiteral("webpanel-window.png"))));
    }

    // Renamed in its row.
    table->item(tabletRow, 0)->setText(QStringLiteral("值班台"));
    const auto named = [&] {
        for (const SessionEntry& e : w.panel->sessionList()) {
            if (e.paired)
                return e.name;
        }
        return QString();
    };
    QCOMPARE(named(), QStringLiteral("值班台"));

    // Revoked after a yes; a no leaves it.
    auto* revoke = w.find<QPushButton>("RevokeSession");
    QVERIFY(!revoke->isEnabled());
    const auto select = [&](const QString& name) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == name)
                table->selectRow(row);
        }
    };
    select(QStringLiteral("值班台"));
    QVERIFY(revoke->isEnabled());
    w.notifier.answer = false;
    revoke->click();
    QCOMPARE(w.notifier.boxes.size(), 1);
    QVERIFY(w.notifier.boxes.back().text.contains(QStringLiteral("值班台")));
    QCOMPARE(w.http.request("GET", "/api/session", {"Cookie: qv_session=" + paired}).status, 200);
    w.notifier.answer = true;
    revoke->click();
    QCOMPARE(w.http.request("GET", "/api/session", {"Cookie: qv_session=" + paired}).status, 401);
    QCOMPARE(w.http.request("GET", "/api/session", {"Cookie: qv_session=" + token}).status, 200);
    QCOMPARE(table->rowCount(), 1);
}

void TestWebPanelWindow::englishCaptions()
{
    Window w(1);
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Web panel"));
    QCOMPARE(w.find<QLabel>("PairingLeft")->text(), QStringLiteral("Valid for 2:00"));
    QCOMPARE(w.find<QPushButton>("RevokeSession")->text(), QStringLiteral("Revoke"));
    w.state.language = 0;
    w.window->retranslate();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("网页面板"));
    QCOMPARE(w.find<QPushButton>("RevokeSession")->text(), QStringLiteral("撤销"));
}

QTEST_MAIN(TestWebPanelWindow)
#include "tst_webpanelwindow.moc"
