// The web panel in the real program (offscreen): its window, its action
// layer, its remote control and its web panel, the wall link over TCP
// loopback to a receiver on its own thread that stamps every frame as it
// arrives. A page (a WebSocket with a session) and a remote-control client
// run on another thread of this process, as a browser and a room controller
// would on other machines: they never wait for the window's event loop.
//  1. a page's press (its WebSocket message) to the first byte at the link,
//     beside the same execute sent as a remote-control line: median and p99
//     over 200 presses each, and the ratio of the medians (target 1.5 or less);
//  2. the window's "执行": its first byte at the link to the page holding the
//     grid's update (target median 50 ms or less);
//  3. the longest event-loop stall during a whole-wall execute with matrix
//     linkage (225 matrix commands 20 ms apart), without a page and with one
//     taking every update (target 10 ms or less, as for qv_bench_execute):
//     the median of three plays each, every play shown with the program
//     thread's CPU time within its longest stall.
// Prints each figure with its target and "ok" or "MISSED"; exits 1 only when
// the run itself fails.

#include "pacing_receiver.h"
#include "runningprogram.h"
#include "stallprobe.h"
#include "webclient.h"

#include "control/controlbridge.h"
#include "plan/sequencer.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "wall/wallgridwidget.h"
#include "webpanel.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>
#include <QTimer>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

using namespace qv;

namespace {

using bench::nowNs;

constexpr int kRuns = 200;
constexpr int kFrameBytes = 6;

// The wall's end of the link: stamps each six-byte frame when its last byte
// arrives, on a thread of its own, whatever the program's event loop does.
class LinkReceiver {
public:
    LinkReceiver()
        : listenFd_(bench::listenOnLoopback(&port_))
    {
        thread_ = std::thread([this] { run(); });
    }
    ~LinkReceiver()
    {
        stop_ = true;
        ::shutdown(listenFd_, SHUT_RDWR);
        thread_.join();
        ::close(listenFd_);
    }
    int port() const { return port_; }
    int frames() const { return count_; }
    long long stamp(int k)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return stamps_.at(size_t(k));
    }

private:
    void run()
    {
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        long long received = 0;
        char buf[4096];
        while (fd >= 0 && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            const long long t = nowNs();
            received += n;
            const std::lock_guard<std::mutex> hold(lock_);
            while (static_cast<long long>(stamps_.size()) < received / kFrameBytes)
                stamps_.push_back(t);
            count_ = int(stamps_.size());
        }
        if (fd >= 0)
            ::close(fd);
    }

    int port_ = 0;  // before the socket, which sets it
    int listenFd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> count_{0};
    std::mutex lock_;
    std::vector<long long> stamps_;
};

// The page and the room controller, on a thread of their own.
class Clients : public QObject {
public:
    std::atomic<long long> sentAt{0};
    std::atomic<long long> wallAt{0};  // when the page first got news of the grid (whole or its units) since it was cleared
    std::atomic<int> updates{0};
    std::atomic<bool> pageOpen{false};
    std::atomic<bool> lineOpen{false};

    // On the clients' thread.
    void start(const QUrl& page, const QString& origin, const QByteArray& cookie, quint16 controlPort)
    {
        page_ = new QWebSocket(origin, QWebSocketProtocol::VersionLatest, this);
        connect(page_, &QWebSocket::connected, this, [this] { pageOpen = true; });
        connect(page_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            // A unit's later news (its matrix switched) follows; the first tells of the change.
            long long unset = 0;
            if (text.contains(u"\"type\":\"wall\"") || text.contains(u"\"type\":\"units\""))
                wallAt.compare_exchange_strong(unset, nowNs());
            ++updates;
        });
        QNetworkRequest request(page);
        request.setRawHeader("Cookie", "qv_session=" + cookie);
        page_->open(request);
        line_ = new QTcpSocket(this);
        connect(line_, &QTcpSocket::connected, this, [this] { lineOpen = true; });
        connect(line_, &QTcpSocket::readyRead, this, [this] { line_->readAll(); });
        line_->connectToHost(QHostAddress::LocalHost, controlPort);
    }
    void press(const QString& message)
    {
        sentAt = nowNs();
        page_->sendTextMessage(message);
        page_->flush();
    }
    void sendLine(const QByteArray& line)
    {
        sentAt = nowNs();
        line_->write(line);
        line_->flush();
    }

private:
    QWebSocket* page_ = nullptr;
    QTcpSocket* line_ = nullptr;
};

struct Figures {
    double median = 0;
    double p99 = 0;
};

// A run that saw no frame or no update.
constexpr double kLost = std::numeric_limits<double>::quiet_NaN();

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

// Turns the event loop until `done` holds, checking every millisecond; false after `ms`.
bool turnUntil(const std::function<bool()>& done, int ms = 10000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start(1);
    loop.exec();
    return done();
}

void turnFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const char* verdict(bool ok)
{
    return ok ? "ok" : "MISSED";
}

int fail(const char* why)
{
    std::fprintf(stderr, "qv_bench_web: %s\n", why);
    return 1;
}

void choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    LinkReceiver wall;
    const QByteArray token = "bench-token-0123456789";
    // The largest wall: every update the page takes is the biggest it can be.
    test::ScratchConfig cfg(QStringLiteral("[config]\r\nrow=15\r\ncol=15\r\nNET连接=1\r\nIP=127.0.0.1\r\nCom=%1\r\n"
                                           "[setting]\r\nmodel=EBONY\r\n矩阵联动=1\r\nauto open port A=1\r\nvideomux=7\r\n"
                                           "mux_delay2=20\r\n[web]\r\ntoken=%2\r\n")
                                .arg(wall.port())
                                .arg(QString::fromLatin1(token)));
    test::RunningProgram r(cfg, {.controlListen = QStringLiteral("127.0.0.1:0"), .webListen = QStringLiteral("127.0.0.1:0")});
    ui::Program& program = *r.program;
    if (!program.webPanel() || !program.remoteControl())
        return fail("the program did not start its web panel or its remote control");
    ui::MainWindow& window = r.main();
    window.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    if (!turnUntil([&] { return program.link().isOpen(); }))
        return fail("the link did not open");
    auto idle = [&] { return !program.sequencer().isBusy(); };
    auto* signal = window.findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    auto* channel = window.findChild<QComboBox*>(QStringLiteral("ComboBox5"));
    auto* execute = window.findChild<QPushButton*>(QStringLiteral("BitBtn3"));

    // 3, first without a page: the whole wall, VIDEO through the video matrix.
    // The click's own time apart, as qv_bench_execute has no window to save and redraw.
    // Three plays each, to channels not shown before (the first play of all
    // meets texts the grid has never fitted); the figure is their median, as
    // one play in a few on this machine loses its thread for 10 to 40 ms.
    struct Stall {
        double clickMs = -1;
        double playMs = -1;
        double playCpuMs = -1;  // the thread's CPU time within the longest stall
    };
    constexpr int kPlays = 3;
    int nextChannel = 2;
    auto wholeWallStall = [&]() {
        window.grid()->select(Selection{1, 1, 15, 15});
        choose(signal, QStringLiteral("VIDEO"));
        choose(channel, channel->itemText(nextChannel++));
        turnFor(100);
        bench::StallProbe probe;
        Stall s;
        const long long clicked = nowNs();
        execute->click();
        s.clickMs = double(nowNs() - clicked) / 1e6;
        probe.start();
        if (!turnUntil(idle, 20000))
            return Stall{};
        probe.stop();
        s.playMs = probe.longestStallMs();
        s.playCpuMs = probe.longestStallCpuMs();
        return s;
    };
    auto plays = [&] {
        std::vector<Stall> all;
        for (int k = 0; k < kPlays; ++k)
            all.push_back(wholeWallStall());
        return all;
    };
    const std::vector<Stall> alone = plays();

    test::HttpClient http;
    http.port = program.webPanel()->port();
    const test::HttpResponse login = http.request("POST", "/api/login", {"Content-Type: application/json"},
                                                  "{\"token\":\"" + token + "\"}");
    if (login.status != 200)
        return fail("the page could not log in");
    QThread clientThread;
    Clients clients;
    clients.moveToThread(&clientThread);
    clientThread.start();
    const struct Stop {
        QThread& t;
        ~Stop()
        {
            t.quit();
            t.wait();
        }
    } stopClients{clientThread};
    QMetaObject::invokeMethod(&clients, [&, cookie = login.sessionCookie()] {
        clients.start(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(http.port)),
                      QStringLiteral("http://127.0.0.1:%1").arg(http.port), cookie, program.remoteControl()->port());
    });
    if (!turnUntil([&] { return clients.pageOpen && clients.lineOpen && clients.updates > 0; }))
        return fail("the page or the remote-control client did not connect");
    const int updatesBefore = clients.updates;
    const std::vector<Stall> withPage = plays();
    const int updatesDuringPlay = (clients.updates - updatesBefore) / kPlays;
    for (const auto* run : {&alone, &withPage}) {
        if (std::any_of(run->begin(), run->end(), [](const Stall& s) { return s.playMs < 0; }))
            return fail("a whole-wall execute did not end within 20 s");
    }

    // 1. A press and a line, each to its first byte, alternately.
    auto firstByte = [&](const std::function<void()>& send) -> double {
        const int before = wall.frames();
        QMetaObject::invokeMethod(&clients, send);
        if (!turnUntil([&] { return wall.frames() > before; }) || !turnUntil(idle))
            return kLost;
        turnFor(2);
        return double(wall.stamp(before) - clients.sentAt) / 1e6;
    };
    const QString press = QStringLiteral("{\"type\":\"execute\",\"selection\":\"1,1:2,2\",\"signal\":\"RGB\",\"channel\":1}");
    std::vector<double> web, remote;
    for (int k = 0; k < kRuns; ++k) {
        web.push_back(firstByte([&] { clients.press(press); }));
        remote.push_back(firstByte([&] { clients.sendLine("execute 1,1:2,2 RGB 1\r\n"); }));
    }

    // 2. The window's button: its first byte, then the page holding the grid's change.
    std::vector<double> update;
    for (int k = 0; k < kRuns; ++k) {
        window.grid()->select(Selection{1 + k % 15, 3, 1 + k % 15, 3});
        choose(signal, k % 2 ? QStringLiteral("RGB") : QStringLiteral("DVI"));
        const int before = wall.frames();
        clients.wallAt = 0;
        execute->click();
        if (!turnUntil([&] { return wall.frames() > before && clients.wallAt != 0; }) || !turnUntil(idle)) {
            update.push_back(kLost);
            continue;
        }
        // The grid's change goes out as its frame does: the page may hear of it
        // before the wall has the bytes (a negative time), which is no loss.
        update.push_back(double(clients.wallAt - wall.stamp(before)) / 1e6);
        turnFor(2);
    }

    const std::pair<const char*, const std::vector<double>*> phases[] = {
        {"page presses", &web}, {"remote lines", &remote}, {"window executes", &update}};
    for (const auto& [name, runs] : phases) {
        const auto lost = std::count_if(runs->begin(), runs->end(), [](double ms) { return std::isnan(ms); });
        if (lost > 0) {
            std::fprintf(stderr, "qv_bench_web: %lld of %zu %s: no frame or no update within 10 s (the link is %s)\n",
                         static_cast<long long>(lost), runs->size(), name,
                         program.link().isOpen() ? "open" : "closed");
            return 1;
        }
    }
    if (!r.notifier.boxes.isEmpty())
        return fail(qPrintable(QStringLiteral("the window showed a box: ") + r.notifier.boxes.first().text));
    const Figures w = figures(web);
    const Figures l = figures(remote);
    const Figures u = figures(update);
    const double ratio = l.median > 0 ? w.median / l.median : 0;
    std::printf("The real program (offscreen), a 15 x 15 wall, the link over TCP loopback:\n");
    std::printf("page press -> first byte at the link:   median %.3f ms, p99 %.3f ms over %d presses\n", w.median, w.p99,
                kRuns);
    std::printf("remote line -> first byte at the link:  median %.3f ms, p99 %.3f ms over %d lines\n", l.median, l.p99,
                kRuns);
    std::printf("ratio of the medians:                   %.2f (target <= 1.5) %s\n", ratio, verdict(ratio <= 1.5));
    std::printf("window's first byte -> page's update:   median %.3f ms, p99 %.3f ms over %d executes "
                "(target median <= 50 ms) %s\n",
                u.median, u.p99, kRuns, verdict(u.median <= 50));
    const auto median = [](const std::vector<Stall>& runs, double Stall::*figure) {
        std::vector<double> v;
        for (const Stall& s : runs)
            v.push_back(s.*figure);
        return figures(v).median;
    };
    const auto each = [](const std::vector<Stall>& runs) {
        QStringList parts;
        for (const Stall& s : runs)
            parts << QStringLiteral("%1 (%2 on the CPU)").arg(s.playMs, 0, 'f', 1).arg(s.playCpuMs, 0, 'f', 1);
        return parts.join(QStringLiteral(", ")).toStdString();
    };
    const double aloneMs = median(alone, &Stall::playMs);
    const double pageMs = median(withPage, &Stall::playMs);
    const double aloneClick = median(alone, &Stall::clickMs);
    const double pageClick = median(withPage, &Stall::clickMs);
    std::printf("whole-wall execute (225 matrix commands, 20 ms apart), longest event-loop stall while it plays,\n"
                "median of %d plays:\n", kPlays);
    std::printf("  without a page:                       %.3f ms (target <= 10 ms) %s\n", aloneMs, verdict(aloneMs <= 10));
    std::printf("    plays, ms: %s\n", each(alone).c_str());
    std::printf("  with a page taking %4d updates each: %.3f ms (target <= 10 ms) %s\n", updatesDuringPlay, pageMs,
                verdict(pageMs <= 10));
    std::printf("    plays, ms: %s\n", each(withPage).c_str());
    std::printf("the click of that execute, without a page: %.1f ms (target <= 5 ms) %s\n", aloneClick,
                verdict(aloneClick <= 5));
    std::printf("the click of that execute, with a page:    %.1f ms (target <= 5 ms) %s\n", pageClick,
                verdict(pageClick <= 5));
    return 0;
}
