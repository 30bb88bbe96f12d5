#pragma once

// Runs quorvane-wallsim with --json for a test and reads what it prints.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

namespace qv::test {

class SimProcess {
public:
    explicit SimProcess(QString program);
    ~SimProcess();

    // Starts with these options (plus --json) and waits for "ready".
    bool start(const QStringList& options, int timeoutMs = 10000);
    // Where it listens: role "wall", "video" or "rgbdvi"; kind "tcp" or "pty".
    QString listening(const QString& role, const QString& kind) const;
    quint16 wallTcpPort() const;

    // Frame and capture lines seen so far ({"t":..,"port":..,"bytes":..}).
    QList<QJsonObject> frames();
    // Those seen on one port ("wall", "video", "rgbdvi"), and their bytes in
    // hexadecimal, joined.
    QList<QJsonObject> frames(const QString& port);
    QString bytes(const QString& port, const QString& separator = QStringLiteral(" "));
    QStringList meanings();  // "meaning" of the wall frames, in order
    // What happened to the connections on one port, in order: "connected",
    // "disconnected".
    QStringList events(const QString& port);
    bool waitForFrames(int count, int timeoutMs);

    // SIGUSR1, then the state it prints.
    QJsonObject state(int timeoutMs = 5000);
    // The next state line printed (with --state, the one printed on exit).
    QJsonObject takeState(int timeoutMs);
    // "column,row field" of a state, e.g. "2,1 source", "1,1 settings.0x31":
    // the value as JSON text ("2", "true", "null"); "missing" when absent.
    static QString unitField(const QJsonObject& state, const QString& what);
    // SIGTERM; returns the exit code (-1 if it had to be killed or crashed).
    int stop(int timeoutMs = 5000);
    void kill();
    qint64 pid() const { return process_.processId(); }
    QString errors() const { return errors_; }

private:
    void readLines();

    QString program_;
    QProcess process_;
    QByteArray pending_;
    QList<QJsonObject> lines_;
    QString errors_;
};

}  // namespace qv::test
