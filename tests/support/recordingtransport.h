#pragma once

// Fake transports for tests: they record what is written and let a test
// decide how opens, closes and writes go, inject received blocks and lose the
// line. Every event of every fake made by one factory lands in one journal,
// in order, so tests can check the order across ports.

#include "link/transport.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace qv::test {

// How a fake behaves; set per port name (serial) or host (TCP) on the factory.
struct TransportScript {
    bool openFails = false;
    QString openError = QStringLiteral("no such port");
    // A serial fake opens at once, a TCP fake at the next loop turn; with
    // openWaits either stays Opening until finishOpen().
    bool openWaits = false;
    bool closeFails = false;
    QString closeError = QStringLiteral("close refused");
    bool writeFails = false;
    QString writeError = QStringLiteral("write refused");
};

class RecordingTransport : public Transport {
    Q_OBJECT
public:
    RecordingTransport(QString name, QString kind, TransportScript script, QStringList* journal);

    bool open() override;
    bool close() override;
    State state() const override { return state_; }
    bool write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override { return 0; }
    QString errorString() const override { return error_; }
    QString name() const override { return name_; }
    Failure failure() const override { return failure_; }

    // For a transport that waits: the open now succeeds or fails.
    void finishOpen(bool ok, const QString& reason = QStringLiteral("refused"), Failure kind = Failure::Other);
    // Bytes from the far end.
    void inject(const QByteArray& block);
    // The far end goes away (reported from the event loop, as real ones do).
    void loseLine(const QString& reason = QStringLiteral("peer gone"));

    QList<QByteArray> writes;
    int openCount = 0;
    int closeCount = 0;

private:
    void note(const QString& event);

    QString name_;
    QString kind_;
    Failure failure_ = Failure::Other;
    TransportScript script_;
    QStringList* journal_;
    State state_ = State::Closed;
    QString error_;
};

class RecordingTransportFactory : public TransportFactory {
public:
    std::unique_ptr<Transport> serial(const QString& portName, qint32 baudRate) override;
    std::unique_ptr<Transport> tcp(const QString& host, quint16 port, int connectTimeoutMs) override;

    void script(const QString& nameOrHost, const TransportScript& s) { scripts_[nameOrHost] = s; }
    // The last fake made for a name ("COM1") or TCP host; null if none or gone.
    RecordingTransport* last(const QString& nameOrHost) const;
    // Only the entries of one kind of event, e.g. "open", in order.
    QStringList events(const QString& verb) const;

    // "make serial COM1 9600", "make tcp 10.0.0.20:23 5000", "open COM1",
    // "open-failed COM1", "close COM1", "write COM1 D5 11 FF 10 01 AA" ...
    QStringList journal;

private:
    QHash<QString, TransportScript> scripts_;
    QList<QPair<QString, QPointer<RecordingTransport>>> made_;
};

}  // namespace qv::test
