/*
 * Records which front-end client queued each action, caps how many may wait per client and from
 * all clients, and passes each ending on to the client that asked. An action's entry is removed
 * when it ends, and ended is emitted only if that client still listens. take() and actionEnded()
 * share a counter and a map for actions that end while queue() is still running.
 */
#include "frontends/clientactions.h"

#include "control/controlcommand.h"

namespace qv::frontends {

static_assert(ClientActions::kMaxPerClient == control::kMaxActionsPerClient);

ClientActions::ClientActions(actions::FrontEndActions& actions, QObject* parent)
    : QObject(parent)
    , actions_(actions)
    , tokenChecks_(&actions)
{
    connect(&actions_, &actions::FrontEndActions::actionEnded, this, &ClientActions::actionEnded);
}

int ClientActions::waiting(FrontEnd frontEnd, const QByteArray& client) const
{
    int n = 0;
    for (const auto& [id, owner] : owners_)
        n += owner.frontEnd == frontEnd && owner.client == client ? 1 : 0;
    return n;
}

Taken ClientActions::take(const Asker& asker, const std::function<actions::Queued()>& queue)
{
    if (waiting(asker.frontEnd, asker.client) >= kMaxPerClient)
        return {{0, control::errors::kTooManyActions}, std::nullopt};
    // The per-client cap is checked first, so a client at its own limit gets that error even when
    // all clients together are also full.
    if (waiting() >= kMaxFromAllClients)
        return {{0, control::errors::kTooManyRemoteActions}, std::nullopt};
    // The count stays nonzero while queue() runs, because an ending may arrive then, before this
    // id has an owner.
    ++taking_;
    Taken taken{[&] {
                    const actions::AskingClient asking(actions_, asker.identity);
                    return queue();
                }(),
                std::nullopt};
    --taking_;
    if (taken.queued.ok()) {
        // An action that ended during queue() gets no owner entry; the caller learns its outcome
        // from endedAlready instead of from the signal.
        if (const auto early = endedWhileTaking_.find(taken.queued.id); early != endedWhileTaking_.end())
            taken.endedAlready = early->second;
        else
            owners_[taken.queued.id] = asker;
    }
    // The map is cleared only when the outermost take returns, so a nested take does not drop
    // endings an outer one still looks for.
    if (taking_ == 0)
        endedWhileTaking_.clear();
    return taken;
}

void ClientActions::clientLeft(FrontEnd frontEnd, const QByteArray& client)
{
    QList<PlanId> theirs;
    for (auto& [id, owner] : owners_) {
        if (owner.frontEnd == frontEnd && owner.client == client) {
            // The listener is cleared before cancel, so if cancel ends the action at once,
            // actionEnded emits nothing for a client that has left.
            owner.listener = 0;
            theirs << id;
        }
    }
    for (PlanId id : theirs) {
        // The entry is erased at once, so the action no longer counts toward the caps, and its
        // later ending finds no owner.
        if (!actions_.cancel(id))
            owners_.erase(id);  // playing: it ends, but nobody hears of it
    }
}

void ClientActions::listenerLeft(FrontEnd frontEnd, quint64 listener)
{
    for (auto& [id, owner] : owners_) {
        // Entries stay, so these actions still count toward the caps; only their endings go
        // unheard.
        if (owner.frontEnd == frontEnd && owner.listener == listener)
            owner.listener = 0;
    }
}

void ClientActions::actionEnded(PlanId id, PlanOutcome outcome, const QString& message)
{
    const auto it = owners_.find(id);
    if (it == owners_.end()) {
        // Endings of unknown ids outside a take are dropped.
        if (taking_ > 0)
            endedWhileTaking_[id] = {outcome, message};
        return;
    }
    // The owner is copied out because erasing the entry makes the iterator invalid.
    const Asker owner = it->second;
    owners_.erase(it);
    if (owner.listener != 0)
        Q_EMIT ended(owner, id, outcome, message);
}

}  // namespace qv::frontends
