#pragma once

// The one account of what the front ends' clients have queued, shared by the
// remote control and the web panel: who owns each waiting action, how many a
// client and all clients together may have waiting, what goes when a client
// leaves, and whom to tell when an action ends.

#include "actions/frontendactions.h"
#include "frontends/tokenchecks.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>

namespace qv::frontends {

enum class FrontEnd { Remote, Web };

// Who queued an action.
struct Asker {
    FrontEnd frontEnd = FrontEnd::Remote;
    // Whose share it counts against and whose leaving drops it: a remote
    // connection, a web session.
    QByteArray client;
    // Who hears of its end: the remote connection, one page of the session; 0: nobody.
    quint64 listener = 0;
    // The asker's own name for the request, given back with its end.
    double ref = 0;
    // Who it is, for the journal.
    actions::ClientIdentity identity = {};
};

struct Ending {
    PlanOutcome outcome = PlanOutcome::Played;
    QString message;
};

struct Taken {
    actions::Queued queued;
    // It ended before take() returned (a plan without pauses plays at once):
    // the asker hears of it after its reply, and nothing of it is kept.
    std::optional<Ending> endedAlready;
};

class ClientActions : public QObject {
    Q_OBJECT
public:
    // One client must not tie up the wall for hours with a backlog of its own,
    // nor many clients (or one reconnecting), of either front end, with theirs together.
    static constexpr int kMaxPerClient = 16;
    static constexpr int kMaxFromAllClients = 64;

    explicit ClientActions(actions::FrontEndActions& actions, QObject* parent = nullptr);

    actions::FrontEndActions& actions() const { return actions_; }
    // The token budget, known peers and refusal summary every front end shares.
    TokenChecks& tokenChecks() { return tokenChecks_; }

    // Within the caps, queues with `queue` for `asker`; a refusal comes back
    // as Queued's error, with the remote control's wording.
    Taken take(const Asker& asker, const std::function<actions::Queued()>& queue);
    // The client has gone: what it left waiting is dropped, what already
    // plays finishes unheard and no longer counts.
    void clientLeft(FrontEnd frontEnd, const QByteArray& client);
    // The listener has gone, not its client: its actions go on, unheard.
    void listenerLeft(FrontEnd frontEnd, quint64 listener);

    int waiting(FrontEnd frontEnd, const QByteArray& client) const;
    int waiting() const { return int(owners_.size()); }

Q_SIGNALS:
    // An action of a front end's client ended; never for one whose asker left.
    void ended(const qv::frontends::Asker& asker, qv::PlanId id, qv::PlanOutcome outcome, const QString& message);

private:
    void actionEnded(PlanId id, PlanOutcome outcome, const QString& message);

    actions::FrontEndActions& actions_;
    TokenChecks tokenChecks_;
    std::map<PlanId, Asker> owners_;
    // Plans that ended while a take() was still under way; take() may run
    // inside another (a modal box runs an event loop).
    int taking_ = 0;
    std::map<PlanId, Ending> endedWhileTaking_;
};

}  // namespace qv::frontends
