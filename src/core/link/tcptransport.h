#pragma once

#include "link/transport.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace qv {

// A TCP connection with Nagle's delay off, so every frame leaves when it is
// written. The connect runs in the background and gives up after the
// time-out; a peer that closes or resets the connection is reported once, and
// so is one that goes silent without closing (power cut, cable pulled):
// nothing is ever read from the wall, so the system's keepalive probes and
// its limit on unacknowledged data have to notice that, about 11 s after the
// peer's last word.
class TcpTransport : public Transport {
    Q_OBJECT
public:
    using Liveness = TcpLiveness;

    TcpTransport(QString host, quint16 port, int connectTimeoutMs, QObject* parent = nullptr);

    // For the next connection; tests shorten the times.
    void setLiveness(const Liveness& liveness) { liveness_ = liveness; }
    const Liveness& liveness() const { return liveness_; }
    ~TcpTransport() override;

    bool open() override;
    bool close() override;
    State state() const override { return state_; }
    bool write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override;
    qint64 bytesUnacknowledged() const override;
    QString errorString() const override { return error_; }
    QString name() const override;
    Failure failure() const override { return failure_; }
    int connectTimeoutMs() const { return timeoutMs_; }

private:
    void connected();
    void watchPeer();
    void socketError();
    void timedOut();
    void fail(const QString& reason, Failure kind = Failure::Other);
    void dropSocket();

    QString host_;
    quint16 port_;
    int timeoutMs_;
    Liveness liveness_;
    QPointer<QTcpSocket> socket_;
    QTimer connectTimer_;
    State state_ = State::Closed;
    QString error_;
    Failure failure_ = Failure::Other;
};

}  // namespace qv
