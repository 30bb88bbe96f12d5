// Plays 225 frames with 20 ms pauses through the sequencer and reports how
// exactly a receiver on its own thread saw them paced (and, to tell delivery
// jitter from the sender's, the gaps as they were handed over), and how long
// the sender's event loop was ever kept from turning. Three paths, measured in
// the same run: a bare socket (the baseline), the link's TCP transport on
// loopback, and the link's serial transport on a pseudo-terminal.

#include "link/linkcontroller.h"
#include "pacing_receiver.h"
#include "socketrouter.h"
#include "stallprobe.h"
#include "plan/sequencer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int kFrames = 225;
constexpr int kPauseMs = 20;

// Stamps every write as the sequencer hands it over, then passes it on.
class StampingRouter : public qv::PortRouter {
public:
    explicit StampingRouter(qv::PortRouter& next)
        : next_(next)
    {
    }
    void write(qv::PortId port, const QByteArray& bytes) override
    {
        stamps.push_back(bench::nowNs());
        next_.write(port, bytes);
    }
    std::vector<long long> stamps;

private:
    qv::PortRouter& next_;
};

struct Figures {
    bool ok = false;
    bench::GapFigures sent;  // as the sequencer handed the frames over
    bench::GapFigures gaps;  // as the receiver saw them
    double spanMs = 0;
    double stallMs = 0;
};

// Plays the frames through the router and measures them at the receiver.
Figures play(QCoreApplication& app, qv::PortRouter& router, qv::PortId port, bench::FrameStamper& receiver)
{
    StampingRouter stamping(router);
    qv::Sequencer sequencer(&stamping);
    qv::Plan plan;
    for (int k = 0; k < kFrames; ++k) {
        plan.write(port, QByteArray::fromHex("D511FF2000AA"));
        plan.pause(kPauseMs);
    }
    bench::StallProbe probe;
    QObject::connect(&sequencer, &qv::Sequencer::idle, &app, [&] { QTimer::singleShot(50, &app, &QCoreApplication::quit); });
    QTimer::singleShot(0, &app, [&] {
        probe.start();
        sequencer.enqueue(plan);
    });
    app.exec();
    probe.stop();

    Figures f;
    const auto& stamps = receiver.wait();
    if (int(stamps.size()) != kFrames) {
        std::fprintf(stderr, "  receiver saw %zu of %d frames\n", stamps.size(), kFrames);
        return f;
    }
    f.ok = true;
    f.sent = bench::gapFigures(stamping.stamps, kPauseMs);
    f.gaps = bench::gapFigures(stamps, kPauseMs);
    f.spanMs = (stamps.back() - stamps.front()) / 1e6;
    f.stallMs = probe.longestStallMs();
    return f;
}

// Waits on the event loop until the condition holds or the time is up.
bool waitFor(QCoreApplication& app, const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < timeoutMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

// Opens a link with these settings (a network connect may take a moment),
// plays the frames through it and closes it; false when it did not open.
bool playThroughLink(QCoreApplication& app, const qv::LinkSettings& settings, qv::PortId port,
                     bench::FrameStamper& receiver, Figures& figures)
{
    qv::LinkController link;
    link.configure(settings);
    link.open();
    if (!waitFor(app, [&] { return link.isOpen(); }, 6000)) {
        std::fprintf(stderr, "the link did not open: %s\n", qPrintable(link.lastFailure()));
        return false;
    }
    figures = play(app, link, port, receiver);
    link.close();
    return true;
}

void print(const char* name, const Figures& f, const Figures& baseline)
{
    const double nominalMs = double(kFrames - 1) * kPauseMs;
    auto mark = [](bool ok) { return ok ? "ok" : "MISSED"; };
    std::printf("%s\n", name);
    if (!f.ok) {
        std::printf("  no figures: the frames did not all arrive\n");
        return;
    }
    std::printf("  receiver gap - nominal: min %+.3f ms  median %+.3f ms  p99 %+.3f ms  max %+.3f ms\n", f.gaps.minMs,
                f.gaps.medianMs, f.gaps.p99Ms, f.gaps.maxMs);
    std::printf("  sender gap - nominal:   min %+.3f ms  median %+.3f ms  p99 %+.3f ms  max %+.3f ms\n", f.sent.minMs,
                f.sent.medianMs, f.sent.p99Ms, f.sent.maxMs);
    std::printf("  first to last frame %.1f ms against %.1f ms nominal: ratio %.4f", f.spanMs, nominalMs,
                f.spanMs / nominalMs);
    if (baseline.ok && &f != &baseline)
        std::printf("  (baseline %.4f, span ratio to it %.4f)", baseline.spanMs / nominalMs, f.spanMs / baseline.spanMs);
    std::printf("\n  longest event-loop stall %.3f ms\n", f.stallMs);
    std::printf("  targets: no sent gap short [%s]  received median <= +1 ms [%s]  p99 <= +3 ms [%s]  stall <= 10 ms [%s]\n",
                mark(f.sent.minMs >= 0), mark(f.gaps.medianMs <= 1), mark(f.gaps.p99Ms <= 3), mark(f.stallMs <= 10));
    if (f.gaps.minMs < 0)
        std::printf("  (a received gap shorter than nominal is delivery jitter: the frame before it arrived late)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("pacing through the sequencer, %d frames, %d ms pauses\n", kFrames, kPauseMs);

    // Baseline: a bare socket on loopback.
    Figures baseline;
    {
        bench::TcpFrameReceiver receiver(6);
        receiver.start(kFrames);
        QTcpSocket socket;
        if (!bench::connectToReceiver(socket, receiver.port())) {
            std::fprintf(stderr, "cannot connect to the receiver\n");
            return 1;
        }
        bench::SocketRouter router(socket);
        baseline = play(app, router, qv::PortId::Wall, receiver);
        socket.disconnectFromHost();
    }
    print("bare QTcpSocket, TCP loopback (baseline)", baseline, baseline);

    // The link's network client and TCP transport.
    Figures tcp;
    {
        bench::TcpFrameReceiver receiver(6);
        receiver.start(kFrames);
        qv::LinkSettings s;
        s.mode = qv::LinkMode::Network;
        s.host = QStringLiteral("127.0.0.1");
        s.portText = QString::number(receiver.port());
        if (!playThroughLink(app, s, qv::PortId::Net, receiver, tcp))
            return 1;
    }
    print("link TCP transport, loopback", tcp, baseline);

    // The link's serial transport on a pseudo-terminal.
    Figures serial;
    {
        bench::PtyFrameReceiver receiver(6);
        receiver.start(kFrames);
        qv::LinkSettings s;
        s.mode = qv::LinkMode::Serial;
        s.portNames = {QString::fromStdString(receiver.slavePath())};
        s.wallPort = s.videoPort = s.rgbDviPort = 0;
        s.wallBaud = 115200;
        if (!playThroughLink(app, s, qv::PortId::Wall, receiver, serial))
            return 1;
    }
    print("link serial transport, pseudo-terminal", serial, baseline);
    return baseline.ok && tcp.ok && serial.ok ? 0 : 1;
}
