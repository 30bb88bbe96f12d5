#include "timed/matrixcyclerunner.h"

#include "actions/operatoractions.h"
#include "config/configstore.h"
#include "session/appstate.h"

namespace qv::timed {

namespace {

ActionLabel cycleLabel(const Plan& plan)
{
    return timedLabel("matrix cycle", "矩阵循环", "Matrix cycle", plan);
}

}  // namespace

MatrixCycleRunner::MatrixCycleRunner(const TimedDeps& deps, QObject* parent)
    : QObject(parent)
    , d_(deps)
    , slot_(deps.actions, deps.sequencer, actions::Origin::Cycle)
    , timer_(this)  // a child, so that it can be found by name
{
    timer_.setObjectName(QStringLiteral("Timer2"));
    connect(&timer_, &QTimer::timeout, this, &MatrixCycleRunner::tick);
}

QString MatrixCycleRunner::name(bool english)
{
    return english ? QStringLiteral("Matrix cycle") : QStringLiteral("矩阵循环");
}

void MatrixCycleRunner::load()
{
    settings_.load(d_.config);
    cycle_.setSettings(settings_.started);
}

void MatrixCycleRunner::closing()
{
    settings_.store(d_.config);
}

void MatrixCycleRunner::start()
{
    slot_.cancel();  // a tick still waiting gives way to the new start
    QList<matrix::OutputSwitch> switches;
    const Plan plan = cycle_.start(scenes::MatrixCycleSettings::fromTexts(settings_.texts), d_.actions.switchContext(),
                                   &switches);
    settings_.started = cycle_.settings();
    slot_.play(plan, cycleLabel(plan), switches);
    if (plan.stopped())
        return;  // a matrix ID that is no number: the cycle does not start
    if (const int ms = cycle_.intervalMs(); ms > 0)
        timer_.start(ms);
    Q_EMIT started();
    // The settings a cycle started with outlive a crash, not only a closing.
    bool written;
    {
        ConfigStore::Batch batch(d_.config);
        settings_.store(d_.config);
        written = batch.commit();
    }
    if (!written)
        Q_EMIT errorToShow(d_.config.lastError(d_.state.english()));
}

void MatrixCycleRunner::stop()
{
    timer_.stop();
    slot_.cancel();
    Q_EMIT stopped();
}

void MatrixCycleRunner::tick()
{
    if (slot_.busy())
        return;
    QList<matrix::OutputSwitch> switches;
    const Plan plan = cycle_.tick(d_.actions.switchContext(), &switches);
    if (plan.stopped()) {
        stop();  // a matrix ID that is no number: said once, not at every tick
        slot_.report(plan, cycleLabel(plan));
        return;
    }
    slot_.play(plan, cycleLabel(plan), switches);
}

}  // namespace qv::timed
