/*
 * Connects a ControlServer to the front ends' shared action account. The server calls handle() for
 * each parsed line and wallSize for each line's selections. Status, stop and timed commands are
 * answered at once, and actions are queued through ClientActions under the client's decimal id and
 * answered with ok. The account's ended signal later brings done or stopped back to the client
 * that queued the plan, and leaving clients and wrong tokens are reported to the account and its
 * token checks.
 */
#include "control/controlbridge.h"

namespace qv::control {

using actions::Origin;
using frontends::FrontEnd;

namespace {

// The same name is given to take() when a plan is queued and to clientLeft() when the client goes;
// for example, client 12 is "12" in both.
QByteArray clientName(ClientId client)
{
    return QByteArray::number(client);
}

}  // namespace

// Played becomes "done N"; any other outcome becomes "stopped N".
QByteArray endReply(PlanId id, PlanOutcome outcome)
{
    return outcome == PlanOutcome::Played ? reply::done(id) : reply::stopped(id);
}

ControlBridge::ControlBridge(ListenAddress address, QByteArray token, frontends::ClientActions& clients,
                             ServerLimits limits, QObject* parent)
    : QObject(parent)
    , clients_(clients)
    , actions_(clients.actions())
{
    server_ = std::make_unique<ControlServer>(
        std::move(address), std::move(token), [this] { return actions_.wallSize(); },
        [this](ClientId client, const Command& command) { return handle(client, command); }, limits,
        &clients.tokenChecks());
    connect(server_.get(), &ControlServer::clientCountChanged, this, &ControlBridge::clientCountChanged);
    connect(server_.get(), &ControlServer::clientGone, this,
            [this](ClientId client) { clients_.clientLeft(FrontEnd::Remote, clientName(client)); });
    connect(server_.get(), &ControlServer::authFailed, this, [this](const QHostAddress& peer) {
        clients_.tokenChecks().refused(Origin::Remote, peer, frontends::TokenChecks::Clock::now());
    });
    // The text argument of ended is dropped, so a remote client learns only the id and whether the
    // plan played.
    connect(&clients_, &frontends::ClientActions::ended, this,
            [this](const frontends::Asker& asker, PlanId id, PlanOutcome outcome, const QString&) {
                actionEnded(asker, id, outcome);
            });
}

ControlBridge::~ControlBridge() = default;

bool ControlBridge::start(QString* error)
{
    return server_->listen(error);
}

// Status, stop and the timed verbs reply with one line straight away; every other action verb goes
// through the shared account, which may refuse it with an error line.
QList<QByteArray> ControlBridge::handle(ClientId client, const Command& command)
{
    switch (command.verb) {
    case Verb::Status:
        return {status()};
    case Verb::Stop: {
        const actions::AskingClient asking(actions_, identity(client));
        actions_.stop(Origin::Remote);
        return {reply::kStop};
    }
    case Verb::Timed:
        return switchTimed(client, command);
    case Verb::TimedStatus:
        return {timed_ ? timedStatus() : reply::error(QStringLiteral("no timed functions here"))};
    default:
        break;
    }
    if (!command.isAction())
        return {reply::error(QStringLiteral("unexpected command"))};
    const frontends::Taken taken =
        clients_.take({FrontEnd::Remote, clientName(client), client, 0, identity(client)}, [&] { return run(command); });
    if (!taken.queued.ok())
        return {reply::error(taken.queued.error)};
    QList<QByteArray> lines{reply::ok(taken.queued.id)};
    // If the plan already ended by the time take() returns, its end line follows the ok line in
    // the same reply, so the client never sees an end before its ok.
    if (taken.endedAlready)
        lines << endReply(taken.queued.id, taken.endedAlready->outcome);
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
    case Verb::Status:
    case Verb::Timed:
    case Verb::TimedStatus: break;
    }
    // Verbs that queue no plan land here; handle() filters them out with isAction() first.
    return {0, QStringLiteral("unexpected command")};
}

actions::ClientIdentity ControlBridge::identity(ClientId client) const
{
    // An id the server no longer holds gives a null address, whose text is empty.
    return {server_->peerOf(client).toString(), {}};
}

QByteArray ControlBridge::status() const
{
    const WallSize wall = actions_.wallSize();
    const actions::ProgressView p = actions_.progress();
    // Any link state other than open or reconnecting reads as closed, e.g. "status link=open
    // busy=1 queued=3 rows=4 cols=6".
    QString link = QStringLiteral("closed");
    switch (actions_.linkState()) {
    case actions::LinkState::Open: link = QStringLiteral("open"); break;
    case actions::LinkState::Reconnecting: link = QStringLiteral("reconnecting"); break;
    default: break;
    }
    return QStringLiteral("status link=%1 busy=%2 queued=%3 rows=%4 cols=%5")
        .arg(link)
        .arg(p.busy ? 1 : 0)
        .arg(p.queued)
        .arg(wall.rows)
        .arg(wall.columns)
        .toLatin1();
}

QList<QByteArray> ControlBridge::switchTimed(ClientId client, const Command& command)
{
    if (!timed_)
        return {reply::error(QStringLiteral("no timed functions here"))};
    const actions::AskingClient asking(actions_, identity(client));
    const QString why = timed_->setRunning(command.timed, command.run, Origin::Remote);
    // A non-empty reason from setRunning is a refusal and is sent back as the error text.
    if (!why.isEmpty())
        return {reply::error(why)};
    return {QStringLiteral("ok %1 %2")
                .arg(actions::timedFunctionName(command.timed), command.run ? u"on" : u"off")
                .toLatin1()};
}

// "timed matrix-browse=0 scene-browse=0 matrix-cycle=1 scene-cycle=0 schedule=1"
QByteArray ControlBridge::timedStatus() const
{
    QString line = QStringLiteral("timed");
    for (const actions::TimedFunction f : actions::kTimedFunctions)
        line += QStringLiteral(" %1=%2").arg(actions::timedFunctionName(f)).arg(timed_->running(f) ? 1 : 0);
    return line.toLatin1();
}

void ControlBridge::actionEnded(const frontends::Asker& asker, PlanId id, PlanOutcome outcome)
{
    // Ends of plans queued by other front ends are ignored; if the remote client has left, send()
    // returns false and the line is dropped.
    if (asker.frontEnd == FrontEnd::Remote)
        server_->send(asker.listener, endReply(id, outcome));
}

}  // namespace qv::control
