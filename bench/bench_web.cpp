// The web panel's two figures, measured here against the fake actions in one
// process (the panel, a page's WebSocket and a remote-control client share
// the event loop):
//  1. from a page's press (its WebSocket message) to the action layer's call,
//     beside the same action sent as a remote-control line to the control
//     server: median and p99 over 200 presses, and the ratio of the medians;
//  2. from a change of the wall in the action layer to the page's WebSocket
//     holding the update: median and p99 over 200 changes.
// With the real program the ends move outwards: the first byte at the wall
// simulator and the grid drawn in a browser (see the README's web panel section).

#include "fakefrontendactions.h"
#include "webclient.h"
#include "webpanel.h"

#include "control/controlserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace qv;

namespace {

constexpr int kRuns = 200;

// The fake, noting when an execute reaches it.
class TimedActions : public test::FakeFrontEndActions {
public:
    std::function<void()> reached;
    actions::Queued execute(const Selection& s, const QString& signal, int channel, actions::Origin origin) override
    {
        if (reached)
            reached();
        const actions::Queued q = FakeFrontEndActions::execute(s, signal, channel, origin);
        // Played at once, so that the page's share of waiting actions never fills.
        QTimer::singleShot(0, this, [this, id = q.id] { end(id, PlanOutcome::Played); });
        return q;
    }
};

struct Figures {
    double median = 0;
    double p99 = 0;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

// Runs `start` and the event loop until `done` is called; the time between, in
// ms, or -1 when it was not called within 5 s.
double timeOf(const std::function<void()>& start, std::function<void()>& done)
{
    QEventLoop loop;
    QElapsedTimer clock;
    double ms = -1;
    done = [&] {
        if (ms < 0)
            ms = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    };
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    clock.start();
    start();
    if (ms < 0)
        loop.exec();
    done = nullptr;
    return ms;
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const char* verdict(bool ok)
{
    return ok ? "ok" : "MISSED";
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TimedActions actions;
    actions.setWall(15, 15);

    web::WebSettings settings;
    settings.address.host = QHostAddress(QHostAddress::LocalHost);
    settings.token = "bench-token-0123456789";
    web::WebPanel panel(actions, settings);
    QString error;
    if (!panel.listen(&error)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    test::HttpClient http;
    http.port = panel.port();
    const test::HttpResponse login = http.request("POST", "/api/login", {"Content-Type: application/json"},
                                                  "{\"token\":\"bench-token-0123456789\"}");
    test::SocketClient page(QStringLiteral("http://127.0.0.1:%1").arg(panel.port()));
    if (login.status != 200 || !page.open(panel.port(), login.sessionCookie())) {
        std::fprintf(stderr, "the page could not log in\n");
        return 1;
    }

    std::function<void()> done;
    actions.reached = [&] {
        if (done)
            done();
    };
    control::ListenAddress remoteAddress;
    remoteAddress.host = QHostAddress(QHostAddress::LocalHost);
    control::ControlServer remote(
        remoteAddress, {}, [] { return control::WallSize{15, 15}; },
        [&](control::ClientId, const control::Command& c) {
            actions.execute(c.selection, c.signalType, c.channel, actions::Origin::Remote);
            return QList<QByteArray>{"ok"};
        });
    if (!remote.listen(&error)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    QTcpSocket line;
    line.connectToHost(QHostAddress::LocalHost, remote.port());
    if (!line.waitForConnected(3000)) {
        std::fprintf(stderr, "cannot reach the remote control\n");
        return 1;
    }
    QObject::connect(&line, &QTcpSocket::readyRead, &line, [&line] { line.readAll(); });
    QObject::connect(&page.socket, &QWebSocket::textMessageReceived, &page.socket, [&] { page.received.clear(); });

    std::vector<double> web, remoteLine;
    const QString press = QStringLiteral("{\"type\":\"execute\",\"selection\":\"1,1:2,2\",\"signal\":\"RGB\",\"channel\":1}");
    for (int k = 0; k < kRuns; ++k) {
        web.push_back(timeOf([&] { page.socket.sendTextMessage(press); }, done));
        pause(2);
        remoteLine.push_back(timeOf([&] { line.write("execute 1,1:2,2 RGB 1\r\n"); }, done));
        pause(2);
    }

    // A change in the layer, then the page's message.
    std::vector<double> update;
    QObject::disconnect(&page.socket, &QWebSocket::textMessageReceived, &page.socket, nullptr);
    QObject::connect(&page.socket, &QWebSocket::textMessageReceived, &page.socket, [&](const QString& text) {
        if (text.startsWith(u"{\"type\":\"wall\"") || text.contains(u"\"type\":\"wall\"")) {
            if (done)
                done();
        }
    });
    for (int k = 0; k < kRuns; ++k) {
        update.push_back(timeOf([&] { actions.setUnitText(1 + k % 15, 1, QStringLiteral("RGB %1").arg(k)); }, done));
        pause(2);
    }

    for (const auto* runs : {&web, &remoteLine, &update}) {
        if (std::any_of(runs->begin(), runs->end(), [](double ms) { return ms < 0; })) {
            std::fprintf(stderr, "an action or an update did not arrive within 5 s\n");
            return 1;
        }
    }
    const Figures w = figures(web);
    const Figures r = figures(remoteLine);
    const Figures u = figures(update);
    const double ratio = r.median > 0 ? w.median / r.median : 0;
    std::printf("Against the fake actions, in one process (not yet the real program and the simulator):\n");
    std::printf("page press -> action layer:        median %.3f ms, p99 %.3f ms over %d presses\n", w.median, w.p99, kRuns);
    std::printf("remote line -> action layer:       median %.3f ms, p99 %.3f ms over %d lines\n", r.median, r.p99, kRuns);
    std::printf("ratio of the medians:              %.2f (target <= 1.5) %s\n", ratio, verdict(ratio <= 1.5));
    std::printf("layer change -> page's WebSocket:  median %.3f ms, p99 %.3f ms over %d changes (target median <= 50 ms) %s\n",
                u.median, u.p99, kRuns, verdict(u.median <= 50));
    return 0;
}
