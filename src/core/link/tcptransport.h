#pragma once

#include "link/transport.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace qv {

// A TCP connection with Nagle's delay off, so every frame leaves when it is
// written. The connect runs in the background and gives up after the
// time-out; a peer that closes or resets the connection, or leaves written
// bytes unacknowledged for 10 s, is reported once.
class TcpTransport : public Transport {
    Q_OBJECT
public:
    // Written bytes the peer has not acknowledged after this long end the connection.
    static constexpr int kUnacknowledgedTimeoutMs = 10000;

    TcpTransport(QString host, quint16 port, int connectTimeoutMs, QObject* parent = nullptr);
    ~TcpTransport() override;

    bool open() override;
    bool close() override;
    State state() const override { return state_; }
    bool write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override;
    QString errorString() const override { return error_; }
    QString name() const override;
    int connectTimeoutMs() const { return timeoutMs_; }

private:
    void connected();
    void socketError();
    void timedOut();
    void fail(const QString& reason);
    void dropSocket();

    QString host_;
    quint16 port_;
    int timeoutMs_;
    QPointer<QTcpSocket> socket_;
    QTimer connectTimer_;
    State state_ = State::Closed;
    QString error_;
};

}  // namespace qv
