// Start-up of the main window with a full cfg.ini (every map key present),
// against a minimal Qt Widgets window started the same way, alternately, in
// one run; and the resident memory once the main window is up.
//
//   qv_bench_startup            runs both many times and prints the figures
//   qv_bench_startup minimal    (child) shows a window with one label, then exits
//   qv_bench_startup full CFG   (child) shows the main window, then exits

#include "config/configstore.h"
#include "shell/mainwindow.h"
#include "shell/program.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = QString::fromLatin1(argv[1]);
    std::unique_ptr<qv::ui::Program> program;
    std::unique_ptr<QWidget> minimal;
    QWidget* shown = nullptr;
    QElapsedTimer phase;
    phase.start();
    if (mode == u"full") {
        qv::ui::ProgramOptions o;
        o.configPath = QString::fromLocal8Bit(argv[2]);
        o.executablePath = QApplication::applicationFilePath();
        program = std::make_unique<qv::ui::Program>(o);
        shown = &program->mainWindow();
    } else {
        // The smallest real window: one line of text, so that both load the fonts.
        auto* label = new QLabel(QStringLiteral("Quorvane 拼接控制"));
        minimal.reset(label);
        minimal->resize(1100, 760);
        shown = minimal.get();
    }
    const qint64 built = phase.nsecsElapsed();
    // Done when the window has painted itself once.
    PaintWatch watch;
    shown->installEventFilter(&watch);
    shown->show();
    const qint64 showed = phase.nsecsElapsed();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (qEnvironmentVariableIsSet("QV_BENCH_PHASES"))
        std::fprintf(stderr, "build %.1f ms, show %.1f ms, first paint %.1f ms\n", built / 1e6,
                     (showed - built) / 1e6, (phase.nsecsElapsed() - showed) / 1e6);
    // The moment of the first paint, on the clock the parent reads too; what
    // follows (exit, tearing down) is not start-up.
    std::printf("shown_ns %lld\n", static_cast<long long>(QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs()));
    QTimer::singleShot(0, &app, [&] {
        if (program)
            std::printf("rss_kb %ld\n", residentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);  // not quit(): that would run the main window's closing sequence
    });
    return app.exec();
}

// Milliseconds to the child's first paint; -1 when the child did not get
// there or did not end well (its error output is printed).
double runOnce(const QString& exe, const QStringList& args, long* rss)
{
    QProcess p;
    const qint64 started = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
    p.start(exe, args);
    const bool finished = p.waitForFinished(30000);
    double ms = -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("shown_ns "))
            ms = (line.mid(9).toLongLong() - started) / 1e6;
        if (rss && line.startsWith("rss_kb "))
            *rss = line.mid(7).trimmed().toLong();
    }
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || ms < 0) {
        if (!finished)
            p.kill();
        std::fprintf(stderr, "child run '%s' failed (%s, exit code %d):\n%s\n", qPrintable(args.value(0)),
                     finished ? "ended" : "timed out", p.exitCode(), p.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void printRuns(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("  %-8s", what);
    for (double x : v)
        std::printf(" %.1f", x);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return child(argc, argv);
    // Both windows are measured offscreen unless a platform is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg.ini"));
    {
        qv::ConfigStore store(cfg);
        qv::ConfigStore::Batch batch(store);
        store.set(qv::keys::Row, 15);
        store.set(qv::keys::Col, 15);
        for (qv::MapId map : qv::kMapIds) {
            store.set(qv::mapCustomerKey(map), true);
            for (int k = 1; k <= qv::kMapEntries; ++k)
                store.set(qv::mapEntryKey(map, k), qv::kMapEntries + 1 - k);
        }
    }
    const QString exe = QCoreApplication::applicationFilePath();
    // Odd, and enough that a neighbour's burst on a shared machine moves the median little.
    constexpr int kRuns = 15;
    std::vector<double> full, minimal;
    long rss = -1;
    for (int k = 0; k < kRuns; ++k) {
        minimal.push_back(runOnce(exe, {QStringLiteral("minimal")}, nullptr));
        full.push_back(runOnce(exe, {QStringLiteral("full"), cfg}, &rss));
        if (minimal.back() < 0 || full.back() < 0) {
            std::fprintf(stderr, "qv_bench_startup: a child run failed; no figures\n");
            return 1;
        }
    }
    const double f = median(full), m = median(minimal);
    std::printf("start-up to a shown window, median of %d runs each, offscreen\n", kRuns);
    std::printf("  main window, full cfg.ini (3,600 map keys): %.1f ms\n", f);
    std::printf("  minimal Qt Widgets window:                  %.1f ms\n", m);
    std::printf("  every run, sorted (ms):\n");
    printRuns("main", full);
    printRuns("minimal", minimal);
    // Each pair ran back to back, so a slow spell of the machine tends to hit both.
    std::vector<double> pairRatios;
    for (int k = 0; k < kRuns; ++k)
        pairRatios.push_back(full[k] / minimal[k]);
    const double paired = median(pairRatios);
    std::printf("  ratio of the medians %.2f; median of the paired runs' ratios %.2f (target <= 2.0) [%s]\n", f / m,
                paired, paired <= 2.0 ? "ok" : "MISSED");
    std::printf("  resident memory after start %.1f MB (target <= 80) [%s]\n", rss / 1024.0,
                rss >= 0 && rss <= 80 * 1024 ? "ok" : "MISSED");
    return 0;
}
