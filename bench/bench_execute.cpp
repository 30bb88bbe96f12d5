// The execute of a whole 15 x 15 wall with matrix linkage: the plan is built
// on the event loop (as a click would), played by the sequencer to a TCP
// receiver on loopback, and compared with its nominal time. A 1 ms probe
// timer measures how long the event loop was ever kept from turning.

#include "pacing_receiver.h"
#include "socketrouter.h"
#include "stallprobe.h"
#include "plan/sequencer.h"
#include "wall/execute.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Screen first, both linkages on, AV02 (six bytes per command, like the unit
// frame, so the receiver can count frames of one size on one connection).
qv::wall::ExecuteSnapshot wholeWall()
{
    qv::wall::ExecuteSnapshot s;
    s.signalText = QStringLiteral("VIDEO");
    s.channelText = QStringLiteral("3");
    s.channelPosition = 2;
    s.models = qv::wall::ModelViews::fromStored(QStringLiteral("EBONY"));
    s.selection = {1, 1, 15, 15};
    s.wallColumns = 15;
    s.linkage = true;
    s.videoLinkage = true;
    s.settings.pick(qv::matrix::Family::Video, 7);
    s.settings.intervalTime = QStringLiteral("20");
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kUnits = 225;
    constexpr int kFrames = 1 + kUnits;  // the unit frame, then one matrix command per unit

    bench::TcpFrameReceiver receiver(6);
    receiver.start(kFrames);
    QTcpSocket socket;
    if (!bench::connectToReceiver(socket, receiver.port())) {
        std::fprintf(stderr, "cannot connect to the receiver\n");
        return 1;
    }
    bench::SocketRouter router(socket);
    qv::Sequencer sequencer(&router);

    bench::StallProbe probe;

    qint64 nominalMs = 0;
    int writes = 0;
    long long started = 0;
    long long finished = 0;
    double buildMs = 0;
    QObject::connect(&sequencer, &qv::Sequencer::planFinished, &app, [&] {
        finished = bench::nowNs();
        QTimer::singleShot(50, &app, &QCoreApplication::quit);
    });
    QTimer::singleShot(0, &app, [&] {
        probe.start();
        // Let the probe turn a few times before the click.
        QTimer::singleShot(20, &app, [&] {
            started = bench::nowNs();
            const qv::Plan plan = qv::wall::buildExecute(wholeWall()).plan;
            buildMs = (bench::nowNs() - started) / 1e6;
            nominalMs = plan.nominalMs();
            writes = plan.writeCount();
            sequencer.enqueue(plan);
        });
    });
    app.exec();
    socket.disconnectFromHost();

    const auto& stamps = receiver.wait();
    if (writes != kFrames || int(stamps.size()) != kFrames) {
        std::fprintf(stderr, "plan has %d writes, receiver saw %zu; %d expected\n", writes, stamps.size(), kFrames);
        return 1;
    }
    // Gaps between matrix commands: each follows the previous one's interval.
    const std::vector<long long> matrixStamps(stamps.begin() + 1, stamps.end());
    const bench::GapFigures g = bench::gapFigures(matrixStamps, 20);
    const double totalMs = (finished - started) / 1e6;
    const double stallMs = probe.longestStallMs();
    auto mark = [](bool ok) { return ok ? "ok" : "MISSED"; };
    std::printf("execute, 15 x 15 units, matrix linkage, screen first, interval 20 ms, TCP loopback\n");
    std::printf("  plan: %d writes, nominal %lld ms, built in %.3f ms\n", writes, static_cast<long long>(nominalMs),
                buildMs);
    std::printf("  click to end of plan %.1f ms against %lld ms nominal: ratio %.4f\n", totalMs,
                static_cast<long long>(nominalMs), totalMs / double(nominalMs));
    std::printf("  matrix gap - nominal: min %+.3f ms  median %+.3f ms  p99 %+.3f ms  max %+.3f ms\n", g.minMs,
                g.medianMs, g.p99Ms, g.maxMs);
    std::printf("  longest event-loop stall %.3f ms\n", stallMs);
    std::printf("targets: no gap short [%s]  stall <= 10 ms [%s]\n", mark(g.minMs >= 0), mark(stallMs <= 10));
    return 0;
}
