#include "actions/runtracker.h"

#include "actions/actionjournal.h"
#include "actions/visibletext.h"
#include "session/appstate.h"

#include <QTimer>

namespace qv {

namespace {
constexpr int kRecentEntries = 200;
}

RunTracker::RunTracker(Sequencer& sequencer, wall::WallCells& wall, const AppState& state,
                       actions::ActionJournal* journal, QObject* parent)
    : QObject(parent)
    , sequencer_(sequencer)
    , wall_(wall)
    , state_(state)
    , journal_(journal)
{
    connect(&sequencer_, &Sequencer::planEnded, this, &RunTracker::planEnded);
    connect(&sequencer_, &Sequencer::stepStarted, this, &RunTracker::stepStarted);
    connect(&sequencer_, &Sequencer::planStarted, this, [this] {
        msLeft_ = msTotal_ = 0;
        Q_EMIT progressChanged();
    });
    connect(&sequencer_, &Sequencer::progress, this, [this](int, int, qint64 msLeft, qint64 msTotal) {
        msLeft_ = msLeft;
        msTotal_ = msTotal;
        Q_EMIT progressChanged();
    });
    connect(&sequencer_, &Sequencer::idle, this, &RunTracker::progressChanged);
    if (journal_) {
        recent_ = journal_->tail(kRecentEntries);
        connect(journal_, &actions::ActionJournal::failed, this, &RunTracker::journalFailed);
    }
}

PlanId RunTracker::enqueue(const Plan& plan, const ActionLabel& label, actions::Origin origin, RunningAction running)
{
    running.entry.origin = actions::originName(origin);
    running.entry.action = actions::visibleText(label.journal);
    running.label = label;
    if (plan.stopped()) {
        const Step& stop = plan.steps().back();
        running.stopMessage = state_.english() && !stop.english.isEmpty() ? stop.english : stop.text;
        // Once, when the operator pressed: not when (or whether) the plan reaches its error.
        QTimer::singleShot(0, this, [this, origin, message = running.stopMessage] { Q_EMIT errorToShow(message, origin); });
    }
    // Known before it is queued: a plan without pauses plays inside enqueue().
    const PlanId id = sequencer_.nextId();
    running.entry.plan = id;
    running_.insert(id, std::move(running));
    const PlanId queued = sequencer_.enqueue(plan);
    Q_ASSERT(queued == id);
    // Behind another plan it starts nothing, but the count waiting grew.
    if (sequencer_.isBusy() && sequencer_.currentPlan() != queued)
        Q_EMIT progressChanged();
    return queued;
}

bool RunTracker::cancel(PlanId id, const QString& why)
{
    cancelled_.insert(id, why);
    const bool dropped = sequencer_.cancel(id);
    cancelled_.remove(id);
    return dropped;
}

void RunTracker::dropping(const QString& why, const std::function<void()>& drop)
{
    dropReason_ = why;
    drop();
    dropReason_.clear();
}

void RunTracker::stepStarted()
{
    const auto it = running_.find(sequencer_.currentPlan());
    if (it == running_.end() || it->wallStep < 0 || sequencer_.stepsTaken() - 1 != it->wallStep)
        return;
    if (!it->cells.isEmpty())
        wall_.setTexts(std::exchange(it->cells, {}));
    if (it->onWallStep)
        std::exchange(it->onWallStep, {})();
}

void RunTracker::planEnded(PlanId id, PlanOutcome outcome)
{
    const auto it = running_.find(id);
    if (it == running_.end())
        return;
    RunningAction ended = std::move(*it);
    running_.erase(it);
    QString message;
    switch (outcome) {
    case PlanOutcome::Played: ended.entry.outcome = QStringLiteral("done"); break;
    case PlanOutcome::Stopped:
        message = ended.stopMessage;
        ended.entry.outcome = QStringLiteral("error: ") + message;
        break;
    case PlanOutcome::Dropped:
        message = cancelled_.value(id, dropReason_.isEmpty() ? QStringLiteral("stopped") : dropReason_);
        ended.entry.outcome = QStringLiteral("stopped: ") + message;
        break;
    }
    journal(ended.entry);
    Q_EMIT actionEnded(id, outcome, message);
    Q_EMIT progressChanged();
}

void RunTracker::note(actions::Origin origin, const QString& action, const QString& outcome,
                      const actions::ClientIdentity& client)
{
    journal({QDateTime(), actions::originName(origin), action, outcome, 0, client});
}

void RunTracker::journal(const actions::JournalEntry& entry)
{
    actions::JournalEntry e = entry;
    e.time = QDateTime::currentDateTime();
    // Client text (a signal type, a device name) reaches every view as it is journaled.
    e.action = actions::visibleText(e.action);
    e.outcome = actions::visibleText(e.outcome);
    e.client = {actions::visibleText(e.client.address), actions::visibleText(e.client.device)};
    recent_.append(e);
    if (recent_.size() > kRecentEntries)
        recent_.removeFirst();
    if (journal_)
        journal_->append(e);
    Q_EMIT journalAppended(e);
}

actions::ProgressView RunTracker::progress() const
{
    actions::ProgressView p;
    p.busy = sequencer_.isBusy();
    p.id = sequencer_.currentPlan();
    p.queued = sequencer_.pendingPlans();
    if (const auto it = running_.constFind(p.id); p.busy && it != running_.constEnd()) {
        p.action = it->entry.action;
        p.origin = it->entry.origin;
        p.msLeft = msLeft_;
        p.msTotal = msTotal_;
    }
    return p;
}

std::optional<ActionLabel> RunTracker::labelOf(PlanId id) const
{
    const auto it = running_.constFind(id);
    return it == running_.constEnd() ? std::nullopt : std::optional<ActionLabel>(it->label);
}

QList<actions::JournalEntry> RunTracker::journalTail(int n) const
{
    return recent_.mid(std::max<qsizetype>(0, recent_.size() - n));
}

}  // namespace qv
