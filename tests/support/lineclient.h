#pragma once

// A client of the remote control as a room control processor would be: it
// writes bytes and reads reply lines.

#include "control/linebuffer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::test {

struct LineClient {
    QTcpSocket socket;
    control::LineBuffer buffer{1 << 20};
    int timeoutMs = 3000;  // how long a reply or a close may take

    bool connectTo(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000);
    }
    // From another address of this machine (127.0.0.<n>), as another peer would.
    bool connectFrom(const QHostAddress& from, quint16 port)
    {
        socket.bind(from);
        return connectTo(port);
    }
    // A client that takes its replies slowly or not at all: the kernel holds
    // about this much for it (set before connecting, so that TCP's window
    // follows), and Qt no more than it until the test reads.
    bool connectSmall(quint16 port, int receiveBufferBytes)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return false;
        }
        socket.setReadBufferSize(receiveBufferBytes);
        return socket.setSocketDescriptor(fd);
    }
    // The bytes as they are.
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    void sendLine(const QByteArray& line) { send(line + "\r\n"); }
    // The next reply line, or "(none)" when none came in time.
    QByteArray line() { return line(timeoutMs); }
    QByteArray line(int waitMs)
    {
        std::optional<QByteArray> got;
        (void)QTest::qWaitFor(
            [&] {
                buffer.append(socket.readAll());
                got = buffer.takeLine();
                return got.has_value();
            },
            waitMs);
        return got.value_or(QByteArrayLiteral("(none)"));
    }
    bool closedByServer()
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }
};

}  // namespace qv::test
