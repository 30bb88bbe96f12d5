#pragma once

#include "link/transport.h"

#include <QObject>

namespace qv {

// The program's TCP client wrapper. Made from the host and port fields by a
// network open and released by a network close; the wall's frames and the
// network matrix protocols go through send(). Nothing is ever read from it.
class NetworkClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinConnectTimeoutMs = 3000;

    // anyHost: connect to a host of any length (the command-line tool);
    // the window's link makes no attempt for one of 7 characters or fewer.
    NetworkClient(TransportFactory& factory, QString host, int port, bool anyHost = false, QObject* parent = nullptr);
    ~NetworkClient() override;

    const QString& host() const { return host_; }
    int port() const { return port_; }
    bool connected() const { return connected_; }
    bool enabled() const { return enabled_; }
    bool isConnecting() const;
    // "到 " + host + " 的连接失败, 将不能控制拼接盒!", or its English form.
    QString failureText() const;
    // The box of a failed connect: the failure text, then the address, the
    // port and the system's reason (refused, timed out, host not found).
    QString connectFailureText() const;
    // The language of the texts this client produces from now on.
    void setEnglish(bool english) { english_ = english; }

    // Drops any earlier connection, then connects in the background with the
    // time-out (3000 ms when asked for 3000 or less); connectFinished()
    // follows. Returns false when no attempt is made: a host of 7 characters
    // or fewer (unless anyHost; an empty one always), or a port of 0 or less.
    bool connectToHost(int timeoutMs);
    // One message. On failure returns false with the text of the error box.
    bool send(const QByteArray& bytes, QString* errorText);
    // Disconnects. On failure returns false with the text of the error box.
    bool close(QString* errorText);
    qint64 bytesToWrite() const;
    qint64 bytesUnacknowledged() const;
    // Why the last connect failed, in the transport's words.
    const QString& lastError() const { return lastError_; }
    Transport::Failure lastFailure() const { return lastFailure_; }

    static QString sendFailureText(const QString& host, const QString& reason, bool english = false);
    static QString closeFailureText(const QString& reason, bool english = false);

Q_SIGNALS:
    void connectFinished(bool ok);
    // The connection went away after it was made.
    void lost(const QString& reason);

private:
    void dropTransport();

    TransportFactory& factory_;
    QString host_;
    int port_;
    bool connected_ = false;
    bool enabled_ = true;  // made by a network open, so always for the network link
    bool english_ = false;
    bool anyHost_;
    Transport* transport_ = nullptr;
    QString lastError_;
    Transport::Failure lastFailure_ = Transport::Failure::Other;
    bool noSuchPort_ = false;
    int timeoutMs_ = 0;
};

}  // namespace qv
