/*
 * Keeps one record per queued plan, from enqueue until the sequencer reports its end, and turns
 * that record into one journal line and an actionEnded signal. The sequencer's signals drive it.
 * planStarted snapshots which ports the reach test accepts. stepStarted counts writes that went
 * nowhere and passes each step to the action's watches. planEnded chooses the outcome text. cancel
 * and dropping hold a reason only while the sequencer call runs, so a planEnded emitted inside
 * that call can read it. Journal entries are also kept in a bounded in-memory list for the views.
 */
#include "actions/runtracker.h"

#include "actions/actionjournal.h"
#include "actions/visibletext.h"
#include "session/appstate.h"

#include <QTimer>

namespace qv {

namespace {

// The in-memory tail never grows past this count. journal() drops the oldest entry once it is
// exceeded, and the constructor seeds the tail with the journal's last entries.
constexpr int kRecentEntries = 200;

// Video and RgbDvi writes count as matrix commands in tallies and misses; writes to any other port
// count as wall writes.
bool isMatrixPort(PortId port)
{
    return port == PortId::Video || port == PortId::RgbDvi;
}

}  // namespace

RunTracker::RunTracker(Sequencer& sequencer, const AppState& state, actions::ActionJournal* journal, QObject* parent)
    : QObject(parent)
    , sequencer_(sequencer)
    , state_(state)
    , journal_(journal)
{
    connect(&sequencer_, &Sequencer::planEnded, this, &RunTracker::planEnded);
    connect(&sequencer_, &Sequencer::stepStarted, this, &RunTracker::stepStarted);
    connect(&sequencer_, &Sequencer::planStarted, this, &RunTracker::planStarted);
    // The two leading step counts are ignored; only the times are kept, and progress() reports
    // them.
    connect(&sequencer_, &Sequencer::progress, this, [this](int, int, qint64 msLeft, qint64 msTotal) {
        msLeft_ = msLeft;
        msTotal_ = msTotal;
        Q_EMIT progressChanged();
    });
    // Going idle only re-announces progress; no recorded state is reset here.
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
    // A stopped plan's last step carries its error. Its English text is used when English is on
    // and that text is non-empty; otherwise the other text is used.
    if (plan.stopped()) {
        const Step& stop = plan.steps().back();
        running.stopMessage = state_.english() && !stop.english.isEmpty() ? stop.english : stop.text;
        // Once, when the operator pressed: not when (or whether) the plan reaches its error.
        QTimer::singleShot(0, this, [this, origin, message = running.stopMessage] { Q_EMIT errorToShow(message, origin); });
    }
    // Known before it is queued: a plan without pauses plays inside enqueue().
    const PlanId id = sequencer_.nextId();
    // The entry must be in running_ before sequencer_.enqueue runs, so that signals emitted inside
    // that call find it. The assert checks that nextId predicted the id the sequencer assigns.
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
    // The reason lives only while sequencer_.cancel runs, because planEnded reads cancelled_
    // inside that call. It is removed afterwards, so a cancel that dropped nothing leaves no
    // entry.
    cancelled_.insert(id, why);
    const bool dropped = sequencer_.cancel(id);
    cancelled_.remove(id);
    return dropped;
}

void RunTracker::dropping(const QString& why, const std::function<void()>& drop)
{
    // dropReason_ is the fallback reason for any plan dropped during drop() that has no per-id
    // cancel reason. Clearing it afterwards makes later drops fall back to "stopped".
    dropReason_ = why;
    drop();
    dropReason_.clear();
}

void RunTracker::planStarted(PlanId id)
{
    // Times are reset so the previous plan's remaining time does not show for this one.
    msLeft_ = msTotal_ = 0;
    if (const auto it = running_.find(id); it != running_.end()) {
        it->started = true;
        // Only ports present at start are counted later by tallyOf, so a port that disappears
        // mid-plan does not change the totals.
        for (const PortId port : {PortId::Wall, PortId::Video, PortId::RgbDvi, PortId::Net})
            it->portExisted[size_t(port)] = reach_.reaches(port);
        // The plan is copied so planEnded can still count its steps after the sequencer has moved
        // on.
        playing_ = sequencer_.playing();
    }
    Q_EMIT progressChanged();
}

void RunTracker::stepStarted(const Step& step)
{
    const auto it = running_.find(sequencer_.currentPlan());
    if (it == running_.end())
        return;
    // stepsTaken already includes the current step, so index is zero-based. For example, on the
    // third step stepsTaken is 3, index is 2 and stepsHanded is 3.
    const int index = sequencer_.stepsTaken() - 1;
    it->stepsHanded = index + 1;
    const bool write = step.kind == Step::Kind::Write;
    const bool reached = !write || reach_.reaches(step.port);
    if (write && !reached) {
        if (isMatrixPort(step.port)) {
            // Only the first missed matrix write records a reason; later misses raise the count
            // and keep that reason.
            if (it->matrixMissed++ == 0)
                it->matrixWhy = reach_.whyNot(step.port);
        } else {
            ++it->wallMissed;
        }
    }
    // A frame that goes nowhere changes nothing the units hold.
    if (index == it->wallStep && reached && it->onWallStep)
        std::exchange(it->onWallStep, {})();
    const auto watches = it->watches;  // a watch's change may end the plan
    for (const auto& w : watches)
        w->stepHandedOn(index, step, reached);
}

// A step is counted as done when its index is below stepsTaken. Example: steps Write Wall, Pause,
// Write Video, with both ports present and stepsTaken 2, give wall 1 of 1 and matrix 0 of 1.
PlanTally RunTracker::tallyOf(const RunningAction& action, const Plan& plan, int stepsTaken) const
{
    PlanTally t;
    const auto& steps = plan.steps();
    for (qsizetype k = 0; k < steps.size(); ++k) {
        if (steps[k].kind != Step::Kind::Write || !action.portExisted[size_t(steps[k].port)])
            continue;
        const bool matrix = isMatrixPort(steps[k].port);
        (matrix ? t.matrixTotal : t.wallTotal) += 1;
        (matrix ? t.matrixDone : t.wallDone) += k < stepsTaken ? 1 : 0;
    }
    return t;
}

PlanTally RunTracker::currentTally() const
{
    const auto it = running_.constFind(sequencer_.currentPlan());
    // A plan this tracker did not queue has no port snapshot, so it is counted with the plain
    // tally of the playing plan.
    if (it == running_.constEnd())
        return tally(sequencer_.playing(), sequencer_.stepsTaken());
    return tallyOf(*it, sequencer_.playing(), sequencer_.stepsTaken());
}

void RunTracker::planEnded(PlanId id, PlanOutcome outcome)
{
    const auto it = running_.find(id);
    if (it == running_.end())
        return;
    // How far it got, before the sequencer forgets.
    RunningAction ended = std::move(*it);
    running_.erase(it);
    const Plan plan = ended.started ? std::exchange(playing_, {}) : Plan{};
    // A dropped plan counts only the steps handed on so far; any other outcome counts the whole
    // plan. A plan that never started has an empty copy, so all its counts are zero.
    const int stepsTaken = outcome == PlanOutcome::Dropped ? ended.stepsHanded : int(plan.steps().size());
    QString message;
    // Every write handed on: the plan played to its end, whatever cut the pause after it.
    if (outcome == PlanOutcome::Dropped && ended.started) {
        const PlanTally t = tally(plan, stepsTaken);
        // Example: a plan with 3 writes, all handed on, that is dropped during its trailing pause
        // counts as Played. A plan with no counted writes stays Dropped.
        if (t.wallDone + t.matrixDone == t.wallTotal + t.matrixTotal && t.wallTotal + t.matrixTotal > 0)
            outcome = PlanOutcome::Played;
    }
    switch (outcome) {
    case PlanOutcome::Played: {
        // The reason of a missed matrix write comes before the reason a matrix part was left out.
        wall::KnowledgeReason why = ended.matrixMissed > 0 ? ended.matrixWhy : ended.matrixLeftOut;
        // Missed wall writes outrank the matrix result and make the line an error.
        if (ended.wallMissed > 0) {
            const PlanTally t = tally(plan, int(plan.steps().size()));
            ended.entry.outcome = QStringLiteral("error: %1 of %2 wall frames reached no port").arg(ended.wallMissed).arg(t.wallTotal);
        } else if (ended.matrixMissed > 0 || ended.matrixLeftOut != wall::KnowledgeReason::None) {
            ended.entry.outcome = QStringLiteral("done: matrix not switched (%1)").arg(wall::journalReason(why));
            Q_EMIT matrixNotSwitched(ended.entry.origin, why);
        } else {
            ended.entry.outcome = QStringLiteral("done");
        }
        break;
    }
    case PlanOutcome::Stopped:
        message = ended.stopMessage;
        ended.entry.outcome = QStringLiteral("error: ") + message;
        break;
    case PlanOutcome::Dropped: {
        // Precedence is the per-id cancel reason, then the reason set by dropping(), then
        // "stopped".
        message = cancelled_.value(id, dropReason_.isEmpty() ? QStringLiteral("stopped") : dropReason_);
        ended.entry.outcome = QStringLiteral("stopped: ") + message;
        // The counts suffix appears only for a plan that started, e.g. "stopped: link lost after 2
        // of 5 wall frames".
        if (ended.started) {
            const PlanTally t = tallyOf(ended, plan, stepsTaken);
            QStringList parts;
            if (t.wallTotal > 0)
                parts << QStringLiteral("%1 of %2 wall frames").arg(t.wallDone).arg(t.wallTotal);
            if (t.matrixTotal > 0)
                parts << QStringLiteral("%1 of %2 matrix commands").arg(t.matrixDone).arg(t.matrixTotal);
            if (!parts.isEmpty())
                ended.entry.outcome += QStringLiteral(" after ") + parts.join(QStringLiteral(", "));
        }
        break;
    }
    }
    // Watches receive the outcome after a dropped plan may have been upgraded to Played, and
    // before the journal line and actionEnded go out.
    for (const auto& w : ended.watches)
        w->ended(outcome);
    journal(ended.entry);
    Q_EMIT actionEnded(id, outcome, message);
    Q_EMIT progressChanged();
}

void RunTracker::note(actions::Origin origin, const QString& action, const QString& outcome,
                      const actions::ClientIdentity& client)
{
    // The time is left null here; journal() stamps it.
    journal({QDateTime(), actions::originName(origin), action, outcome, 0, client});
}

void RunTracker::journal(const actions::JournalEntry& entry)
{
    // Every text field goes through visibleText before it is stored. The entry is then stamped,
    // appended to both the tail and the journal, and announced.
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
    // Action, origin and times are filled only while busy and the current plan is one this tracker
    // queued; otherwise they keep their defaults.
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
    // If n exceeds the tail size, the whole tail is returned; n of zero or less gives an empty
    // list.
    return recent_.mid(std::max<qsizetype>(0, recent_.size() - n));
}

}  // namespace qv
