/*
 * Carries remote control commands into the shared FrontEndActions and tells each client how its
 * actions ended. The server calls handle for every command, and action verbs go through run. The
 * returned plan id is kept in owners_ against the client. When actionEnded fires, the owner is
 * looked up, dropped and sent a done or stopped line. A plan that ends inside run, before its id
 * is known, is held in endedWhileHandling_ so that handle can answer it in the same reply.
 */
#include "control/controlbridge.h"

namespace qv::ui {

using namespace control;
using actions::Origin;

// Played gives the done line; every other outcome gives the stopped line.
QByteArray endReply(PlanId id, PlanOutcome outcome)
{
    return outcome == PlanOutcome::Played ? reply::done(id) : reply::stopped(id);
}

ControlBridge::ControlBridge(ListenAddress address, QByteArray token, actions::FrontEndActions& actions,
                             ServerLimits limits, QObject* parent)
    : QObject(parent)
    , actions_(actions)
{
    // The server gets two callbacks: the wall size, read fresh from the actions on each call, and
    // handle for every command.
    server_ = std::make_unique<ControlServer>(
        std::move(address), std::move(token),
        [this] {
            const actions::WallView wall = actions_.wall();
            return WallSize{wall.rows, wall.columns};
        },
        [this](ClientId client, const Command& command) { return handle(client, command); }, limits);
    connect(server_.get(), &ControlServer::clientCountChanged, this, &ControlBridge::clientCountChanged);
    connect(server_.get(), &ControlServer::clientGone, this, &ControlBridge::clientGone);
    connect(server_.get(), &ControlServer::authFailed, this, [this](const QHostAddress& peer) {
        actions_.loginRefused(actions::Origin::Remote, peer.toString());
    });
    // The outcome message is dropped, because clients only hear done or stopped.
    connect(&actions_, &actions::FrontEndActions::actionEnded, this,
            [this](PlanId id, PlanOutcome outcome, const QString&) { actionEnded(id, outcome); });
}

ControlBridge::~ControlBridge() = default;

bool ControlBridge::start(QString* error)
{
    return server_->listen(error);
}

int ControlBridge::actionsWaiting(ClientId client) const
{
    int n = 0;
    // This is a linear count over owners_, which handle keeps at no more than kMaxRemoteBacklog
    // entries.
    for (const auto& [id, owner] : owners_)
        n += owner == client ? 1 : 0;
    return n;
}

QList<QByteArray> ControlBridge::handle(ClientId client, const Command& command)
{
    // Status and Stop are answered at once and count against neither limit.
    switch (command.verb) {
    case Verb::Status:
        return {status()};
    case Verb::Stop:
        actions_.stop(Origin::Remote);
        return {reply::kStop};
    default:
        break;
    }
    if (!command.isAction())
        return {reply::error(QStringLiteral("unexpected command"))};
    // One client must not tie up the wall for hours with a backlog of its own,
    // nor many clients (or one reconnecting) with theirs together.
    if (actionsWaiting(client) >= kMaxActionsPerClient)
        return {reply::error(errors::kTooManyActions)};
    // This limit counts all clients together: with 64 plans waiting in owners_, any client's next
    // action is refused.
    if (int(owners_.size()) >= kMaxRemoteBacklog)
        return {reply::error(errors::kTooManyRemoteActions)};

    // The depth tells actionEnded that a plan without an owner may be the one run is queuing right
    // now.
    ++handlingDepth_;
    const actions::Queued queued = run(command);
    --handlingDepth_;
    QList<QByteArray> lines;
    if (!queued.ok()) {
        lines << reply::error(queued.error);
    } else {
        lines << reply::ok(queued.id);
        // A plan that already ended inside run gets its end line right after ok, in the same
        // reply, and is never entered in owners_.
        if (const auto ended = endedWhileHandling_.find(queued.id); ended != endedWhileHandling_.end())
            lines << endReply(queued.id, ended->second);
        else
            owners_[queued.id] = client;
    }
    // Only the outermost handle clears the record, so a nested call cannot drop entries an outer
    // one still needs.
    if (handlingDepth_ == 0)
        endedWhileHandling_.clear();
    return lines;
}

actions::Queued ControlBridge::run(const Command& command)
{
    switch (command.verb) {
    case Verb::SceneSave: return actions_.scene(actions::SceneOp::Save, command.scene, Origin::Remote);
    case Verb::SceneShow: return actions_.scene(actions::SceneOp::Show, command.scene, Origin::Remote);
    case Verb::SceneRecall: return actions_.scene(actions::SceneOp::Recall, command.scene, Origin::Remote);
    case Verb::Execute:
        return actions_.execute(command.selection, command.signalType, command.channel, Origin::Remote);
    case Verb::PowerOn:
    case Verb::PowerOff: return actions_.power(command.verb == Verb::PowerOn, Origin::Remote);
    case Verb::Frame: return actions_.unitCommand(command.selection, command.command, command.value, Origin::Remote);
    case Verb::Auth:
    case Verb::Stop:
    case Verb::Status: break;
    }
    // The non-action verbs are filtered out by handle before run is called; if one gets here, it
    // comes back as an error with id 0.
    return {0, QStringLiteral("unexpected command")};
}

QByteArray ControlBridge::status() const
{
    const actions::WallView wall = actions_.wall();
    const actions::ProgressView p = actions_.progress();
    QString link = QStringLiteral("closed");
    switch (actions_.linkState()) {
    case actions::LinkState::Open: link = QStringLiteral("open"); break;
    case actions::LinkState::Reconnecting: link = QStringLiteral("reconnecting"); break;
    default: break;
    }
    // For example, the result reads "status link=open busy=1 queued=3 rows=2 cols=4". Any link
    // state other than open or reconnecting reads closed.
    return QStringLiteral("status link=%1 busy=%2 queued=%3 rows=%4 cols=%5")
        .arg(link)
        .arg(p.busy ? 1 : 0)
        .arg(p.queued)
        .arg(wall.rows)
        .arg(wall.columns)
        .toLatin1();
}

void ControlBridge::actionEnded(PlanId id, PlanOutcome outcome)
{
    const auto it = owners_.find(id);
    if (it == owners_.end()) {
        // Outside handle, the end of an unowned plan is ignored.
        if (handlingDepth_ > 0)
            endedWhileHandling_[id] = outcome;
        return;
    }
    const ClientId client = it->second;
    // The entry goes before the send, so the plan no longer counts against the client's limits.
    owners_.erase(it);
    server_->send(client, endReply(id, outcome));
}

void ControlBridge::clientGone(ClientId client)
{
    // What it left waiting goes with it; what already plays finishes.
    QList<PlanId> waiting;
    // The ids are collected first because the loop below erases from owners_, and erasing while
    // iterating over it would break the iteration.
    for (const auto& [id, owner] : owners_) {
        if (owner == client)
            waiting << id;
    }
    for (PlanId id : waiting) {
        // A plan that cancel accepts keeps its entry for actionEnded to remove. A plan that cancel
        // refuses is dropped now, so its end finds no owner and sends nothing.
        if (!actions_.cancel(id))
            owners_.erase(id);  // playing: it ends, but nobody hears of it
    }
}

}  // namespace qv::ui
