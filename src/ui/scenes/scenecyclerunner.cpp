/*
 * Runs the scene cycle on Timer3. `start` asks `scenes::SceneCycle` for a start from the page's
 * fields, then starts the timer, veils the windows and shows the prompt. Each tick asks the
 * machine for the next step and plays its recall through a `PlanSlot`, skipping the tick while the
 * previous recall is still pending. The list and the prompt move on only when the sequencer
 * reports that the recall played. A separate countdown on a replaceable clock refreshes the
 * prompt's seconds. `stop` undoes `start` and drops any recall still waiting.
 */
#include "scenes/scenecyclerunner.h"

#include "actions/operatoractions.h"
#include "scenes/cycleprompt.h"
#include "scenes/sceneinputs.h"
#include "unitsettings/timesource.h"

#include <algorithm>
#include <limits>

namespace qv::ui {

namespace {

// Often enough that the seconds shown never lag the clock by more than a blink.
constexpr int kCountdownRefreshMs = 250;

}  // namespace

SceneCycleRunner::SceneCycleRunner(ShellContext& context, SceneCycleView view, QObject* parent)
    : QObject(parent)
    , context_(context)
    , view_(std::move(view))
    , slot_(context, actions::Origin::Cycle)
    , timer_(this)  // a child, so that it can be found by name
    , prompt_([this] {
        auto p = std::make_unique<CyclePrompt>(context_);
        connect(p.get(), &CyclePrompt::stopRequested, this, &SceneCycleRunner::stop);
        return p;
    })
    , ownClock_(std::make_unique<unitsettings::SystemTimeSource>())
{
    timer_.setObjectName(QStringLiteral("Timer3"));
    connect(&timer_, &QTimer::timeout, this, &SceneCycleRunner::tick);
    // `planEnded` arrives for every plan, so `recallEnded` filters on `recall_`.
    connect(&context_.sequencer, &Sequencer::planEnded, this, &SceneCycleRunner::recallEnded);
    // This builds `countdown_`, so it exists before `start` or `stop` can use it.
    useClock(*ownClock_);
}

SceneCycleRunner::~SceneCycleRunner() = default;

void SceneCycleRunner::useClock(unitsettings::TimeSource& clock)
{
    clock_ = &clock;
    // The countdown is made again on the new clock, replacing the old one.
    countdown_ = clock.makeTimer([this] { showProgress(); });
}

void SceneCycleRunner::start()
{
    const scenes::SceneCycle::Start s = scenes::SceneCycle::start(view_.fields());
    // A stopped start plan carries a message. Playing it reports the message, and nothing else
    // starts.
    if (s.plan.stopped()) {
        context_.commands->play(s.plan);
        return;
    }
    view_.select(s.selection);
    // When `s.runs` is false, the selection is still shown, the windows veiled and the prompt
    // shown, but no timer runs, so the prompt shows no seconds.
    if (s.runs) {
        // The product is computed in 64 bits and then clamped. For example, 100000000 s is 1e11
        // ms, which is above the int maximum of 2147483647, so the interval becomes 2147483647 ms.
        const qint64 ms = qint64(view_.seconds()) * 1000;
        timer_.start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    }
    view_.setStartEnabled(false);
    veil_.cover();
    onWall_ = 0;
    // The countdown measures from now until the first tick.
    lastTickAt_ = clock_->nowMs();
    showProgress();
    countdown_->start(kCountdownRefreshMs);
    prompt_.get().show();
}

void SceneCycleRunner::stop()
{
    timer_.stop();
    countdown_->stop();
    slot_.cancel();
    view_.setStartEnabled(true);
    veil_.lift();
    if (CyclePrompt* p = prompt_.ifBuilt(); p && p->isVisible())
        p->dismiss();
}

void SceneCycleRunner::tick()
{
    lastTickAt_ = clock_->nowMs();
    showProgress();
    // The countdown was refreshed above even when this tick is skipped.
    if (slot_.busy())
        return;  // the last recall is still going out
    const scenes::SceneCycle::Step step = cycle_.tick(view_.fields(), sceneInputs(context_));
    if (step.plan.stopped()) {
        fail(step.plan);
        return;
    }
    // The step's scene and list entry are kept for `recallEnded`, which shows them only once this
    // plan has played.
    recall_ = slot_.play(step.plan, sceneLabel(actions::SceneOp::Recall, step.scene));
    recallScene_ = step.scene;
    recallEntry_ = step.selection;
}

void SceneCycleRunner::recallEnded(PlanId id, PlanOutcome outcome)
{
    // `recall_` is 0 when no recall is pending, so an id of 0 never matches.
    if (id == 0 || id != recall_)
        return;
    recall_ = 0;
    if (outcome != PlanOutcome::Played)
        return;  // dropped before it went out: the wall did not change
    onWall_ = recallScene_;
    view_.select(recallEntry_);
    // The other front ends follow the list as the operator sees it.
    if (context_.actions && recallEntry_ >= 0 && recallEntry_ < scenes::kSceneCount)
        context_.actions->notifySceneChosen(recallEntry_ + 1);
    showProgress();
}

void SceneCycleRunner::showProgress()
{
    CyclePrompt& prompt = prompt_.get();
    QString wall;
    if (onWall_ != 0) {
        const QString name = view_.sceneName(onWall_);
        wall = name.isEmpty() ? QString::number(onWall_) : QStringLiteral("%1 (%2)").arg(name).arg(onWall_);
    }
    std::optional<int> seconds;
    if (timer_.isActive()) {
        // For example, with a 10000 ms interval and 2300 ms since the last tick, 7700 ms are left,
        // shown as (7700+999)/1000 = 8 s. Rounding up keeps 1 s on screen until nothing is left,
        // and the `max` keeps a late tick from giving a negative number.
        const qint64 left = std::max<qint64>(0, timer_.interval() - (clock_->nowMs() - lastTickAt_));
        seconds = int((left + 999) / 1000);
    }
    prompt.showProgress(wall, seconds);
}

void SceneCycleRunner::fail(const Plan& plan)
{
    // Stopping first cancels any waiting recall and lifts the veil before the message goes out.
    // The report is not stored in the slot.
    stop();
    slot_.report(plan, timedLabel("scene cycle", "预案循环", "Scene cycle", plan));
}

}  // namespace qv::ui
