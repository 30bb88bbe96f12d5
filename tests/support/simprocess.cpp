/*
 * Drives the simulator as a child process with --json. Each stdout line that parses as a JSON
 * object goes into one list, and every query filters that list. Queries first drain pending
 * output. The waiting helpers turn a local event loop in slices of at most 50 ms, so code under
 * test in this process keeps running. Readiness, frames, connection events and state snapshots are
 * all looked up in that list; only takeState removes the line it returns.
 */
#include "simprocess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <csignal>

namespace qv::test {

namespace {

// Waits for output while the event loop keeps turning, so that code under
// test in this process goes on working meanwhile.
void waitForOutput(QProcess& process, qint64 ms)
{
    QEventLoop loop;
    // Wakes at least every 50 ms even without output, so callers recheck their deadline and the
    // process state; the 1 ms floor turns an expired or negative remaining time into a short wait.
    QTimer::singleShot(int(std::clamp<qint64>(ms, 1, 50)), &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

SimProcess::SimProcess(QString program)
    : program_(std::move(program))
{
}

SimProcess::~SimProcess()
{
    // A simulator still running is killed outright, with up to 3 s allowed for it to exit.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void SimProcess::readLines()
{
    // Stderr is kept whole as text. Stdout waits in pending_ until a newline arrives, so a line
    // split across reads is parsed only once it is complete.
    pending_ += process_.readAllStandardOutput();
    errors_ += QString::fromUtf8(process_.readAllStandardError());
    for (qsizetype nl; (nl = pending_.indexOf('\n')) >= 0;) {
        const QByteArray line = pending_.left(nl);
        pending_.remove(0, nl + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        // Lines that are not JSON objects, blank ones included, are dropped.
        if (doc.isObject())
            lines_.append(doc.object());
    }
}

bool SimProcess::start(const QStringList& options, int timeoutMs)
{
    // --json is added after the caller's options.
    process_.start(program_, options + QStringList{QStringLiteral("--json")});
    if (!process_.waitForStarted(timeoutMs))
        return false;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        readLines();
        // Every line seen so far is checked, so a ready line read in an earlier pass is still
        // found.
        for (const QJsonObject& o : lines_) {
            if (o.value(QStringLiteral("ready")).toBool())
                return true;
        }
        // A simulator that exits before ready fails at once rather than at the deadline.
        if (process_.state() == QProcess::NotRunning)
            return false;
        waitForOutput(process_, deadline.remainingTime());
    }
    return false;
}

QString SimProcess::listening(const QString& role, const QString& kind) const
{
    for (const QJsonObject& o : lines_) {
        if (o.value(QStringLiteral("listen")).toString() == role && o.contains(kind))
            return o.value(kind).toString();
    }
    return {};
}

quint16 SimProcess::wallTcpPort() const
{
    return quint16(listening(QStringLiteral("wall"), QStringLiteral("tcp")).section(u':', -1).toUInt());
}

QList<QJsonObject> SimProcess::frames()
{
    readLines();
    QList<QJsonObject> out;
    for (const QJsonObject& o : lines_) {
        if (o.contains(QStringLiteral("bytes")))
            out.append(o);
    }
    return out;
}

QList<QJsonObject> SimProcess::frames(const QString& port)
{
    QList<QJsonObject> out;
    // frames() drains new output first, so each call sees everything printed so far.
    for (const QJsonObject& o : frames()) {
        if (o.value(QStringLiteral("port")).toString() == port)
            out.append(o);
    }
    return out;
}

QStringList SimProcess::events(const QString& port)
{
    readLines();
    QStringList out;
    for (const QJsonObject& o : lines_) {
        if (o.contains(QStringLiteral("event")) && o.value(QStringLiteral("port")).toString() == port)
            out << o.value(QStringLiteral("event")).toString();
    }
    return out;
}

QString SimProcess::bytes(const QString& port, const QString& separator)
{
    QStringList parts;
    for (const QJsonObject& o : frames(port))
        parts << o.value(QStringLiteral("bytes")).toString();
    return parts.join(separator);
}

QStringList SimProcess::meanings()
{
    QStringList out;
    // A wall frame without a meaning adds an empty string, so positions stay aligned with the
    // frames.
    for (const QJsonObject& o : frames(QStringLiteral("wall")))
        out << o.value(QStringLiteral("meaning")).toString();
    return out;
}

bool SimProcess::waitForFrames(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Counts frames on all ports together.
    while (frames().size() < count) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        waitForOutput(process_, deadline.remainingTime());
    }
    return true;
}

QJsonObject SimProcess::takeState(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readLines();
        // Newest first, so the most recent state line is returned and removed from the list.
        for (qsizetype k = lines_.size() - 1; k >= 0; --k) {
            if (lines_[k].contains(QStringLiteral("state"))) {
                const QJsonObject state = lines_[k].value(QStringLiteral("state")).toObject();
                lines_.removeAt(k);
                return state;
            }
        }
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return {};
        waitForOutput(process_, deadline.remainingTime());
    }
}

QJsonObject SimProcess::state(int timeoutMs)
{
    ::kill(pid_t(process_.processId()), SIGUSR1);
    return takeState(timeoutMs);
}

int SimProcess::stop(int timeoutMs)
{
    // If the simulator has already exited, this reports how it ended without sending a signal; a
    // crash gives -1.
    if (process_.state() == QProcess::NotRunning)
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    process_.terminate();
    // With no exit within the time after SIGTERM, it is killed and -1 is returned, whatever its
    // exit code.
    if (!process_.waitForFinished(timeoutMs)) {
        process_.kill();
        process_.waitForFinished(3000);
        return -1;
    }
    // Drains what was printed during shutdown, so later queries see it.
    readLines();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void SimProcess::kill()
{
    process_.kill();
    process_.waitForFinished(3000);
    readLines();
}

QString SimProcess::unitField(const QJsonObject& state, const QString& what)
{
    // For "1,1 settings.0x31", where is "1,1" and field is "settings.0x31", giving column 1, row 1
    // and the path settings, then 0x31.
    const QString where = what.section(u' ', 0, 0);
    const QString field = what.section(u' ', 1);
    const int column = where.section(u',', 0, 0).toInt();
    const int row = where.section(u',', 1, 1).toInt();
    for (const QJsonValue& v : state.value(QStringLiteral("units")).toArray()) {
        const QJsonObject u = v.toObject();
        if (u.value(QStringLiteral("column")).toInt() != column || u.value(QStringLiteral("row")).toInt() != row)
            continue;
        QJsonValue value = u;
        // A missing step gives undefined, and later steps on undefined stay undefined, so any
        // absent part of the path ends as missing.
        for (const QString& part : field.split(u'.'))
            value = value.toObject().value(part);
        if (value.isUndefined())
            return QStringLiteral("missing");
        // Wrapping the value in an array lets a scalar be serialised; removing the brackets leaves
        // its JSON text, e.g. [2] gives 2 and ["a"] gives "a" with its quotes.
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }
    // No unit at that column and row also gives missing.
    return QStringLiteral("missing");
}

}  // namespace qv::test
