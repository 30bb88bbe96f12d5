/*
 * Runs the two browses: BrowseRunner holds the shared switching and stepping, and each subclass
 * supplies how a browse starts (begin), how it steps (step), what a step is called (stepLabel) and
 * its state machine. toggle() calls begin(); a Stop plan is shown once and leaves the browse off,
 * otherwise browsing starts, and in both directions the settings are stored afterwards. tick() is
 * driven from outside once a second: it skips while the slot's last plan is pending and ends the
 * browse on a Stop plan. The matrix browse collects the outputs during step() so that
 * stepSwitches() can hand them to the slot.
 */
#include "timed/browserunners.h"

#include "actions/operatoractions.h"
#include "config/configstore.h"
#include "session/appstate.h"

namespace qv::timed {

BrowseRunner::BrowseRunner(const TimedDeps& deps, actions::Origin origin, QList<const StringKey*> keys,
                           int startField, QObject* parent)
    : QObject(parent)
    , d_(deps)
    , settings_(std::move(keys))
    , startField_(startField)
    , slot_(deps.actions, deps.sequencer, origin)
{
}

void BrowseRunner::load()
{
    settings_.load(d_.config);
}

void BrowseRunner::setBrowsing(bool on)
{
    browsing_ = on;
    // Only a plan still waiting is dropped; one already playing finishes.
    if (!on)
        slot_.cancel();
    Q_EMIT browsingChanged(on);
}

void BrowseRunner::toggle()
{
    if (!browsing_) {
        const Plan started = begin();
        if (started.stopped()) {
            // Run straight through the action layer with the window's origin, not held in the
            // slot; browsing_ stays false and the settings are not stored.
            d_.actions.run(started, describePlan(started), actions::Origin::Window);  // the message, once
            return;
        }
        setBrowsing(true);
    } else {
        setBrowsing(false);
    }
    // Reached on both start and stop, so every successful switch stores the texts; a failure is
    // shown in the language AppState gives.
    if (!settings_.store(d_.config))
        Q_EMIT errorToShow(d_.config.lastError(d_.state.english()));
}

bool BrowseRunner::stop()
{
    if (!browsing_)
        return false;
    setBrowsing(false);
    return true;
}

Plan BrowseRunner::rewind()
{
    const Plan plan = begin();
    // The counter is cleared after begin() has taken the start; browsing_ is left as it was.
    machine().clearCounter();
    return plan;
}

void BrowseRunner::tick()
{
    // A pending step means this second is skipped, so a slow plan never piles up behind the clock.
    if (!browsing_ || slot_.busy())
        return;
    const Plan plan = step();
    if (plan.stopped()) {
        // Reported once; the browse ends instead of failing again every second.
        setBrowsing(false);
        // setBrowsing(false) cancels the slot first; report() holds no plan, so the message still
        // goes out.
        slot_.report(plan, stepLabel(plan));
        return;
    }
    // stepSwitches() is read after step() has filled it for this very step.
    slot_.play(plan, stepLabel(plan), stepSwitches());
}

MatrixBrowseRunner::MatrixBrowseRunner(const TimedDeps& deps, QObject* parent)
    : BrowseRunner(deps, actions::Origin::Browse, {&keys::Matrix4, &keys::Matrix1, &keys::Matrix3, &keys::Matrix2},
                   StartInput, parent)
{
}

QString MatrixBrowseRunner::name(bool english) const
{
    return english ? QStringLiteral("Matrix browse") : QStringLiteral("矩阵浏览");
}

Plan MatrixBrowseRunner::begin()
{
    return browse_.start(settings().text(StartInput));
}

Plan MatrixBrowseRunner::step()
{
    const BrowseSettings& s = settings();
    // Cleared first, so a step that records no switch does not pass on the previous step's
    // outputs.
    switches_.clear();
    return browse_.tick({s.text(StartInput), s.text(EndInput), s.text(Output), s.text(Interval)},
                        d_.actions.switchContext(), &switches_);
}

ActionLabel MatrixBrowseRunner::stepLabel(const Plan& plan) const
{
    return timedLabel("matrix browse", "矩阵浏览", "Matrix browse", plan);
}

SceneBrowseRunner::SceneBrowseRunner(const TimedDeps& deps, QObject* parent)
    : BrowseRunner(deps, actions::Origin::Browse, {&keys::SceneA, &keys::SceneB, &keys::TimeC}, StartScene, parent)
{
}

QString SceneBrowseRunner::name(bool english) const
{
    return english ? QStringLiteral("Scene browse") : QStringLiteral("预案浏览");
}

Plan SceneBrowseRunner::begin()
{
    return browse_.start(settings().text(StartScene));
}

Plan SceneBrowseRunner::step()
{
    const BrowseSettings& s = settings();
    return browse_.tick({s.text(StartScene), s.text(EndScene), s.text(Interval)}, d_.actions.sceneInputs());
}

ActionLabel SceneBrowseRunner::stepLabel(const Plan& plan) const
{
    return timedLabel("scene browse", "预案浏览", "Scene browse", plan);
}

}  // namespace qv::timed
