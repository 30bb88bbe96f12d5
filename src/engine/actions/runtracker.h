#pragma once

#include "actions/actionlabel.h"
#include "actions/frontendactions.h"
#include "wall/unitknowledge.h"
#include "wall/execute.h"

#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace qv {

struct AppState;
namespace actions {
class ActionJournal;
}

// Follows one plan as its steps are handed to the link: what the program
// knows of the units changes then, never when the plan is built.
class PlanWatch {
public:
    virtual ~PlanWatch() = default;
    // Step `index` is being handed on; reached: a write's port leads somewhere now.
    virtual void stepHandedOn(int index, const Step& step, bool reached) = 0;
    virtual void ended(PlanOutcome outcome) = 0;
};

// Where a write goes now, and why a matrix write goes nowhere.
struct PortReach {
    std::function<bool(PortId)> reaches = [](PortId) { return true; };
    std::function<wall::KnowledgeReason(PortId)> whyNot = [](PortId) { return wall::KnowledgeReason::None; };
};

// What an action queued in the sequencer carries until it ends.
struct RunningAction {
    actions::JournalEntry entry;
    ActionLabel label;
    QString stopMessage;      // the plan's own error, if it has one
    int wallStep = -1;                 // the step whose write reaches the units
    std::function<void()> onWallStep;  // unit states, when that write goes out
    QList<std::shared_ptr<PlanWatch>> watches;
    // A matrix part left out of the plan altogether, and why (none: nothing left out).
    wall::KnowledgeReason matrixLeftOut = wall::KnowledgeReason::None;

    // Filled in as it plays.
    bool started = false;
    std::array<bool, 4> portExisted{};  // by PortId, when it started
    int stepsHanded = 0;                 // up to the last step handed on
    int wallMissed = 0;                  // writes handed to a port that led nowhere
    int matrixMissed = 0;
    wall::KnowledgeReason matrixWhy = wall::KnowledgeReason::None;
};

// Every queued action from the moment it is queued to its one end: its
// name and origin, the cells it shows once its wall frame has gone out, how
// it ended (journaled, and told to whoever asked), and the progress of the
// plan under way.
class RunTracker : public QObject {
    Q_OBJECT
public:
    RunTracker(Sequencer& sequencer, const AppState& state, actions::ActionJournal* journal, QObject* parent = nullptr);

    void setPortReach(PortReach reach) { reach_ = std::move(reach); }
    PlanId enqueue(const Plan& plan, const ActionLabel& label, actions::Origin origin, RunningAction running = {});
    // A line in the journal for something that queued no plan.
    void note(actions::Origin origin, const QString& action, const QString& outcome,
              const actions::ClientIdentity& client = {});
    // Drops one action still waiting; one already playing goes on.
    bool cancel(PlanId id, const QString& why);
    // Why the plans dropped while `drop` runs were dropped.
    void dropping(const QString& why, const std::function<void()>& drop);

    actions::ProgressView progress() const;
    // What of the plan under way has gone out, counting only the ports the link had when it started.
    PlanTally currentTally() const;
    std::optional<ActionLabel> labelOf(PlanId id) const;
    QList<actions::JournalEntry> journalTail(int n) const;

Q_SIGNALS:
    void actionEnded(qv::PlanId id, qv::PlanOutcome outcome, const QString& message);
    // An action ended with its matrix part not switched: why, for the journal.
    void matrixNotSwitched(const QString& origin, qv::wall::KnowledgeReason why);
    void progressChanged();
    void journalAppended(const qv::actions::JournalEntry& entry);
    // A plan's own error, once, after whatever queued it has returned, with who asked for it.
    void errorToShow(const QString& message, qv::actions::Origin origin);
    void journalFailed(const QString& why);

private:
    void stepStarted(const Step& step);
    void planStarted(PlanId id);
    void planEnded(PlanId id, PlanOutcome outcome);
    PlanTally tallyOf(const RunningAction& action, const Plan& plan, int stepsTaken) const;
    void journal(const actions::JournalEntry& entry);

    Sequencer& sequencer_;
    const AppState& state_;
    actions::ActionJournal* journal_;
    PortReach reach_;
    QHash<PlanId, RunningAction> running_;
    Plan playing_;  // the plan under way, kept to its end for the counts
    QString dropReason_;
    QHash<PlanId, QString> cancelled_;
    QList<actions::JournalEntry> recent_;  // the journal's last entries, for the views
    qint64 msLeft_ = 0;
    qint64 msTotal_ = 0;
};

}  // namespace qv
