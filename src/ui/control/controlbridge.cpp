#include "control/controlbridge.h"

#include "link/frames.h"

namespace qv::ui {

using namespace control;

QByteArray endReply(PlanId id, PlanOutcome outcome)
{
    return outcome == PlanOutcome::Played ? reply::done(id) : reply::stopped(id);
}

ControlBridge::ControlBridge(ListenAddress address, QByteArray token, Sequencer& sequencer, ControlTargets targets,
                             ServerLimits limits, QObject* parent)
    : QObject(parent)
    , sequencer_(sequencer)
    , targets_(std::move(targets))
{
    server_ = std::make_unique<ControlServer>(
        std::move(address), std::move(token), targets_.wallSize,
        [this](ClientId client, const Command& command) { return handle(client, command); }, limits);
    connect(server_.get(), &ControlServer::clientCountChanged, this, &ControlBridge::clientCountChanged);
    connect(&sequencer_, &Sequencer::planEnded, this, &ControlBridge::planEnded);
}

ControlBridge::~ControlBridge() = default;

bool ControlBridge::start(QString* error)
{
    return server_->listen(error);
}

int ControlBridge::actionsWaiting(ClientId client) const
{
    int n = 0;
    for (const auto& [id, owner] : owners_)
        n += owner == client ? 1 : 0;
    return n;
}

QList<QByteArray> ControlBridge::handle(ClientId client, const Command& command)
{
    switch (command.verb) {
    case Verb::Status:
        return {status()};
    case Verb::Stop:
        if (targets_.stop)
            targets_.stop();
        return {reply::kStop};
    default:
        break;
    }
    if (!command.isAction())
        return {reply::error(QStringLiteral("unexpected command"))};
    if (targets_.closing && targets_.closing())
        return {reply::error(errors::kClosing)};
    if (!targets_.linkOpen || !targets_.linkOpen())
        return {reply::error(errors::kLinkClosed)};
    // One client must not tie up the wall for hours with a backlog of its own.
    if (actionsWaiting(client) >= kMaxActionsPerClient)
        return {reply::error(errors::kTooManyActions)};

    ++handlingDepth_;
    const std::optional<PlanId> id = run(command);
    --handlingDepth_;
    QList<QByteArray> lines;
    if (!id) {
        lines << reply::error(QStringLiteral("unknown signal type %1").arg(command.signalType));
    } else {
        lines << reply::ok(*id);
        if (const auto ended = endedWhileHandling_.find(*id); ended != endedWhileHandling_.end())
            lines << endReply(*id, ended->second);
        else
            owners_[*id] = client;
    }
    if (handlingDepth_ == 0)
        endedWhileHandling_.clear();
    return lines;
}

std::optional<PlanId> ControlBridge::run(const Command& command)
{
    switch (command.verb) {
    case Verb::SceneSave:
    case Verb::SceneRecall:
    case Verb::SceneShow:
        return targets_.scene(command.verb, command.scene);
    case Verb::Execute:
        return targets_.execute(command.selection, command.signalType, command.channel);
    case Verb::PowerOn:
    case Verb::PowerOff: {
        // The whole wall, as the light-up at start does, whatever the grid's selection.
        Plan plan;
        sendSixBytes(plan, targets_.wallLink(), unitFrame(kWholeWall, cmd::Power, command.verb == Verb::PowerOn ? 1 : 0));
        return targets_.play(plan);
    }
    case Verb::Frame: {
        // The given block: neither front-end addressing nor the operator's one-shot flag applies.
        Addressing a;
        a.selection = command.selection;
        a.backEnd = true;
        a.overrideFlag = false;
        Plan plan;
        sendToSelection(plan, targets_.wallLink(), a, command.command, command.value);
        return targets_.play(plan);
    }
    case Verb::Auth:
    case Verb::Stop:
    case Verb::Status:
        break;
    }
    return std::nullopt;
}

QByteArray ControlBridge::status() const
{
    const WallSize wall = targets_.wallSize ? targets_.wallSize() : WallSize{};
    const bool open = targets_.linkOpen && targets_.linkOpen();
    return QStringLiteral("status link=%1 busy=%2 queued=%3 rows=%4 cols=%5")
        .arg(open ? QStringLiteral("open") : QStringLiteral("closed"))
        .arg(sequencer_.isBusy() ? 1 : 0)
        .arg(sequencer_.pendingPlans())
        .arg(wall.rows)
        .arg(wall.columns)
        .toLatin1();
}

void ControlBridge::planEnded(PlanId id, PlanOutcome outcome)
{
    const auto it = owners_.find(id);
    if (it == owners_.end()) {
        if (handlingDepth_ > 0)
            endedWhileHandling_[id] = outcome;
        return;
    }
    const ClientId client = it->second;
    owners_.erase(it);
    server_->send(client, endReply(id, outcome));
}

}  // namespace qv::ui
