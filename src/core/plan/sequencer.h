#pragma once

#include "plan/plan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QTimer>

namespace qv {

// Names one enqueued plan, so that whoever queued it can follow it to its end.
using PlanId = quint64;

enum class PlanOutcome {
    Played,   // every step went out
    Stopped,  // it reached its own Stop step (a value it could not use)
    Dropped,  // the operator's stop, or the link closed, before it finished
};

// Where Write steps go when a plan is played.
class PortRouter {
public:
    virtual ~PortRouter() = default;
    // Hands the bytes to the port the logical id resolves to now. A port that
    // is not open drops them; failures are reported by the router itself.
    virtual void write(PortId port, const QByteArray& bytes) = 0;
};

// Plays plans one after the other on the event loop. Pauses are minimums,
// kept with precise single-shot timers, so the thread never sleeps and
// the bytes of two plans never interleave.
class Sequencer : public QObject {
    Q_OBJECT
public:
    explicit Sequencer(PortRouter* router, QObject* parent = nullptr);

    // Ids count up from 1; 0 is never used.
    PlanId enqueue(const Plan& plan);
    // The id the next enqueue() gives.
    PlanId nextId() const { return nextId_; }
    // The operator's stop: the step under way finishes (a frame is never cut),
    // everything not yet played is dropped. Inside an uncuttable stretch the
    // plan under way goes on to the stretch's end and ends there (Dropped);
    // what waits is dropped at once. True when nothing plays any more.
    bool stop();
    // As stop(), also inside an uncuttable stretch: for a link that is gone.
    void cut();
    // Ends the plan under way as Dropped; what waits goes on.
    void dropCurrent();
    // Drops the plans still waiting; the one playing goes on to its end.
    void dropQueued();
    // Drops one plan that is still waiting (it ends Dropped); false when it
    // is already playing or has ended.
    bool cancel(PlanId id);

    bool isBusy() const { return busy_; }
    int pendingPlans() const { return int(queue_.size()); }
    // Queued or playing.
    bool isPending(PlanId id) const;
    PlanId currentPlan() const { return busy_ ? currentId_ : 0; }
    // The plan under way and how many of its steps have been taken (empty and 0 when idle).
    const Plan& playing() const { return current_; }
    int stepsTaken() const { return busy_ ? index_ : 0; }
    // The begin marker of the uncuttable stretch under way; null outside one.
    const Step* uncuttable() const;
    // A stop waits for the uncuttable stretch to end.
    bool stopWaiting() const { return stopAtUncutEnd_; }

Q_SIGNALS:
    void logLine(const QString& text);
    // A Stop step was reached: its message, and the message's English form.
    void planStopped(const QString& message, const QString& english);
    void stepStarted(const qv::Step& step);
    // Reported at every pause of a plan that has any: steps done, steps in all,
    // nominal milliseconds still to wait, nominal milliseconds of the whole plan.
    void progress(int done, int total, qint64 msLeft, qint64 msTotal);
    void planFinished();
    void planStarted(qv::PlanId id);
    // Every enqueued plan ends exactly once, in one of the three ways.
    void planEnded(qv::PlanId id, qv::PlanOutcome outcome);
    void idle();
    // The uncuttable stretch under way has ended (a waiting stop follows now).
    void uncuttableEnded();

private:
    bool loadNext();
    void runSteps();
    void pauseElapsed();

    struct Queued {
        PlanId id;
        Plan plan;
    };

    PortRouter* router_;
    QQueue<Queued> queue_;
    Plan current_;
    PlanId currentId_ = 0;
    PlanId nextId_ = 1;
    bool currentStopped_ = false;
    QList<qint64> msAfter_;  // nominal pause time from step k to the end
    int index_ = 0;
    int uncutAt_ = -1;  // the begin marker's step while inside its stretch
    bool stopAtUncutEnd_ = false;
    bool busy_ = false;
    bool running_ = false;

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 pauseStartNs_ = 0;
    qint64 pauseNs_ = 0;
};

}  // namespace qv
