#pragma once

#include "actions/frontendactions.h"
#include "panelmessages.h"

#include <QObject>

#include <map>

namespace qv::web {

// One open WebSocket; 0 for a request over plain HTTP, which hears no end.
using ClientKey = quint64;

// Takes the page's actions to the action layer as the web's, keeps each
// session within its share of waiting actions, and tells the client that
// asked when its action ends.
class ActionRouter : public QObject {
    Q_OBJECT
public:
    ActionRouter(actions::FrontEndActions& actions, int maxWaitingPerSession, QObject* parent = nullptr);

    actions::Queued take(const QByteArray& session, ClientKey client, const PanelRequest& request);
    void stop();
    // What the session still has waiting is dropped: nobody is left to see it.
    void sessionEnded(const QByteArray& session);
    void clientGone(ClientKey client);

Q_SIGNALS:
    void ended(qv::web::ClientKey client, double ref, qv::PlanId id, const QString& outcome, const QString& message);

private:
    struct Owner {
        QByteArray session;
        ClientKey client = 0;
        double ref = 0;
    };
    actions::Queued queue(const PanelRequest& request);
    void actionEnded(PlanId id, PlanOutcome outcome, const QString& message);
    int waiting(const QByteArray& session) const;

    actions::FrontEndActions& actions_;
    int maxWaiting_;
    std::map<PlanId, Owner> owners_;
    // An action may end before the call that queued it returns (a plan without pauses).
    int handling_ = 0;
    std::map<PlanId, std::pair<PlanOutcome, QString>> endedWhileHandling_;
};

}  // namespace qv::web
