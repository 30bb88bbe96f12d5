/*
 * Builds the plan of another CLI command and plays it over a real serial or TCP link. runSend
 * parses its own leading options up to the command name and takes LinkSettings from them or from
 * the configuration. It runs the named command with a sub-Context whose capture points at a local
 * plan, so the command fills the plan. It then opens a LinkController and plays the plan through a
 * Sequencer inside a local QEventLoop, repeating it as asked. Before closing, it waits for written
 * bytes to drain. Link status, each started step and received blocks are echoed with a millisecond
 * stamp.
 */
#include "commands.h"

#include "link/hostport.h"
#include "link/linkcontroller.h"
#include "plan/sequencer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace qv::cli {

namespace {

// Used as the command name in usage errors and to refuse "send" as the command to play.
constexpr const char* kName = "send";
// Bytes a repeat may leave unsent before the next round waits for the line.
constexpr qint64 kMaxBacklog = 64 * 1024;

// values holds the valued options by name, and a repeated option keeps its last value. command and
// commandArgs hold everything from the first non-option argument on. A non-empty error means
// parsing stopped, and the other fields may be incomplete.
struct SendOptions {
    QHash<QString, QString> values;
    QString command;
    QStringList commandArgs;
    QString error;
};

// Only leading arguments starting with "--" are read as options. The first other argument, or the
// one after a lone "--", is the command. Everything after it goes to that command untouched, even
// if it starts with "--". For example, "--serial A --repeat 2 preset video-save --scene 1" gives
// values {--serial: A, --repeat: 2} and the command "preset".
SendOptions parseSendOptions(const QStringList& args)
{
    static const QStringList valued{"--serial",       "--baud", "--video-serial", "--video-baud", "--rgbdvi-serial",
                                    "--rgbdvi-baud", "--tcp",  "--repeat"};
    SendOptions o;
    int k = 0;
    for (; k < args.size() && args[k].startsWith(QLatin1String("--")); ++k) {
        if (args[k] == QLatin1String("--")) {
            ++k;
            break;
        }
        QString name = args[k];
        std::optional<QString> value;
        // "--name=value" and "--name value" are both accepted, and the =-form value may be empty.
        if (const qsizetype eq = name.indexOf(u'='); eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        // Every option here takes a value. An unknown name ends parsing with an error, and so does
        // an inner command's option placed before the command name.
        if (!valued.contains(name)) {
            o.error = QStringLiteral("unknown option %1").arg(name);
            return o;
        }
        if (!value) {
            if (k + 1 >= args.size()) {
                o.error = QStringLiteral("option %1 needs a value").arg(name);
                return o;
            }
            value = args[++k];
        }
        o.values[name] = *value;
    }
    // Arguments that are all options, or that end with "--", leave no command.
    if (k >= args.size()) {
        o.error = QStringLiteral("give the command whose plan to send");
        return o;
    }
    o.command = args[k];
    o.commandArgs = args.mid(k + 1);
    return o;
}

// An absent option gives kDefaultBaud, and a present one must parse to a positive number. On
// failure *error is set and nullopt is returned, so error must not be null.
std::optional<qint32> baudOption(const SendOptions& o, const QString& name, QString* error)
{
    if (!o.values.contains(name))
        return kDefaultBaud;
    const auto v = parseNumber(o.values[name]);
    if (!v || *v <= 0) {
        *error = QStringLiteral("%1 wants a baud rate, not '%2'").arg(name, o.values[name]);
        return std::nullopt;
    }
    return *v;
}

// The link from the options, or from the configuration when none is given.
std::optional<LinkSettings> linkFromOptions(Context& ctx, const SendOptions& o, QString* error)
{
    const bool serial = o.values.contains(QStringLiteral("--serial"));
    const bool tcp = o.values.contains(QStringLiteral("--tcp"));
    const bool matrix = o.values.contains(QStringLiteral("--video-serial")) || o.values.contains(QStringLiteral("--rgbdvi-serial"));
    if (serial && tcp) {
        *error = QStringLiteral("give --serial or --tcp, not both");
        return std::nullopt;
    }
    // Matrix ports exist only on a serial link, so --video-serial or --rgbdvi-serial without
    // --serial is refused, --tcp included.
    if (matrix && !serial) {
        *error = QStringLiteral("--video-serial and --rgbdvi-serial go with --serial (a network link opens no matrix port)");
        return std::nullopt;
    }
    // With neither --serial nor --tcp the configured link is used, and any baud options are
    // ignored.
    if (!serial && !tcp)
        return linkSettingsFromConfig(ctx.config, serialPortNames(ctx.extraPorts));

    LinkSettings s;
    s.language = ctx.config.get(keys::Language);
    if (tcp) {
        const QString text = o.values[QStringLiteral("--tcp")];
        // parseHostPort fills *error on failure, and the option name is put in front of its
        // message.
        const auto hostPort = parseHostPort(text, error);
        if (!hostPort) {
            *error = QStringLiteral("--tcp: ") + *error;
            return std::nullopt;
        }
        // A text that parses to a port with no host is refused here.
        if (hostPort->host.isEmpty()) {
            *error = QStringLiteral("--tcp wants a host before the port, not '%1'").arg(text);
            return std::nullopt;
        }
        s.mode = LinkMode::Network;
        s.host = hostPort->host;
        s.portText = QString::number(hostPort->port);
        s.anyHost = true;  // the window's short-host rule is its own
        return s;
    }
    s.mode = LinkMode::Serial;
    s.portNames << o.values[QStringLiteral("--serial")];
    // For example, "--serial A --video-serial B" gives portNames [A, B], wallPort 0, videoPort 1
    // and rgbDviPort 0.
    s.wallPort = s.videoPort = s.rgbDviPort = 0;  // matrices on the wall's port unless told otherwise
    // A name is appended only once, so a matrix given the wall's port name, or two matrices given
    // the same name, share one position.
    auto position = [&](const QString& name) {
        if (!s.portNames.contains(name))
            s.portNames << name;
        return int(s.portNames.indexOf(name));
    };
    if (o.values.contains(QStringLiteral("--video-serial"))) {
        s.videoPort = position(o.values[QStringLiteral("--video-serial")]);
        s.videoLinkage = true;
    }
    if (o.values.contains(QStringLiteral("--rgbdvi-serial"))) {
        s.rgbDviPort = position(o.values[QStringLiteral("--rgbdvi-serial")]);
        s.rgbDviLinkage = true;
    }
    // All three are evaluated before the check, so error keeps the message of the last failing
    // option.
    const auto wallBaud = baudOption(o, QStringLiteral("--baud"), error);
    const auto videoBaud = baudOption(o, QStringLiteral("--video-baud"), error);
    const auto rgbDviBaud = baudOption(o, QStringLiteral("--rgbdvi-baud"), error);
    if (!wallBaud || !videoBaud || !rgbDviBaud)
        return std::nullopt;
    s.wallBaud = *wallBaud;
    s.videoBaud = *videoBaud;
    s.rgbDviBaud = *rgbDviBaud;
    return s;
}

// Trims the text and indents each following line by four spaces, so a multi-line message lines up
// under its caption.
QString indented(const QString& text)
{
    return text.trimmed().replace(u'\n', QStringLiteral("\n    "));
}

int runSend(Context& ctx, const QStringList& args)
{
    const SendOptions o = parseSendOptions(args);
    if (!o.error.isEmpty())
        return usageError(ctx, kName, o.error);
    const Command* command = findCommand(o.command);
    if (!command || o.command == QLatin1String(kName))
        return usageError(ctx, kName, QStringLiteral("'%1' is no command whose plan can be sent").arg(o.command));
    // One round by default, and --repeat must parse to 1 or more.
    int repeat = 1;
    if (o.values.contains(QStringLiteral("--repeat"))) {
        const auto n = parseNumber(o.values[QStringLiteral("--repeat")]);
        if (!n || *n < 1)
            return usageError(ctx, kName, QStringLiteral("--repeat wants a count of 1 or more"));
        repeat = *n;
    }
    QString error;
    const auto settings = linkFromOptions(ctx, o, &error);
    if (!settings)
        return usageError(ctx, kName, error);
    // LinkController and Sequencer are driven through signals and QEventLoop, which need a
    // QCoreApplication.
    if (!QCoreApplication::instance()) {
        ctx.err << "quorvane-cli: send needs an application event loop\n";
        return kExitFailure;
    }

    // The plan first, built for the link it will be played on: a usage
    // error of the command must not open a port.
    Plan plan;
    QString commandOutput;
    QTextStream commandOut(&commandOutput);
    // The sub-context shares config and err, but its normal output goes into commandOutput. That
    // output is shown only when building fails or produces no plan.
    Context sub{ctx.config, commandOut, ctx.err};
    sub.capture = &plan;
    sub.link = WallLink{settings->mode, settings->mode == LinkMode::Network, false};
    sub.extraPorts = ctx.extraPorts;
    const int built = command->run(sub, o.commandArgs);
    commandOut.flush();
    // On a failed build the held-back output is printed and the command's own exit code is
    // returned.
    if (built != kExitOk) {
        ctx.out << commandOutput;
        return built;
    }
    // A command that printed text but captured no steps, such as ports or settings, has nothing to
    // play.
    if (plan.isEmpty()) {
        if (!commandOutput.isEmpty())
            return usageError(ctx, kName, QStringLiteral("'%1' prints no plan; send plays commands that build one").arg(o.command));
        ctx.out << "nothing to send: the plan is empty\n";
        return kExitOk;
    }

    LinkController link;
    link.configure(*settings);
    QObject::connect(&link, &LinkController::statusText, [&](const QString& t) { ctx.out << "link: " << t << Qt::endl; });
    QObject::connect(&link, &LinkController::errorMessage, [&](const QString& caption, const QString& t) {
        ctx.err << "quorvane-cli: " << caption << ": " << indented(t) << Qt::endl;
    });
    QElapsedTimer clock;
    // Shows milliseconds since clock.start() with three decimals in a 10-wide field. While the
    // link is opening the clock is not yet valid, so the stamp reads 0.000.
    auto stamp = [&] { return QStringLiteral("%1 ms  ").arg(clock.isValid() ? clock.nsecsElapsed() / 1e6 : 0.0, 10, 'f', 3); };
    QObject::connect(&link, &LinkController::received, [&](PortId port, const QByteArray& block) {
        QString text;
        // Bytes 0x20 to 0x7E are shown as they are, and every other byte as '.', beside the hex
        // dump.
        for (char c : block)
            text += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar(u'.');
        ctx.out << stamp() << "received " << portName(port) << ' ' << hexSpaced(block) << "  |" << text << '|' << Qt::endl;
    });

    QEventLoop loop;
    link.open();
    // Opening can end at once or go on asynchronously. Only in the second case does the loop run,
    // until connectingChanged reports false.
    if (link.isConnecting()) {
        QObject::connect(&link, &LinkController::connectingChanged, &loop, [&](bool connecting) {
            if (!connecting)
                loop.quit();
        });
        loop.exec();
    }
    if (!link.isOpen()) {
        ctx.err << "quorvane-cli: the link could not be opened (" << link.lastFailure() << "); nothing was sent\n";
        if (!o.values.contains(QStringLiteral("--serial")) && !o.values.contains(QStringLiteral("--tcp")))
            ctx.err << "quorvane-cli: the link came from the configuration; give --serial NAME or --tcp HOST:PORT,"
                       " or a --config whose link is set\n";
        ctx.err.flush();
        return kExitFailure;
    }
    // Warns once for each port the plan writes to that this link cannot reach. The plan still
    // plays.
    for (PortId port : {PortId::Wall, PortId::Video, PortId::RgbDvi, PortId::Net}) {
        bool used = false;
        for (const Step& step : plan.steps())
            used = used || (step.kind == Step::Kind::Write && step.port == port);
        if (used && !link.reaches(port))
            ctx.out << "note: the " << portName(port) << " port is not open on this link; its writes are dropped\n";
    }

    Sequencer sequencer(&link);
    bool stopped = false;
    bool lost = false;
    QObject::connect(&sequencer, &Sequencer::stepStarted, [&](const Step& step) {
        ctx.out << stamp() << formatStep(step) << Qt::endl;
    });
    // Sets stopped and halts the sequencer, so the idle handler quits instead of starting another
    // round.
    QObject::connect(&sequencer, &Sequencer::planStopped, [&](const QString&, const QString&) {
        stopped = true;
        sequencer.stop();  // a repeat does not go on past an error
    });
    // One copy of the plan at a time, played again when it ends: a large
    // count costs no memory. The next round waits for the event loop (it
    // cannot be queued from inside the sequencer's idle signal) and, for a
    // plan without pauses, for the line to take what the last round wrote.
    int played = 0;
    QTimer nextRound;
    nextRound.setSingleShot(true);
    // While more than kMaxBacklog bytes wait in the link's write buffer, the timer retries every 5
    // ms instead of enqueueing.
    QObject::connect(&nextRound, &QTimer::timeout, &loop, [&] {
        if (link.bytesToWrite() > kMaxBacklog) {
            nextRound.start(5);
            return;
        }
        sequencer.enqueue(plan);
    });
    // played counts finished rounds. With --repeat 3, the first two idles schedule a new round and
    // the third quits the loop.
    QObject::connect(&sequencer, &Sequencer::idle, &loop, [&] {
        if (++played < repeat && !stopped && !lost)
            nextRound.start(0);
        else
            loop.quit();
    });
    // Losing the link cancels any pending round, cuts the sequencer and leaves the loop at once.
    QObject::connect(&link, &LinkController::lost, &loop, [&] {
        lost = true;
        nextRound.stop();
        sequencer.cut();
        loop.quit();
    });
    clock.start();
    sequencer.enqueue(plan);
    // If enqueue finished the plan at once, idle may already have called quit(). The loop is
    // entered only while work is pending, because a quit() issued before exec() does not end a
    // later exec().
    if (sequencer.isBusy() || nextRound.isActive())
        loop.exec();

    // What was handed over leaves before the link closes; over TCP, until the
    // peer has acknowledged it, so that a peer gone silent is reported here
    // (the connection gives up on it after TcpLiveness::unacknowledgedMs)
    // rather than success.
    QElapsedTimer drain;
    drain.start();
    // Waits at most the TCP unacknowledged limit plus 5 s. Each pass runs the loop for 5 ms so the
    // link can keep writing and report a loss.
    const int drainLimitMs = TcpLiveness{}.unacknowledgedMs + 5000;
    while (!lost && (link.bytesToWrite() > 0 || link.bytesUnacknowledged() > 0) && drain.elapsed() < drainLimitMs) {
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A lost link counts as a failure even if every round was handed over, because delivery of the
    // tail cannot be confirmed.
    if (lost) {
        ctx.err << "quorvane-cli: the link was lost; what was not acknowledged, and the rest of the plan, may not"
                   " have arrived"
                << Qt::endl;
        return kExitFailure;
    }
    link.close();
    // stopped is checked after close(), so on this path the link is closed before the error is
    // reported.
    if (stopped) {
        ctx.err << "quorvane-cli: the plan stopped at an error; the steps before it were sent" << Qt::endl;
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

Command sendCommand()
{
    return {kName,
            "[--serial NAME [--baud N] [--video-serial NAME [--video-baud N]] [--rgbdvi-serial NAME [--rgbdvi-baud N]]"
            " | --tcp HOST:PORT] [--repeat N] COMMAND ARGS...",
            "plays the plan of COMMAND over a real link (without --serial or --tcp: the link of --config)", runSend};
}

}  // namespace qv::cli
