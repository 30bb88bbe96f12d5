#pragma once

// Qt HTTP Server 6.4 reads a request whole, of any size, before it hands it
// over, and keeps a connection that sends nothing for ever. These servers
// put bounds around it: a cap on connections, on the bytes of one request and
// on the time a connection may stay silent before its request is complete.

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <memory>

namespace qv::web {

struct GuardRules {
    int maxConnections = 64;
    qsizetype maxRequestBytes = 24 * 1024;  // request line, headers and body together
    std::chrono::milliseconds idle = std::chrono::seconds(30);
};

// Watches one connection until it ends or is released.
void guardConnection(QTcpSocket* socket, const GuardRules& rules, std::shared_ptr<int> openCount);
// The connection becomes a WebSocket, whose own limits apply from now on; it still counts.
void releaseConnection(QTcpSocket* socket);

template <class Base>
class GuardedServer : public Base {
public:
    explicit GuardedServer(GuardRules rules, QObject* parent = nullptr)
        : Base(parent)
        , rules_(rules)
    {
    }

    QTcpSocket* nextPendingConnection() override
    {
        while (QTcpSocket* socket = Base::nextPendingConnection()) {
            if (*open_ >= rules_.maxConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            guardConnection(socket, rules_, open_);
            return socket;
        }
        return nullptr;
    }

    int openConnections() const { return *open_; }

private:
    GuardRules rules_;
    // Shared with the watchers, which may outlive this server's own part while it is destroyed.
    std::shared_ptr<int> open_ = std::make_shared<int>(0);
};

using GuardedTcpServer = GuardedServer<QTcpServer>;
using GuardedSslServer = GuardedServer<QSslServer>;

}  // namespace qv::web
