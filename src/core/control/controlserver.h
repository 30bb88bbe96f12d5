#pragma once

#include "control/controlcommand.h"
#include "control/listenaddress.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QTcpServer;

namespace qv::control {

// Names one connection for as long as the server runs; never reused.
using ClientId = quint64;

struct ServerLimits {
    int maxClients = 8;
    int maxLineBytes = kMaxLineBytes;
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(10);
    int maxAuthFailures = 3;
    // Replies a client leaves unread; beyond this it is cut off.
    qint64 maxUnsentBytes = 64 * 1024;
};

// The remote control's TCP side: connections, lines, limits and the token.
// Commands of an authorised client go to the handler, whose answer is the
// reply line and whatever must follow it at once; later lines (an action's
// end) go out through send().
class ControlServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<QList<QByteArray>(ClientId, const Command&)>;

    ControlServer(ListenAddress address, QByteArray token, std::function<WallSize()> wallSize, Handler handler,
                  ServerLimits limits = {}, QObject* parent = nullptr);
    ~ControlServer() override;

    // False with the reason when the address cannot be listened on.
    bool listen(QString* error);
    quint16 port() const;
    int clientCount() const { return int(sessions_.size()); }
    // One line to one client (the line end is added); false when it has gone.
    bool send(ClientId client, const QByteArray& line);

Q_SIGNALS:
    void clientCountChanged(int count);
    void clientGone(qv::control::ClientId client);

private:
    class Session;
    void accept();
    void sessionEnded(ClientId id);

    ListenAddress address_;
    QByteArray token_;
    std::function<WallSize()> wallSize_;
    Handler handler_;
    ServerLimits limits_;
    QTcpServer* server_;
    std::map<ClientId, Session*> sessions_;
    ClientId nextId_ = 1;
};

}  // namespace qv::control
