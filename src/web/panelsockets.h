#pragma once

#include "actionrouter.h"
#include "weblimits.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>

class QWebSocket;

namespace qv::web {

class SessionStore;

// The pages' live connections, once the HTTP side let them open: each
// hears every change of the wall, the sources, the scenes,
// the link, the progress and the journal, and may ask for actions.
class PanelSockets : public QObject {
    Q_OBJECT
public:
    PanelSockets(actions::FrontEndActions& actions, SessionStore& sessions, ActionRouter& router, const WebLimits& limits,
                 QObject* parent = nullptr);
    ~PanelSockets() override;

    void accept(std::unique_ptr<QWebSocket> socket);
    int count() const { return int(clients_.size()); }
    // Its pages go back to the login.
    void sessionEnded(const QByteArray& session);
    // Its pages go back to the login, told that the window revoked the device.
    void sessionRevoked(const QByteArray& session);
    // The link's state or the wait before its next attempt has changed.
    void linkChanged();

private:
    struct Client;
    void refuse(std::unique_ptr<QWebSocket> socket, const QString& why);
    void received(ClientKey key, const QString& text);
    void reply(ClientKey key, const QJsonObject& message);
    void send(Client& client, const QByteArray& bytes);
    void drop(ClientKey key);
    void broadcast(const QJsonObject& message);
    QJsonObject state(const actions::WallView& wall) const;
    void sendWall(actions::WallView now);
    QJsonObject linkJson() const;
    void markDirty(unsigned part);
    void flush();

    actions::FrontEndActions& actions_;
    SessionStore& sessions_;
    ActionRouter& router_;
    WebLimits limits_;
    std::map<ClientKey, std::unique_ptr<Client>> clients_;
    ClientKey nextKey_ = 1;
    // Changes are gathered and sent once per turn of the event loop, whatever
    // their number: an execute over 225 units is one update, not 225. A
    // posted call rather than a timer: it runs before the window's repaint,
    // which is posted at a lower priority and can take tens of ms.
    bool flushPosted_ = false;
    unsigned dirty_ = 0;
    QList<actions::JournalEntry> newEntries_;
    int chosenScene_ = 0;
    // The wall every connected page holds: a change goes out as the units
    // that differ from it. None until a page connects.
    std::optional<actions::WallView> shownWall_;
};

}  // namespace qv::web
