/*
 * Runs the scene cycle on Timer3. start() takes the Start from the settings' fields, shows a Stop
 * once through the window origin, and starts the timer only when the Start says it runs. running_
 * stays true until stop() either way. Each tick plays one recall through the slot and remembers
 * its id, scene and list entry; the wall and the list are updated only in recallEnded(), when the
 * sequencer reports that this very plan played. secondsToNext() counts from the last tick on the
 * clock, which is the system's unless useClock() replaces it.
 */
#include "timed/scenecyclerunner.h"

#include "actions/operatoractions.h"
#include "unitsettings/timesource.h"

#include <algorithm>
#include <limits>

namespace qv::timed {

SceneCycleRunner::SceneCycleRunner(const TimedDeps& deps, QObject* parent)
    : QObject(parent)
    , d_(deps)
    , slot_(deps.actions, deps.sequencer, actions::Origin::Cycle)
    , timer_(this)  // a child, so that it can be found by name
    , ownClock_(std::make_unique<unitsettings::SystemTimeSource>())
    , clock_(ownClock_.get())
{
    timer_.setObjectName(QStringLiteral("Timer3"));
    connect(&timer_, &QTimer::timeout, this, &SceneCycleRunner::tick);
    // Every plan's end arrives here; recallEnded() keeps only the recall it is waiting for.
    connect(&d_.sequencer, &Sequencer::planEnded, this, &SceneCycleRunner::recallEnded);
}

SceneCycleRunner::~SceneCycleRunner() = default;

QString SceneCycleRunner::name(bool english)
{
    return english ? QStringLiteral("Scene cycle") : QStringLiteral("预案循环调入");
}

void SceneCycleRunner::start()
{
    const scenes::SceneCycle::Start s = scenes::SceneCycle::start(settings_.fields());
    if (s.plan.stopped()) {
        d_.actions.run(s.plan, describePlan(s.plan), actions::Origin::Window);
        return;
    }
    Q_EMIT entryChosen(s.selection);
    if (s.runs) {
        // Seconds go to 64-bit milliseconds and are clamped to the int QTimer takes, e.g.
        // 3,000,000 s gives 3e9 ms, cut to 2147483647.
        const qint64 ms = qint64(settings_.seconds) * 1000;
        timer_.start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    }
    running_ = true;
    onWall_ = 0;
    // The countdown starts from the start, not from an older tick.
    lastTickAt_ = clock_->nowMs();
    Q_EMIT started();
}

void SceneCycleRunner::stop()
{
    timer_.stop();
    slot_.cancel();
    running_ = false;
    Q_EMIT stopped();
}

void SceneCycleRunner::tick()
{
    // Stamped before the busy check, so a skipped tick also restarts the countdown.
    lastTickAt_ = clock_->nowMs();
    Q_EMIT progressChanged();
    if (slot_.busy())
        return;  // the last recall is still going out
    const scenes::SceneCycle::Step step = cycle_.tick(settings_.fields(), d_.actions.sceneInputs());
    if (step.plan.stopped()) {
        fail(step.plan);
        return;
    }
    // An empty plan gives id 0, which recallEnded() never matches.
    recall_ = slot_.play(step.plan, sceneLabel(actions::SceneOp::Recall, step.scene));
    recallScene_ = step.scene;
    recallEntry_ = step.selection;
}

std::optional<int> SceneCycleRunner::secondsToNext() const
{
    if (!timer_.isActive())
        return std::nullopt;
    // Clamped at 0 once more than an interval has passed. Rounded up, e.g. interval 5000, 1200 ms
    // gone: 3800 left, (3800+999)/1000 = 4.
    const qint64 left = std::max<qint64>(0, timer_.interval() - (clock_->nowMs() - lastTickAt_));
    return int((left + 999) / 1000);
}

void SceneCycleRunner::recallEnded(PlanId id, PlanOutcome outcome)
{
    // A recall already replaced, or no recall, is ignored.
    if (id == 0 || id != recall_)
        return;
    recall_ = 0;
    if (outcome != PlanOutcome::Played)
        return;  // dropped before it went out: the wall did not change
    onWall_ = recallScene_;
    Q_EMIT entryChosen(recallEntry_);
    // The other front ends follow the list as the operator sees it.
    if (recallEntry_ >= 0 && recallEntry_ < scenes::kSceneCount)
        d_.actions.notifySceneChosen(recallEntry_ + 1);
    Q_EMIT progressChanged();
}

void SceneCycleRunner::fail(const Plan& plan)
{
    // stop() cancels the slot first; the report is not held, so it still goes out.
    stop();
    slot_.report(plan, timedLabel("scene cycle", "预案循环", "Scene cycle", plan));
}

}  // namespace qv::timed
