#pragma once

// Plays every logical port of a plan into one loopback socket, flushed at
// once, so a receiver sees each write when the sequencer hands it over.

#include "plan/sequencer.h"

#include <QTcpSocket>

namespace bench {

class SocketRouter : public qv::PortRouter {
public:
    explicit SocketRouter(QTcpSocket& socket)
        : socket_(socket)
    {
    }
    void write(qv::PortId, const QByteArray& bytes) override
    {
        socket_.write(bytes);
        socket_.flush();
    }

private:
    QTcpSocket& socket_;
};

// Connects to a loopback receiver with the link's socket options.
inline bool connectToReceiver(QTcpSocket& socket, int port)
{
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(3000))
        return false;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return true;
}

}  // namespace bench
