/*
 * Drives the program's end in one of two ways. start queues nothing more, drops what waits, waits
 * for the sequencer's current plan, then sends the switch-off plan, waits for it, closes the link
 * and emits finished with the settings write's result. stopNow stops everything and calls exit at
 * once, or when the uncuttable stretch ends. Each wait uses a child QObject as the connection's
 * context; deleting it once the awaited signal arrives also removes the connection.
 */
#include "closing/closingrun.h"

#include "actions/operatoractions.h"

namespace qv {

ClosingRun::ClosingRun(Deps deps, QObject* parent)
    : QObject(parent)
    , d_(std::move(deps))
{
}

void ClosingRun::start()
{
    if (started_)
        return;
    started_ = true;
    d_.actions.setClosing(true);
    d_.actions.dropWaiting(OperatorActions::StopReason::Closing);
    afterPlan(d_.sequencer.currentPlan(), [this] { switchOffAndFinish(); });
}

void ClosingRun::stopNow(std::function<void()> exit)
{
    if (stopping_)
        return;
    stopping_ = true;
    d_.actions.setClosing(true);
    d_.actions.stopAll(OperatorActions::StopReason::Closing);
    if (!d_.actions.uncuttableUnderWay()) {
        exit();
        return;
    }
    // An upgrade cut between its steps leaves units that do not start.
    auto* waiting = new QObject(this);
    connect(&d_.actions, &OperatorActions::uncuttableEnded, waiting, [waiting, exit = std::move(exit)] {
        waiting->deleteLater();
        exit();
    });
}

void ClosingRun::afterPlan(PlanId id, std::function<void()> then)
{
    // A plan that is no longer pending has already ended, so planEnded would never come for it;
    // `then` runs at once.
    if (id == 0 || !d_.sequencer.isPending(id)) {
        then();
        return;
    }
    auto* waiting = new QObject(this);
    connect(&d_.sequencer, &Sequencer::planEnded, waiting, [waiting, id, then = std::move(then)](PlanId ended, PlanOutcome) {
        if (ended != id)
            return;
        waiting->deleteLater();
        then();
    });
}

void ClosingRun::switchOffAndFinish()
{
    // The switch-off frame leaves, with its pauses, before anything is written.
    const PlanId off = d_.switchOff ? d_.switchOff() : 0;
    if (off == 0) {
        Q_EMIT finished(d_.writeSettings());
        return;
    }
    afterPlan(off, [this] {
        if (d_.closeLink)
            d_.closeLink();
        Q_EMIT finished(d_.writeSettings());
    });
}

}  // namespace qv
