#include "connectionguard.h"

#include "frontends/loginthrottle.h"
#include "replyheaders.h"

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace qv::web {

class ConnectionWatch;

struct GuardRegistry {
    GuardRules rules;
    std::vector<ConnectionWatch*> watches;  // every connection admitted and not yet gone
};

namespace {

const QString kWatchName = QStringLiteral("qv_connection_watch");
constexpr int kLingerMs = 1000;

void turnAway(QTcpSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

}  // namespace

class ConnectionWatch : public QObject {
public:
    ConnectionWatch(QTcpSocket* socket, std::shared_ptr<GuardRegistry> registry, QByteArray peer, bool handshaking,
                    bool onKeptPlace)
        : QObject(socket)
        , socket_(socket)
        , registry_(std::move(registry))
        , rules_(registry_->rules)
        , peer_(std::move(peer))
        , framing_(rules_.framing)
        , handshaking_(handshaking)
        , onKeptPlace_(onKeptPlace)
    {
        registry_->watches.push_back(this);
        setObjectName(kWatchName);
        silentSince_.start();
        // Made before the HTTP server's own, so this one sees every block first.
        reading_ = connect(socket_, &QTcpSocket::readyRead, this, &ConnectionWatch::readable);
        ending_ = connect(socket_, &QTcpSocket::disconnected, this, [this] { stopTimers(); });
        for (QTimer* t : {&silence_, &request_, &admission_})
            t->setSingleShot(true);
        connect(&silence_, &QTimer::timeout, this, &ConnectionWatch::closeNow);
        connect(&request_, &QTimer::timeout, this, [this] {
            refuse(408, "Request Timeout", QStringLiteral("request too slow"));
        });
        connect(&admission_, &QTimer::timeout, this, &ConnectionWatch::admissionOver);
        if (onKeptPlace_)
            admission_.start(rules_.sessionProofDeadline);
        else if (handshaking_)
            admission_.start(rules_.handshakeDeadline);
        if (!handshaking_)
            silence_.start(rules_.idle);
    }
    ~ConnectionWatch() override { leave(); }

    const QByteArray& peer() const { return peer_; }
    // Not a WebSocket yet: it counts against its peer's few.
    bool unfinished() const { return !released_; }
    // Between requests, or before the first: closing it loses nothing.
    bool silent() const
    {
        return !released_ && !refused_ && !handshaking_ && !framing_.inRequest() && !framing_.upgraded();
    }
    qint64 silentFor() const { return silentSince_.elapsed(); }

    void handshakeDone()
    {
        handshaking_ = false;
        silentSince_.start();
        if (!onKeptPlace_)
            admission_.stop();
        silence_.start(rules_.idle);
    }

    // Still counted, no longer timed or measured.
    void release()
    {
        released_ = true;
        stopTimers();
        disconnect(reading_);
    }

    // Its place goes to a newcomer.
    void replace()
    {
        leave();
        closeNow();
    }

private:
    void leave()
    {
        std::erase(registry_->watches, this);
    }

    void stopTimers()
    {
        silence_.stop();
        request_.stop();
        admission_.stop();
    }

    void readable()
    {
        // Qt's server reads within a transaction until a request is complete:
        // what is available is what came since it last read.
        framing_.feed(socket_->peek(socket_->bytesAvailable()));
        silence_.start(rules_.idle);
        if (const auto fault = framing_.fault())
            return refuse(statusOf(*fault), reasonOf(*fault), explanationOf(*fault));
        if (onKeptPlace_ && !provedSession_ && framing_.firstHead()) {
            if (!rules_.liveSession || !rules_.liveSession(framing_.firstHead()->cookie))
                return refuse(503, "Service Unavailable", QStringLiteral("too many connections; try again shortly"));
            provedSession_ = true;
            admission_.stop();
        }
        timeRequest();
    }

    // The deadlines run from a request's first byte; later bytes do not move them.
    void timeRequest()
    {
        if (framing_.requestsComplete() != seenComplete_) {
            seenComplete_ = framing_.requestsComplete();
            silentSince_.start();
        }
        if (!framing_.inRequest()) {
            request_.stop();
            return;
        }
        if (framing_.requestsBegun() != timedRequest_) {
            timedRequest_ = framing_.requestsBegun();
            timingBody_ = false;
            requestClock_.start();
            request_.start(rules_.headDeadline);
        }
        if (framing_.inBody() && !timingBody_) {
            timingBody_ = true;
            request_.start(std::max<qint64>(0, rules_.bodyDeadline.count() - requestClock_.elapsed()));
        }
    }

    void admissionOver()
    {
        // Nothing said at all (or no TLS): nothing to answer.
        if (handshaking_ || framing_.requestsBegun() == 0)
            return closeNow();
        refuse(503, "Service Unavailable", QStringLiteral("too many connections; try again shortly"));
    }

    // Answered and closed; what the client still sends is read and dropped
    // for a moment, since closing while it sends would reset the connection
    // and lose the answer.
    void refuse(int status, const QByteArray& reason, const QString& error)
    {
        if (refused_)
            return;
        refused_ = true;
        stopTimers();
        // Nobody else reads this connection again.
        disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
        socket_->write(closingErrorReply(status, reason, error, rules_.https));
        if (socket_->isTransactionStarted())
            socket_->commitTransaction();  // the part read so far is dropped too
        connect(socket_, &QTcpSocket::readyRead, this, [this] { socket_->skip(socket_->bytesAvailable()); });
        socket_->skip(socket_->bytesAvailable());
        silence_.start(kLingerMs);
    }

    void closeNow()
    {
        if (released_)
            return;
        const bool orphaned = !ending_;  // the HTTP server gave up on it
        socket_->abort();
        if (orphaned)
            socket_->deleteLater();
    }

    QTcpSocket* socket_;
    std::shared_ptr<GuardRegistry> registry_;
    const GuardRules& rules_;
    QByteArray peer_;
    RequestFraming framing_;
    QMetaObject::Connection reading_;
    QMetaObject::Connection ending_;
    QTimer silence_;
    QTimer request_;
    QTimer admission_;  // the TLS handshake, or the session cookie on a kept place
    QElapsedTimer requestClock_;
    QElapsedTimer silentSince_;
    quint64 timedRequest_ = 0;
    quint64 seenComplete_ = 0;
    bool timingBody_ = false;
    bool handshaking_;
    bool onKeptPlace_;
    bool provedSession_ = false;
    bool refused_ = false;
    bool released_ = false;
};

namespace {

ConnectionWatch* watchOf(QTcpSocket* socket)
{
    auto* watch = socket->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly);
    return static_cast<ConnectionWatch*>(watch);
}

// The one silent longest among those that pass `eligible`, if any.
template <typename Eligible>
ConnectionWatch* silentLongest(const std::vector<ConnectionWatch*>& watches, Eligible eligible)
{
    ConnectionWatch* found = nullptr;
    for (ConnectionWatch* w : watches) {
        if (w->silent() && eligible(*w) && (!found || w->silentFor() > found->silentFor()))
            found = w;
    }
    return found;
}

}  // namespace

ConnectionGuard::ConnectionGuard(GuardRules rules)
    : registry_(std::make_shared<GuardRegistry>())
{
    registry_->rules = std::move(rules);
}

int ConnectionGuard::openConnections() const
{
    return int(registry_->watches.size());
}

bool ConnectionGuard::admit(QTcpSocket* socket, bool handshaking)
{
    const GuardRules& rules = registry_->rules;
    const std::vector<ConnectionWatch*>& watches = registry_->watches;
    const QByteArray peer = frontends::peerKey(socket->peerAddress());
    const auto ofPeer = std::count_if(watches.begin(), watches.end(),
                                      [&](const ConnectionWatch* w) { return w->unfinished() && w->peer() == peer; });
    if (ofPeer >= rules.maxUnfinishedPerPeer) {
        // Its own idle connection goes (a browser opens a new one only when
        // its others are busy); otherwise the peer waits for one of its own.
        ConnectionWatch* idle = silentLongest(watches, [&](const ConnectionWatch& w) { return w.peer() == peer; });
        if (!idle) {
            turnAway(socket);
            return false;
        }
        idle->replace();
    }
    bool onKeptPlace = false;
    if (int(watches.size()) >= rules.maxConnections) {
        // A connection that has sent nothing for a while gives its place; one
        // just opened has not had the time to.
        ConnectionWatch* idle = silentLongest(
            watches, [&](const ConnectionWatch& w) { return w.silentFor() >= rules.silentEnoughToReplace.count(); });
        if (idle) {
            idle->replace();
        } else if (int(watches.size()) < rules.maxConnections + rules.placesForSessions) {
            onKeptPlace = true;
        } else {
            turnAway(socket);
            return false;
        }
    }
    new ConnectionWatch(socket, registry_, peer, handshaking, onKeptPlace);
    return true;
}

void handshakeDone(QTcpSocket* socket)
{
    if (ConnectionWatch* watch = watchOf(socket))
        watch->handshakeDone();
}

void releaseConnection(QTcpSocket* socket)
{
    if (ConnectionWatch* watch = watchOf(socket))
        watch->release();
}

GuardedTcpServer::GuardedTcpServer(const GuardRules& rules, QObject* parent)
    : QTcpServer(parent)
    , guard_(rules)
{
    setMaxPendingConnections(rules.maxConnections + rules.placesForSessions);
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (guard_.admit(socket, false))
        addPendingConnection(socket);
}

GuardedSslServer::GuardedSslServer(const GuardRules& rules, QObject* parent)
    : QSslServer(parent)
    , guard_(rules)
{
    setMaxPendingConnections(rules.maxConnections + rules.placesForSessions);
}

void GuardedSslServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(sslConfiguration());
    if (!guard_.admit(socket, true))
        return;
    // Until the HTTP server takes it, it is this server's to delete.
    const auto untaken = connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::encrypted, this, [this, socket, untaken] {
        disconnect(untaken);
        socket->disconnect(this);
        handshakeDone(socket);
        addPendingConnection(socket);
    });
    socket->startServerEncryption();
}

}  // namespace qv::web
