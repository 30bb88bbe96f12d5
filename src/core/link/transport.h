#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace qv {

// One line to a device: a serial port or a TCP connection. Created, used and
// destroyed on one thread; owned by whoever made it (the link controller).
//
// failed() is always emitted from the event loop, never from inside open(),
// write() or close(), so a receiver may release the transport (deleteLater)
// in its slot. It comes at most once per open.
class Transport : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Opening, Open };

    using QObject::QObject;

    // Begins to open. Returns false when the open failed at once; errorString()
    // says why. A transport that needs time (TCP) returns true in state
    // Opening and later emits opened() or failed(). An open transport refuses
    // a second open.
    virtual bool open() = 0;
    // Closes; returns false with errorString() when the line reported a
    // failure while closing. The transport is closed afterwards either way.
    virtual bool close() = 0;
    virtual State state() const = 0;
    bool isOpen() const { return state() == State::Open; }
    // Hands the bytes over as one block. False when the transport is not open
    // (nothing is sent) or refused them; errorString() says why.
    virtual bool write(const QByteArray& bytes) = 0;
    // Bytes handed over but not yet taken by the operating system.
    virtual qint64 bytesToWrite() const = 0;
    // Bytes the system took that the far end has not acknowledged yet, where
    // the line can tell (TCP); 0 elsewhere.
    virtual qint64 bytesUnacknowledged() const { return 0; }
    virtual QString errorString() const = 0;
    // Port name or host:port, for messages.
    virtual QString name() const = 0;

    // What the last failed open or failed() was, where the line can tell;
    // the operator is told in words of the program's language.
    enum class Failure { Other, Refused, TimedOut, HostNotFound };
    virtual Failure failure() const { return Failure::Other; }

Q_SIGNALS:
    void opened();
    void received(const QByteArray& block);
    // The open did not succeed, or the open line went away (the peer closed,
    // the adapter was pulled). The transport is closed when this arrives.
    void failed(const QString& reason);
};

// How soon a TCP peer that went silent counts as gone.
struct TcpLiveness {
    int keepAliveIdleS = 5;        // probes after this long without a word from the peer
    int keepAliveIntervalS = 2;    // between probes
    int keepAliveProbes = 3;       // unanswered probes that end the connection
    int unacknowledgedMs = 10000;  // data or probes unanswered this long end it
};

// Makes transports, so that tests can hand the link controller fakes.
class TransportFactory {
public:
    virtual ~TransportFactory() = default;
    virtual std::unique_ptr<Transport> serial(const QString& portName, qint32 baudRate) = 0;
    virtual std::unique_ptr<Transport> tcp(const QString& host, quint16 port, int connectTimeoutMs) = 0;
};

// The real thing: SerialTransport and TcpTransport.
class SystemTransportFactory : public TransportFactory {
public:
    std::unique_ptr<Transport> serial(const QString& portName, qint32 baudRate) override;
    std::unique_ptr<Transport> tcp(const QString& host, quint16 port, int connectTimeoutMs) override;
    // Tests shorten the times rather than wait for a silent peer.
    void setTcpLiveness(const TcpLiveness& liveness) { liveness_ = liveness; }

private:
    TcpLiveness liveness_;
};

}  // namespace qv
