/*
 * Follows the scene cycle runner's started, stopped and progress signals. On start it veils the
 * program's windows, shows the progress, starts a countdown on the cycle's clock and shows the
 * prompt. On stop it stops the countdown, lifts the veil and dismisses the prompt if it is
 * visible. The prompt is built on first use, and its button stops the cycle.
 */
#include "scenes/scenecyclecover.h"

#include "scenes/cycleprompt.h"
#include "timed/scenecyclerunner.h"
#include "unitsettings/timesource.h"

namespace qv::ui {

namespace {

// Often enough that the seconds shown never lag the clock by more than a blink.
constexpr int kCountdownRefreshMs = 250;

}  // namespace

SceneCycleCover::SceneCycleCover(ShellContext& context, timed::SceneCycleRunner& cycle,
                                 std::function<QString(int)> sceneName, QObject* parent)
    : QObject(parent)
    , context_(context)
    , cycle_(cycle)
    , sceneName_(std::move(sceneName))
    , prompt_([this] {
        auto p = std::make_unique<CyclePrompt>(context_);
        connect(p.get(), &CyclePrompt::stopRequested, &cycle_, &timed::SceneCycleRunner::stop);
        // `LazyWindow` calls this only the first time the prompt is needed.
        return p;
    })
{
    connect(&cycle_, &timed::SceneCycleRunner::started, this, &SceneCycleCover::cover);
    connect(&cycle_, &timed::SceneCycleRunner::stopped, this, &SceneCycleCover::lift);
    connect(&cycle_, &timed::SceneCycleRunner::progressChanged, this, &SceneCycleCover::showProgress);
}

SceneCycleCover::~SceneCycleCover() = default;

void SceneCycleCover::cover()
{
    veil_.cover();
    showProgress();
    // On the cycle's clock, which a test may have replaced.
    countdown_ = cycle_.clock().makeTimer([this] { showProgress(); });
    // Between the cycle's own `progressChanged` signals, this refresh keeps the countdown moving
    // every 250 ms.
    countdown_->start(kCountdownRefreshMs);
    prompt_.get().show();
}

void SceneCycleCover::lift()
{
    // `countdown_` is still null if a stop comes before any start.
    if (countdown_)
        countdown_->stop();
    veil_.lift();
    // `ifBuilt` avoids building a prompt only to close it.
    if (CyclePrompt* p = prompt_.ifBuilt(); p && p->isVisible())
        p->dismiss();
}

void SceneCycleCover::showProgress()
{
    QString wall;
    if (const int n = cycle_.onWall(); n != 0) {
        const QString name = sceneName_(n);
        // Scene 3 named "Lobby" shows as "Lobby (3)", and scene 3 with an empty name shows as "3".
        // When nothing is on the wall (0), the text stays empty.
        wall = name.isEmpty() ? QString::number(n) : QStringLiteral("%1 (%2)").arg(name).arg(n);
    }
    prompt_.get().showProgress(wall, cycle_.secondsToNext());
}

}  // namespace qv::ui
