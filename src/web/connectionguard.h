#pragma once

// Qt HTTP Server 6.4 reads a request whole, of any size, before it hands it
// over, keeps a connection that sends nothing for ever, and QSslServer lets
// 30 connections that never start TLS stop it accepting. These servers put
// bounds around it, so that nobody who merely reaches the panel can keep
// others out: a cap on connections with places kept for browsers already
// logged in, a few unfinished connections per peer, fixed deadlines for a
// request's head and body that later bytes do not extend, and the sizes of
// a request's parts.

#include "requestframing.h"

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <memory>

namespace qv::web {

struct GuardRules {
    int maxConnections = 64;
    // Beyond the cap, places for connections whose first request brings a
    // live session cookie: an operator already logged in gets through
    // whoever holds the others.
    int placesForSessions = 8;
    // Connections of one peer (an address; an IPv6 /64) that are not a WebSocket.
    int maxUnfinishedPerPeer = 6;
    FramingLimits framing;
    // Silence allowed between requests and within one; every byte restarts it.
    std::chrono::milliseconds idle = std::chrono::seconds(30);
    // From a request's first byte to the end of its head, and to its last byte.
    std::chrono::milliseconds headDeadline = std::chrono::seconds(10);
    std::chrono::milliseconds bodyDeadline = std::chrono::seconds(30);
    std::chrono::milliseconds handshakeDeadline = std::chrono::seconds(5);
    // For a connection on a kept place, to show its cookie.
    std::chrono::milliseconds sessionProofDeadline = std::chrono::seconds(3);
    // At the cap, a connection silent this long gives its place to a newcomer.
    std::chrono::milliseconds silentEnoughToReplace = std::chrono::seconds(1);
    bool https = false;  // the refusals' headers
    // Whether a Cookie header's session is live.
    std::function<bool(const QByteArray& cookieHeader)> liveSession;
};

struct GuardRegistry;

// The connections of one server, from their acceptance to their end.
class ConnectionGuard {
public:
    explicit ConnectionGuard(GuardRules rules);

    // Watches a new connection from now on, or turns it away (false: it is
    // aborted and deleted later). `handshaking`: TLS has yet to start.
    bool admit(QTcpSocket* socket, bool handshaking);
    int openConnections() const;

private:
    std::shared_ptr<GuardRegistry> registry_;  // shared with the watchers, which may outlive this
};

// TLS is up on a connection admitted as handshaking.
void handshakeDone(QTcpSocket* socket);
// The connection becomes a WebSocket, whose own limits apply from now on; it still counts.
void releaseConnection(QTcpSocket* socket);

class GuardedTcpServer : public QTcpServer {
public:
    explicit GuardedTcpServer(const GuardRules& rules, QObject* parent = nullptr);
    int openConnections() const { return guard_.openConnections(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionGuard guard_;
};

// Takes over QSslServer's handshakes, which count against its pending
// connections for everybody, to bound them per peer instead.
class GuardedSslServer : public QSslServer {
public:
    explicit GuardedSslServer(const GuardRules& rules, QObject* parent = nullptr);
    int openConnections() const { return guard_.openConnections(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionGuard guard_;
};

}  // namespace qv::web
