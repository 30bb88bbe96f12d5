/*
 * Sends command lines to a running program's remote control over TCP and echoes every reply line
 * to standard output. The lines are checked before one connection is opened; if a token is given,
 * it is sent as an "auth" line before anything else. Each line is sent and one reply is read. A
 * reply of the form "ok N" marks a queued action, and the next line waits until "done N" arrives.
 * A refusal, a closed connection or a time-out stops the run and leaves the remaining lines
 * unsent; every wait runs a nested event loop, so an application instance must exist.
 */
#include "commands.h"

#include "control/linebuffer.h"
#include "link/hostport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

namespace qv::cli {

namespace {

constexpr const char* kName = "control";
constexpr int kDefaultTimeoutSeconds = 30;

// One connection to the program's remote control, read line by line on an event loop.
class ControlConnection {
public:
    // Starts the connect, then waits in a local event loop until the socket connects, an error
    // occurs or the time-out fires. The state check before exec covers a connection that completed
    // at once. On failure the error says which event ended the wait, and the socket is aborted.
    bool connectTo(const QString& host, quint16 port, int timeoutMs, QString* error)
    {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        socket_.connectToHost(host, port);
        timer.start(timeoutMs);
        if (socket_.state() != QAbstractSocket::ConnectedState)
            loop.exec();
        if (socket_.state() == QAbstractSocket::ConnectedState)
            return true;
        *error = timer.isActive() ? socket_.errorString() : QStringLiteral("no connection within the time-out");
        socket_.abort();
        return false;
    }

    // Each line is encoded as UTF-8 and ended with CR LF.
    void send(const QString& line) { socket_.write(line.toUtf8() + "\r\n"); }

    // The next line; none when the time ran out or the connection closed first.
    std::optional<QByteArray> readLine(QDeadlineTimer deadline, QString* why)
    {
        // Buffered lines are taken before the connection state is checked, so lines that arrived
        // before a close are still returned. Otherwise the method waits on a fresh event loop for
        // new data, a disconnect or the remaining time, then tries again.
        for (;;) {
            buffer_.append(socket_.readAll());
            if (auto line = buffer_.takeLine())
                return line;
            if (buffer_.overflowed()) {
                *why = QStringLiteral("a reply line was too long");
                return std::nullopt;
            }
            if (socket_.state() != QAbstractSocket::ConnectedState) {
                *why = QStringLiteral("the connection was closed");
                return std::nullopt;
            }
            if (deadline.hasExpired()) {
                *why = QStringLiteral("no reply within the time-out");
                return std::nullopt;
            }
            QEventLoop loop;
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(&socket_, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
            QObject::connect(&socket_, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
            // The wait is at least 1 ms, so an almost expired deadline still starts the timer; the
            // next pass then reports the expiry.
            timer.start(std::max<qint64>(1, deadline.remainingTime()));
            loop.exec();
        }
    }

    void close()
    {
        socket_.disconnectFromHost();
        // Waits up to one second for the disconnect to finish before returning.
        if (socket_.state() != QAbstractSocket::UnconnectedState)
            socket_.waitForDisconnected(1000);
    }

private:
    QTcpSocket socket_;
    control::LineBuffer buffer_;
};

bool isRefusal(const QByteArray& line)
{
    // A reply counts as a refusal when it starts with "error" or "stopped".
    return line.startsWith("error") || line.startsWith("stopped");
}

int runControl(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {QStringLiteral("--token"), QStringLiteral("--timeout")}, {});
    if (!a.error.isEmpty())
        return usageError(ctx, kName, a.error);
    if (a.positional.size() < 2)
        return usageError(ctx, kName, QStringLiteral("give HOST:PORT and at least one line"));
    const QString where = a.positional[0];
    const auto hostPort = parseHostPort(where, nullptr);
    // Both a host and a non-zero port are needed; a bare host or port 0 is rejected.
    if (!hostPort || hostPort->host.isEmpty() || hostPort->port == 0)
        return usageError(ctx, kName, QStringLiteral("want HOST:PORT, not '%1'").arg(where));
    int timeoutSeconds = kDefaultTimeoutSeconds;
    if (const auto t = a.value(QStringLiteral("--timeout"))) {
        const auto n = parseNumber(*t);
        // The range is one second to one day; times 1000 that is at most 86,400,000 ms, which
        // still fits an int.
        if (!n || *n < 1 || *n > 86400)
            return usageError(ctx, kName, QStringLiteral("--timeout wants seconds from 1 to 86400, not '%1'").arg(*t));
        timeoutSeconds = *n;
    }
    const QStringList lines = a.positional.mid(1);
    for (const QString& line : lines) {
        // Lines go out framed by CR LF, so an embedded break would send more than one line for a
        // single argument.
        if (line.contains(u'\r') || line.contains(u'\n'))
            return usageError(ctx, kName, QStringLiteral("a line must not hold a line break; give each as its own argument"));
    }
    // From the environment, the token stays out of the process list.
    QString token = a.value(QStringLiteral("--token")).value_or(qEnvironmentVariable("QUORVANE_CONTROL_TOKEN"));
    // Every wait below runs a QEventLoop, which needs an application instance.
    if (!QCoreApplication::instance()) {
        ctx.err << "quorvane-cli: control needs an application event loop\n";
        return kExitFailure;
    }

    const int timeoutMs = timeoutSeconds * 1000;
    ControlConnection connection;
    QString error;
    if (!connection.connectTo(hostPort->host, hostPort->port, timeoutMs, &error)) {
        ctx.err << "quorvane-cli: cannot connect to " << where << ": " << error << Qt::endl;
        return kExitFailure;
    }
    // Reports the message, closes the connection and returns the failure code, so every error path
    // after connecting ends the same way.
    auto fail = [&](const QString& message) {
        ctx.err << "quorvane-cli: " << message << Qt::endl;
        connection.close();
        return kExitFailure;
    };
    // Without a token no auth step happens; a refused token stops the run before the first line is
    // sent.
    if (!token.isEmpty()) {
        connection.send(QStringLiteral("auth ") + token);
        const auto reply = connection.readLine(QDeadlineTimer(timeoutMs), &error);
        if (!reply)
            return fail(error);
        ctx.out << *reply << Qt::endl;
        if (isRefusal(*reply))
            return fail(QStringLiteral("the token was refused; nothing was sent"));
    }
    // For example, "ok 12" matches with id 12. Any other reply that is not a refusal lets the next
    // line go at once.
    static const QRegularExpression queued(QStringLiteral("^ok (\\d+)$"));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        auto stoppedAt = [&](const QString& why) {
            // The message counts lines from 1 and quotes the text of the line that failed.
            return fail(QStringLiteral("%1 at line %2 (%3); the rest was not sent").arg(why).arg(k + 1).arg(lines[k]));
        };
        connection.send(lines[k]);
        // Each line's reply gets its own full time-out.
        const auto reply = connection.readLine(QDeadlineTimer(timeoutMs), &error);
        if (!reply)
            return stoppedAt(error);
        ctx.out << *reply << Qt::endl;
        if (isRefusal(*reply))
            return stoppedAt(QStringLiteral("refused"));
        const auto match = queued.match(QString::fromLatin1(*reply));
        if (!match.hasMatch())
            continue;
        // An action: its end comes before the next line goes.
        const QByteArray id = match.captured(1).toLatin1();
        // One deadline covers the whole action, however many progress lines it prints.
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            const auto end = connection.readLine(deadline, &error);
            if (!end)
                return stoppedAt(error);
            ctx.out << *end << Qt::endl;
            // Only end lines carrying this action's id count. For "ok 12", "done 12" lets the next
            // line go and "stopped 12" stops the run; other lines are printed and skipped.
            if (*end == "done " + id)
                break;
            if (*end == "stopped " + id)
                return stoppedAt(QStringLiteral("the action was stopped"));
        }
    }
    connection.close();
    return kExitOk;
}

}  // namespace

Command controlCommand()
{
    return {kName, "HOST:PORT [--token T] [--timeout S] LINE...",
            "sends lines to the program's remote control and prints the replies, waiting for each action to end",
            runControl};
}

}  // namespace qv::cli
