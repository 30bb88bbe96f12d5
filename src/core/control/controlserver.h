#pragma once

#include "control/admission.h"
#include "control/controlcommand.h"
#include "control/linebudget.h"
#include "control/listenaddress.h"
#include "frontends/loginthrottle.h"
#include "frontends/tokenchecks.h"

#include <QHostAddress>
#include <QObject>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QTcpServer;

namespace qv::control {

struct ServerLimits {
    int maxClients = 8;  // one of them kept for this machine, one for peers that authorised lately
    // A client not yet authorised keeps its place this long however many come
    // after it, unless it is refused something.
    std::chrono::milliseconds grace = std::chrono::seconds(5);
    // Clients not yet authorised from one peer (an IPv6 /64) at most.
    int waitingPerPeer = 2;
    int maxLineBytes = kMaxLineBytes;
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(10);
    // With a token: from connecting to a good auth.
    std::chrono::milliseconds authTimeout = std::chrono::seconds(10);
    // Refused lines before a good auth (wrong tokens, commands, blank lines).
    int maxAuthFailures = 3;
    // After a wrong token, the next on that connection waits this long, doubling
    // up to the cap; so does the next of any connection of that peer that has
    // guessed wrong itself.
    std::chrono::milliseconds authDelay = std::chrono::milliseconds(250);
    std::chrono::milliseconds maxAuthDelay = std::chrono::seconds(5);
    // Replies that wait this long with nothing of them taken by the client: it is cut off.
    std::chrono::milliseconds unsentTimeout = std::chrono::seconds(30);
    // What the kernel holds of one client's replies (it may double it). Beyond
    // it, replies wait in the program, and nothing more of the client's input is
    // read until they leave.
    int sendBufferBytes = 64 * 1024;
    // Replies waiting in the program for one client at most; only plan endings
    // can pile up this far.
    qint64 maxUnsentBytes = 64 * 1024;
    // A client's input held beyond what the kernel holds for it.
    qint64 readBufferBytes = 16 * 1024;
    // A client's input read in one second at most; the rest waits for the next,
    // so that a runaway script cannot keep the window's thread busy.
    qint64 maxInputBytesPerSecond = 256 * 1024;
    // Lines handled, per client and for all clients, on top of the bytes.
    LineLimits lines;
    // Lines of one client handled before the others, the sequencer's timers
    // and the link have their turn.
    int linesPerTurn = 16;
};

// The remote control's TCP side: connections, lines, limits and the token.
// Commands of an authorised client go to the handler, whose answer is the
// reply line and whatever must follow it at once; later lines (an action's
// end) go out through send().
class ControlServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QList<QByteArray>(ClientId, const Command&)>;

    // `checks`: the token budget and known peers shared with the other front
    // ends; without them the server keeps its own.
    ControlServer(ListenAddress address, QByteArray token, std::function<WallSize()> wallSize, Handler handler,
                  ServerLimits limits = {}, frontends::TokenChecks* checks = nullptr, QObject* parent = nullptr);
    ~ControlServer() override;

    // False with the reason when the address cannot be listened on.
    bool listen(QString* error);
    quint16 port() const;
    int clientCount() const { return int(sessions_.size()); }
    // One line to one client (the line end is added); false when it has gone.
    bool send(ClientId client, const QByteArray& line);
    // Where a connected client is; null once it has gone.
    QHostAddress peerOf(ClientId client) const;

Q_SIGNALS:
    void clientCountChanged(int count);
    void clientGone(qv::control::ClientId client);
    // A wrong token; the token itself is never passed on.
    void authFailed(const QHostAddress& peer);

private:
    class Session;
    void accept();
    void sessionEnded(ClientId id);
    // The peer has given wrong tokens lately.
    bool guessing(const QHostAddress& peer) const { return throttle_.failures(peer) > 0; }

    ListenAddress address_;
    QByteArray token_;
    std::function<WallSize()> wallSize_;
    Handler handler_;
    ServerLimits limits_;
    frontends::LoginThrottle throttle_;
    std::unique_ptr<frontends::TokenChecks> ownChecks_;
    frontends::TokenChecks& checks_;
    LineBudget lines_;
    QTcpServer* server_;
    std::map<ClientId, Session*> sessions_;
    // Peers whose clients were pushed out for a newcomer, and when.
    std::map<QByteArray, std::chrono::steady_clock::time_point> pushedOut_;
    ClientId nextId_ = 1;
};

}  // namespace qv::control
