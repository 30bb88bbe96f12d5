/*
 * Sends the page's requests on as the web front end. take registers the asker with ClientActions,
 * which calls queue to turn the request's kind into an execute, scene or power call with origin
 * Web. ClientActions' reports of ended actions asked for from the web are passed on as the ended
 * signal, with the outcome given as a name.
 */
#include "actionrouter.h"

namespace qv::web {

using actions::Origin;
using actions::Queued;
using frontends::FrontEnd;

ActionRouter::ActionRouter(frontends::ClientActions& clients, QObject* parent)
    : QObject(parent)
    , clients_(clients)
{
    connect(&clients_, &frontends::ClientActions::ended, this,
            [this](const frontends::Asker& asker, PlanId id, PlanOutcome outcome, const QString& message) {
                if (asker.frontEnd == FrontEnd::Web)
                    Q_EMIT ended(asker.listener, asker.ref, id, outcomeName(outcome), message);
            });
}

Queued ActionRouter::take(const QByteArray& session, ClientKey client, const PanelRequest& request,
                          const actions::ClientIdentity& identity)
{
    // A request that is not an action is answered with id 0 and a reason and never reaches
    // ClientActions.
    if (!request.isAction())
        return {0, QStringLiteral("not an action")};
    const frontends::Taken taken =
        clients_.take({FrontEnd::Web, session, client, request.ref, identity}, [&] { return queue(request); });
    // An action that had already ended is reported through the event queue, after the caller's
    // reply; client 0, plain HTTP, has no socket to tell.
    if (taken.endedAlready && client != 0) {
        // After the caller's reply that it was queued.
        QMetaObject::invokeMethod(
            this,
            [this, client, ref = request.ref, id = taken.queued.id, ending = *taken.endedAlready] {
                Q_EMIT ended(client, ref, id, outcomeName(ending.outcome), ending.message);
            },
            Qt::QueuedConnection);
    }
    return taken.queued;
}

Queued ActionRouter::queue(const PanelRequest& r)
{
    auto& layer = clients_.actions();
    switch (r.kind) {
    case RequestKind::Execute: return layer.execute(r.selection, r.signalType, r.channel, Origin::Web);
    case RequestKind::Scene: return layer.scene(r.sceneOp, r.scene, Origin::Web);
    case RequestKind::Power: return layer.power(r.on, Origin::Web);
    case RequestKind::Stop:
    case RequestKind::Ping:
    case RequestKind::Link: break;
    }
    return {0, QStringLiteral("not an action")};
}

void ActionRouter::stop(const actions::ClientIdentity& identity)
{
    // asking lives until the call returns, so the stop is made under the caller's identity.
    const actions::AskingClient asking(clients_.actions(), identity);
    clients_.actions().stop(Origin::Web);
}

QString ActionRouter::link(bool open, const actions::ClientIdentity& identity)
{
    if (!link_)
        return QStringLiteral("the link is opened and closed in the main window");
    const actions::AskingClient asking(clients_.actions(), identity);
    return open ? link_->open(Origin::Web) : link_->close(Origin::Web);
}

void ActionRouter::sessionEnded(const QByteArray& session)
{
    clients_.clientLeft(FrontEnd::Web, session);
}

void ActionRouter::clientGone(ClientKey client)
{
    clients_.listenerLeft(FrontEnd::Web, client);
}

}  // namespace qv::web
