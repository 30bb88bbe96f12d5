#pragma once

#include "actions/actionlabel.h"
#include "actions/frontendactions.h"
#include "wall/wallcells.h"
#include "wall/execute.h"

#include <QHash>

#include <functional>
#include <optional>

namespace qv {

struct AppState;
namespace actions {
class ActionJournal;
}

// What an action queued in the sequencer carries until it ends.
struct RunningAction {
    actions::JournalEntry entry;
    ActionLabel label;
    QString stopMessage;      // the plan's own error, if it has one
    int wallStep = -1;        // the step whose write puts the cells on the wall
    QList<wall::CellText> cells;
    std::function<void()> onWallStep;  // unit states, when that write goes out
};

// Every queued action from the moment it is queued to its one end: its
// name and origin, the cells it shows once its wall frame has gone out, how
// it ended (journaled, and told to whoever asked), and the progress of the
// plan under way.
class RunTracker : public QObject {
    Q_OBJECT
public:
    RunTracker(Sequencer& sequencer, wall::WallCells& wall, const AppState& state, actions::ActionJournal* journal,
               QObject* parent = nullptr);

    PlanId enqueue(const Plan& plan, const ActionLabel& label, actions::Origin origin, RunningAction running = {});
    // A line in the journal for something that queued no plan.
    void note(actions::Origin origin, const QString& action, const QString& outcome,
              const actions::ClientIdentity& client = {});
    // Drops one action still waiting; one already playing goes on.
    bool cancel(PlanId id, const QString& why);
    // Why the plans dropped while `drop` runs were dropped.
    void dropping(const QString& why, const std::function<void()>& drop);

    actions::ProgressView progress() const;
    std::optional<ActionLabel> labelOf(PlanId id) const;
    QList<actions::JournalEntry> journalTail(int n) const;

Q_SIGNALS:
    void actionEnded(qv::PlanId id, qv::PlanOutcome outcome, const QString& message);
    void progressChanged();
    void journalAppended(const qv::actions::JournalEntry& entry);
    // A plan's own error, once, after whatever queued it has returned, with who asked for it.
    void errorToShow(const QString& message, qv::actions::Origin origin);
    void journalFailed(const QString& why);

private:
    void stepStarted();
    void planEnded(PlanId id, PlanOutcome outcome);
    void journal(const actions::JournalEntry& entry);

    Sequencer& sequencer_;
    wall::WallCells& wall_;
    const AppState& state_;
    actions::ActionJournal* journal_;
    QHash<PlanId, RunningAction> running_;
    QString dropReason_;
    QHash<PlanId, QString> cancelled_;
    QList<actions::JournalEntry> recent_;  // the journal's last entries, for the views
    qint64 msLeft_ = 0;
    qint64 msTotal_ = 0;
};

}  // namespace qv
