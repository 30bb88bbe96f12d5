#include "plan/sequencer.h"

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

void Sequencer::enqueue(const Plan& plan)
{
    queue_.enqueue(plan);
    if (!busy_) {
        busy_ = true;
        loadNext();
        runSteps();
    }
}

void Sequencer::stop()
{
    queue_.clear();
    timer_.stop();
    const bool wasBusy = busy_;
    current_ = Plan();
    msAfter_ = {0};
    index_ = 0;
    busy_ = false;
    if (wasBusy)
        Q_EMIT idle();
}

bool Sequencer::loadNext()
{
    if (queue_.isEmpty())
        return false;
    current_ = queue_.dequeue();
    index_ = 0;
    const auto& steps = current_.steps();
    msAfter_.resize(steps.size() + 1);
    msAfter_[steps.size()] = 0;
    for (qsizetype k = steps.size() - 1; k >= 0; --k)
        msAfter_[k] = msAfter_[k + 1] + (steps[k].kind == Step::Kind::Pause ? steps[k].ms : 0);
    return true;
}

void Sequencer::runSteps()
{
    if (running_)
        return;  // entered again from a signal handler: the loop below carries on
    running_ = true;
    while (busy_) {
        if (index_ >= current_.steps().size()) {
            Q_EMIT planFinished();
            if (!busy_ || !loadNext()) {
                if (busy_) {
                    busy_ = false;
                    Q_EMIT idle();
                }
                break;
            }
            continue;
        }
        const int total = int(current_.steps().size());
        const Step step = current_.steps()[index_++];
        Q_EMIT stepStarted(step);
        switch (step.kind) {
        case Step::Kind::Write:
            router_->write(step.port, step.bytes);
            break;
        case Step::Kind::Log:
            Q_EMIT logLine(step.text);
            break;
        case Step::Kind::Stop:
            Q_EMIT planStopped(step.text);
            if (busy_)
                index_ = total;
            break;
        case Step::Kind::Pause:
            Q_EMIT progress(index_, total, msAfter_.value(index_ - 1));
            if (!busy_)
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
