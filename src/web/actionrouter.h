#pragma once

#include "actions/linkcommands.h"
#include "frontends/clientactions.h"
#include "panelmessages.h"

#include <QObject>

namespace qv::web {

// One open WebSocket; 0 for a request over plain HTTP, which hears no end.
using ClientKey = quint64;

// Takes the page's actions to the action layer as the web's, each session
// counted as one client of the front ends' shared account, and tells the
// page that asked when its action ends.
class ActionRouter : public QObject {
    Q_OBJECT
public:
    explicit ActionRouter(frontends::ClientActions& clients, QObject* parent = nullptr);

    actions::Queued take(const QByteArray& session, ClientKey client, const PanelRequest& request,
                         const actions::ClientIdentity& identity);
    void stop(const actions::ClientIdentity& identity);
    // The link's open (true) or close for the web; empty when taken up, else why not.
    QString link(bool open, const actions::ClientIdentity& identity = {});
    // Null: the page cannot open or close the link (the main window does).
    void setLinkCommands(actions::LinkCommands* link) { link_ = link; }
    actions::LinkCommands* linkCommands() const { return link_; }
    // What the session still has waiting is dropped: nobody is left to see it.
    void sessionEnded(const QByteArray& session);
    void clientGone(ClientKey client);

Q_SIGNALS:
    void ended(qv::web::ClientKey client, double ref, qv::PlanId id, const QString& outcome, const QString& message);

private:
    actions::Queued queue(const PanelRequest& request);

    frontends::ClientActions& clients_;
    actions::LinkCommands* link_ = nullptr;
};

}  // namespace qv::web
