// quorvane-wallsim: stands in for the wall and the matrix switchers, so that
// installers can rehearse and tests can check what the program really sends.

#include "endpoints.h"
#include "simulator.h"
#include "version.h"

#include "link/hostport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of the socket pair made in main(): onSignal writes to index 1 and the event loop reads
// index 0.
int signalPipe[2] = {-1, -1};

// Runs as the signal handler, so it does nothing but write(), which may be called there. The one
// byte carries the signal number for the notifier in main(); a failed write is ignored.
void onSignal(int number)
{
    const char c = char(number);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// HOST:PORT to listen on: an address, "[IPv6]", a host name (its first
// address) or nothing (every address).
bool parseTcp(const QString& text, QHostAddress* address, quint16* port, QString* error)
{
    const auto hostPort = qv::parseHostPort(text, error);
    if (!hostPort)
        return false;
    *port = hostPort->port;
    // No host given: listen on every address.
    if (hostPort->host.isEmpty()) {
        *address = QHostAddress(QHostAddress::Any);
        return true;
    }
    *address = QHostAddress(hostPort->host);
    // Not an address literal, so the text is looked up as a host name. QHostInfo::fromName blocks
    // until the lookup ends, and of several addresses only the first is used.
    if (address->isNull()) {
        const QList<QHostAddress> found = QHostInfo::fromName(hostPort->host).addresses();
        if (found.isEmpty()) {
            *error = QStringLiteral("cannot find the host %1").arg(hostPort->host);
            return false;
        }
        *address = found.front();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-wallsim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(qv::kProgramVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stands in for an LCD video wall: decodes every frame the program sends, keeps the state of each unit and\n"
        "prints one line per frame. Units are named column,row. The first lines name where it listens\n"
        "(\"listen wall tcp 127.0.0.1:4001\", \"listen wall pty /dev/pts/5\"), then \"ready\".\n"
        "Send SIGUSR1 (or press Enter when it runs in the foreground of a terminal) to print the wall's state."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Listen for the wall link on HOST:PORT (port 0: any free port)."),
                                 QStringLiteral("HOST:PORT"));
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Make a pseudo-terminal for the wall link and print its path."));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Rows of units, 1 to 15 (default 3)."), QStringLiteral("R"),
                                  QStringLiteral("3"));
    const QCommandLineOption cols(QStringLiteral("cols"), QStringLiteral("Columns of units, 1 to 15 (default 3)."),
                                  QStringLiteral("C"), QStringLiteral("3"));
    const QCommandLineOption model(QStringLiteral("model"),
                                   QStringLiteral("Unit model whose names the signal codes are shown with (default EBONY)."),
                                   QStringLiteral("MODEL"), QStringLiteral("EBONY"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print JSON lines instead of text."));
    const QCommandLineOption state(QStringLiteral("state"), QStringLiteral("Print the wall's state on exit."));
    const QCommandLineOption videoTcp(QStringLiteral("video-tcp"), QStringLiteral("Capture the video matrix port on HOST:PORT."),
                                      QStringLiteral("HOST:PORT"));
    const QCommandLineOption videoPty(QStringLiteral("video-pty"), QStringLiteral("Capture the video matrix port on a pseudo-terminal."));
    const QCommandLineOption rgbDviTcp(QStringLiteral("rgbdvi-tcp"), QStringLiteral("Capture the RGB/DVI matrix port on HOST:PORT."),
                                       QStringLiteral("HOST:PORT"));
    const QCommandLineOption rgbDviPty(QStringLiteral("rgbdvi-pty"),
                                       QStringLiteral("Capture the RGB/DVI matrix port on a pseudo-terminal."));
    parser.addOptions({tcp, pty, rows, cols, model, json, state, videoTcp, videoPty, rgbDviTcp, rgbDviPty});
    parser.process(app);

    // Prints the message to stderr and returns the exit status: 2 for bad options, 1 when a
    // listener or pseudo-terminal cannot be made.
    auto fail = [](const QString& message, int status) {
        std::fprintf(stderr, "quorvane-wallsim: %s\n", qPrintable(message));
        return status;
    };
    bool okRows = false, okCols = false;
    const int r = parser.value(rows).toInt(&okRows);
    const int c = parser.value(cols).toInt(&okCols);
    // Both values must parse as integers from 1 to 15; "--rows 0" or "--cols x" ends here with
    // status 2, before anything listens.
    if (!okRows || !okCols || r < 1 || r > 15 || c < 1 || c > 15)
        return fail(QStringLiteral("--rows and --cols take 1 to 15"), 2);
    // Only the wall link is required; the matrix ports are captured only when asked for.
    if (!parser.isSet(tcp) && !parser.isSet(pty))
        return fail(QStringLiteral("give --tcp HOST:PORT and/or --pty for the wall link (see --help)"), 2);

    QTextStream out(stdout);
    qv::sim::Simulator sim(r, c, parser.value(model), parser.isSet(json), out);

    struct Wanted {
        QString role;
        const QCommandLineOption* tcpOption;
        const QCommandLineOption* ptyOption;
    };
    // A role may listen on TCP and on a pseudo-terminal at once. Both listeners are attached under
    // the same role name, so the simulator treats them alike.
    const Wanted wanted[] = {{QStringLiteral("wall"), &tcp, &pty},
                             {QStringLiteral("video"), &videoTcp, &videoPty},
                             {QStringLiteral("rgbdvi"), &rgbDviTcp, &rgbDviPty}};
    QList<qv::sim::Endpoint*> endpoints;
    for (const Wanted& w : wanted) {
        if (parser.isSet(*w.tcpOption)) {
            QHostAddress address;
            quint16 port = 0;
            QString error;
            if (!parseTcp(parser.value(*w.tcpOption), &address, &port, &error))
                return fail(error, 2);
            auto* e = new qv::sim::TcpEndpoint(&app);
            if (!e->listen(address, port))
                return fail(QStringLiteral("cannot listen on %1: %2").arg(parser.value(*w.tcpOption), e->errorString()), 1);
            sim.attach(e, w.role);
            // Printed as each listener comes up: wall first, then video and rgbdvi, all before
            // "ready".
            sim.printListening(w.role, *e);
        }
        if (parser.isSet(*w.ptyOption)) {
            auto* e = new qv::sim::PtyEndpoint(&app);
            if (!e->isValid())
                return fail(QStringLiteral("cannot make a pseudo-terminal"), 1);
            sim.attach(e, w.role);
            sim.printListening(w.role, *e);
        }
    }

    // Signals arrive through a pipe, so they are handled on the event loop.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return fail(QStringLiteral("cannot set up signal handling"), 1);
    // A byte on the read side wakes the event loop.
    QSocketNotifier signals(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signals, &QSocketNotifier::activated, &app, [&] {
        char number = 0;
        // One byte per activation; the notifier fires again while more bytes remain.
        if (::read(signalPipe[0], &number, 1) != 1)
            return;
        // SIGUSR1 prints the state and keeps running. SIGINT, SIGTERM and SIGHUP end the event
        // loop, and main() still prints the --state report after that.
        if (number == SIGUSR1)
            sim.printState();
        else
            app.quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by a signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    // Installed only after the socket pair exists, so the handler never writes to -1.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
        ::sigaction(s, &sa, nullptr);

    // Enter at a terminal, in the foreground only: a background reader would be stopped.
    std::unique_ptr<QSocketNotifier> keyboard;
    // tcgetpgrp() equals our process group only when this process runs in the terminal's
    // foreground.
    if (::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {
        keyboard = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(keyboard.get(), &QSocketNotifier::activated, &app, [&] {
            char buf[256];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            // End of input (a read of zero or less) disables the notifier, since a stdin at end of
            // file would keep firing it. Any other input, such as Enter, prints the state and is
            // discarded.
            if (n <= 0)
                keyboard->setEnabled(false);
            else
                sim.printState();
        });
    }

    // Comes after every listen line, so a script may start sending once it reads "ready".
    sim.printReady();
    const int status = app.exec();
    // Printed after the loop ends, so the final state includes every frame received.
    if (parser.isSet(state))
        sim.printState();
    return status;
}
