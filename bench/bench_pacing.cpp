// Plays 225 frames with 20 ms pauses through the sequencer to a TCP receiver
// on loopback and reports how exactly the receiver saw them paced, and how
// long the sender's event loop was ever kept from turning.

#include "pacing_receiver.h"
#include "plan/sequencer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

namespace {

class TcpRouter : public qv::PortRouter {
public:
    explicit TcpRouter(QTcpSocket& socket)
        : socket_(socket)
    {
    }
    void write(qv::PortId, const QByteArray& bytes) override
    {
        socket_.write(bytes);
        socket_.flush();
    }

private:
    QTcpSocket& socket_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kFrames = 225;
    constexpr int kPauseMs = 20;

    bench::FrameReceiver receiver(6);
    receiver.start(kFrames);

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(receiver.port()));
    if (!socket.waitForConnected(3000)) {
        std::fprintf(stderr, "cannot connect to the receiver\n");
        return 1;
    }
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);

    TcpRouter router(socket);
    qv::Sequencer sequencer(&router);
    qv::Plan plan;
    for (int k = 0; k < kFrames; ++k) {
        plan.write(qv::PortId::Wall, QByteArray::fromHex("D511FF2000AA"));
        plan.pause(kPauseMs);
    }

    // The stall probe: a 1 ms timer whose late ticks measure how long the loop was busy.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestStallNs = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestStallNs = std::max(longestStallNs, now - lastTick - 1000000);
        lastTick = now;
    });

    QObject::connect(&sequencer, &qv::Sequencer::idle, &app, [&] { QTimer::singleShot(50, &app, &QCoreApplication::quit); });
    QTimer::singleShot(0, &app, [&] {
        lastTick = clock.nsecsElapsed();
        probe.start();
        sequencer.enqueue(plan);
    });
    const qint64 started = bench::nowNs();
    app.exec();
    socket.disconnectFromHost();

    const auto& stamps = receiver.wait();
    if (int(stamps.size()) != kFrames) {
        std::fprintf(stderr, "receiver saw %zu of %d frames\n", stamps.size(), kFrames);
        return 1;
    }
    const bench::GapFigures g = bench::gapFigures(stamps, kPauseMs);
    const double totalMs = (stamps.back() - started) / 1e6;
    const double nominalMs = double(kFrames - 1) * kPauseMs;
    const double stallMs = longestStallNs / 1e6;
    auto mark = [](bool ok) { return ok ? "ok" : "MISSED"; };
    std::printf("pacing through the sequencer, %d frames, %d ms pauses, TCP loopback\n", kFrames, kPauseMs);
    std::printf("  gap - nominal: min %+.3f ms  median %+.3f ms  p99 %+.3f ms  max %+.3f ms\n", g.minMs, g.medianMs,
                g.p99Ms, g.maxMs);
    std::printf("  first to last frame %.1f ms against %.1f ms nominal: ratio %.4f\n",
                (stamps.back() - stamps.front()) / 1e6, nominalMs, (stamps.back() - stamps.front()) / 1e6 / nominalMs);
    std::printf("  start to last frame %.1f ms\n", totalMs);
    std::printf("  longest event-loop stall %.3f ms\n", stallMs);
    std::printf("targets: no gap short [%s]  median <= +1 ms [%s]  p99 <= +3 ms [%s]  stall <= 10 ms [%s]\n",
                mark(g.minMs >= 0), mark(g.medianMs <= 1), mark(g.p99Ms <= 3), mark(stallMs <= 10));
    return 0;
}
