#include "actionrouter.h"

#include "control/controlcommand.h"

namespace qv::web {

using actions::Origin;
using actions::Queued;

ActionRouter::ActionRouter(actions::FrontEndActions& actions, int maxWaitingPerSession, QObject* parent)
    : QObject(parent)
    , actions_(actions)
    , maxWaiting_(maxWaitingPerSession)
{
    connect(&actions_, &actions::FrontEndActions::actionEnded, this, &ActionRouter::actionEnded);
}

int ActionRouter::waiting(const QByteArray& session) const
{
    int n = 0;
    for (const auto& [id, owner] : owners_)
        n += owner.session == session ? 1 : 0;
    return n;
}

Queued ActionRouter::take(const QByteArray& session, ClientKey client, const PanelRequest& request)
{
    if (!request.isAction())
        return {0, QStringLiteral("not an action")};
    // One tablet must not tie up the wall for hours with a backlog of its own.
    if (waiting(session) >= maxWaiting_)
        return {0, control::errors::kTooManyActions};
    ++handling_;
    const Queued queued = queue(request);
    --handling_;
    if (queued.ok()) {
        if (const auto early = endedWhileHandling_.find(queued.id); early != endedWhileHandling_.end()) {
            // After the caller's reply that it was queued.
            QMetaObject::invokeMethod(
                this,
                [this, client, ref = request.ref, id = queued.id, outcome = early->second.first,
                 message = early->second.second] { Q_EMIT ended(client, ref, id, outcomeName(outcome), message); },
                Qt::QueuedConnection);
        } else {
            owners_[queued.id] = {session, client, request.ref};
        }
    }
    if (handling_ == 0)
        endedWhileHandling_.clear();
    return queued;
}

Queued ActionRouter::queue(const PanelRequest& r)
{
    switch (r.kind) {
    case RequestKind::Execute: return actions_.execute(r.selection, r.signalType, r.channel, Origin::Web);
    case RequestKind::Scene: return actions_.scene(r.sceneOp, r.scene, Origin::Web);
    case RequestKind::Power: return actions_.power(r.on, Origin::Web);
    case RequestKind::Stop:
    case RequestKind::Ping: break;
    }
    return {0, QStringLiteral("not an action")};
}

void ActionRouter::stop()
{
    actions_.stop(Origin::Web);
}

void ActionRouter::sessionEnded(const QByteArray& session)
{
    QList<PlanId> ids;
    for (auto& [id, owner] : owners_) {
        if (owner.session == session) {
            owner.client = 0;
            ids << id;
        }
    }
    for (PlanId id : ids)
        actions_.cancel(id);
}

void ActionRouter::clientGone(ClientKey client)
{
    for (auto& [id, owner] : owners_) {
        if (owner.client == client)
            owner.client = 0;
    }
}

void ActionRouter::actionEnded(PlanId id, PlanOutcome outcome, const QString& message)
{
    const auto it = owners_.find(id);
    if (it == owners_.end()) {
        if (handling_ > 0)
            endedWhileHandling_[id] = {outcome, message};
        return;
    }
    const Owner owner = it->second;
    owners_.erase(it);
    if (owner.client != 0)
        Q_EMIT ended(owner.client, owner.ref, id, outcomeName(outcome), message);
}

}  // namespace qv::web
