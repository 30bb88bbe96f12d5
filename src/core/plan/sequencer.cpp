#include "plan/sequencer.h"

#include <utility>

namespace qv {

Sequencer::Sequencer(PortRouter* router, QObject* parent)
    : QObject(parent)
    , router_(router)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Sequencer::pauseElapsed);
    clock_.start();
}

PlanId Sequencer::enqueue(const Plan& plan)
{
    const PlanId id = nextId_++;
    queue_.enqueue({id, plan});
    if (!busy_) {
        busy_ = true;
        loadNext();
        runSteps();
    }
    return id;
}

bool Sequencer::isPending(PlanId id) const
{
    if (busy_ && currentId_ == id)
        return true;
    for (const Queued& q : queue_) {
        if (q.id == id)
            return true;
    }
    return false;
}

void Sequencer::dropQueued()
{
    const QQueue<Queued> dropped = std::exchange(queue_, {});
    for (const Queued& q : dropped)
        Q_EMIT planEnded(q.id, PlanOutcome::Dropped);
}

bool Sequencer::cancel(PlanId id)
{
    for (qsizetype k = 0; k < queue_.size(); ++k) {
        if (queue_[k].id == id) {
            queue_.removeAt(k);
            Q_EMIT planEnded(id, PlanOutcome::Dropped);
            return true;
        }
    }
    return false;
}

const Step* Sequencer::uncuttable() const
{
    return busy_ && uncutAt_ >= 0 ? &current_.steps()[uncutAt_] : nullptr;
}

bool Sequencer::stop()
{
    if (uncuttable()) {
        stopAtUncutEnd_ = true;
        dropQueued();
        return false;
    }
    cut();
    return true;
}

void Sequencer::dropCurrent()
{
    if (!busy_ || currentId_ == 0)
        return;
    timer_.stop();
    const PlanId dropped = std::exchange(currentId_, 0);
    uncutAt_ = -1;
    stopAtUncutEnd_ = false;
    Q_EMIT planEnded(dropped, PlanOutcome::Dropped);
    if (!busy_ || currentId_ != 0)
        return;  // a handler stopped everything, or queued and started another plan
    if (!loadNext()) {
        current_ = Plan();
        msAfter_ = {0};
        index_ = 0;
        busy_ = false;
        Q_EMIT idle();
        return;
    }
    runSteps();  // from outside the loop: the next plan starts now
}

void Sequencer::cut()
{
    timer_.stop();
    uncutAt_ = -1;
    stopAtUncutEnd_ = false;
    const bool wasBusy = busy_;
    const PlanId current = currentId_;
    current_ = Plan();
    msAfter_ = {0};
    index_ = 0;
    busy_ = false;
    currentId_ = 0;
    if (wasBusy && current != 0)
        Q_EMIT planEnded(current, PlanOutcome::Dropped);
    dropQueued();
    if (wasBusy)
        Q_EMIT idle();
}

bool Sequencer::loadNext()
{
    if (queue_.isEmpty())
        return false;
    Queued next = queue_.dequeue();
    current_ = std::move(next.plan);
    currentId_ = next.id;
    currentStopped_ = false;
    index_ = 0;
    uncutAt_ = -1;
    stopAtUncutEnd_ = false;
    const auto& steps = current_.steps();
    msAfter_.resize(steps.size() + 1);
    msAfter_[steps.size()] = 0;
    for (qsizetype k = steps.size() - 1; k >= 0; --k)
        msAfter_[k] = msAfter_[k + 1] + (steps[k].kind == Step::Kind::Pause ? steps[k].ms : 0);
    Q_EMIT planStarted(currentId_);
    return true;
}

void Sequencer::runSteps()
{
    if (running_)
        return;  // entered again from a signal handler: the loop below carries on
    running_ = true;
    while (busy_) {
        if (index_ >= current_.steps().size()) {
            // The plan is over before anyone hears of it, so that a stop from a
            // handler cannot end it a second time.
            const PlanId ended = std::exchange(currentId_, 0);
            uncutAt_ = -1;
            stopAtUncutEnd_ = false;  // what waited was dropped when the stop came
            Q_EMIT planEnded(ended, currentStopped_ ? PlanOutcome::Stopped : PlanOutcome::Played);
            Q_EMIT planFinished();
            if (!busy_ || (currentId_ == 0 && !loadNext())) {
                if (busy_) {
                    busy_ = false;
                    Q_EMIT idle();
                }
                break;
            }
            continue;
        }
        // A handler of any signal below may stop this plan and queue another
        // (a message box runs its own event loop): what follows a signal then
        // belongs to the plan that ended, never to the one that replaced it.
        const PlanId playing = currentId_;
        const auto stillPlaying = [this, playing] { return busy_ && currentId_ == playing; };
        const int total = int(current_.steps().size());
        const Step step = current_.steps()[index_++];
        if (isMarker(step)) {
            if (step.kind == Step::Kind::UncutBegin) {
                uncutAt_ = index_ - 1;
                continue;
            }
            uncutAt_ = -1;
            Q_EMIT uncuttableEnded();
            if (stillPlaying() && std::exchange(stopAtUncutEnd_, false))
                dropCurrent();
            continue;
        }
        Q_EMIT stepStarted(step);
        if (!stillPlaying())
            continue;
        switch (step.kind) {
        case Step::Kind::Write:
            router_->write(step.port, step.bytes);
            break;
        case Step::Kind::Log:
            Q_EMIT logLine(step.text);
            break;
        case Step::Kind::Stop:
            currentStopped_ = true;
            index_ = total;
            Q_EMIT planStopped(step.text, step.english.isEmpty() ? step.text : step.english);
            break;
        case Step::Kind::UncutBegin:
        case Step::Kind::UncutEnd:
            break;
        case Step::Kind::Pause:
            Q_EMIT progress(index_, total, msAfter_.value(index_ - 1), msAfter_.value(0));
            if (!stillPlaying())
                break;
            pauseStartNs_ = clock_.nsecsElapsed();
            pauseNs_ = qint64(step.ms) * 1000000;
            timer_.start(step.ms);
            running_ = false;
            return;
        }
    }
    running_ = false;
}

void Sequencer::pauseElapsed()
{
    const qint64 left = pauseNs_ - (clock_.nsecsElapsed() - pauseStartNs_);
    if (left > 0) {
        // A timer may wake a fraction of a millisecond early; a pause is a minimum.
        if (left >= 1000000) {
            timer_.start(int(left / 1000000));
            return;
        }
        while (clock_.nsecsElapsed() - pauseStartNs_ < pauseNs_) {
        }
    }
    runSteps();
}

}  // namespace qv
