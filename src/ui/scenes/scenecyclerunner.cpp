#include "scenes/scenecyclerunner.h"

#include "scenes/cycleprompt.h"
#include "scenes/sceneinputs.h"

#include <algorithm>
#include <limits>

namespace qv::ui {

SceneCycleRunner::SceneCycleRunner(ShellContext& context, SceneCycleView view, QObject* parent)
    : QObject(parent)
    , context_(context)
    , view_(std::move(view))
    , slot_(context)
    , timer_(this)  // a child, so that it can be found by name
    , prompt_([this] {
        auto p = std::make_unique<CyclePrompt>(context_);
        connect(p.get(), &CyclePrompt::stopRequested, this, &SceneCycleRunner::stop);
        return p;
    })
{
    timer_.setObjectName(QStringLiteral("Timer3"));
    connect(&timer_, &QTimer::timeout, this, &SceneCycleRunner::tick);
}

SceneCycleRunner::~SceneCycleRunner() = default;

void SceneCycleRunner::start()
{
    const scenes::SceneCycle::Start s = scenes::SceneCycle::start(view_.fields());
    if (s.plan.stopped()) {
        context_.play(s.plan);
        return;
    }
    view_.select(s.selection);
    if (s.runs) {
        const qint64 ms = qint64(view_.seconds()) * 1000;
        timer_.start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    }
    view_.setStartEnabled(false);
    veil_.cover();
    prompt_.get().show();
}

void SceneCycleRunner::stop()
{
    timer_.stop();
    slot_.cancel();
    view_.setStartEnabled(true);
    veil_.lift();
    if (CyclePrompt* p = prompt_.ifBuilt(); p && p->isVisible())
        p->dismiss();
}

void SceneCycleRunner::tick()
{
    if (slot_.busy())
        return;  // the last recall is still going out
    const scenes::SceneCycle::Step step = cycle_.tick(view_.fields(), view_.selection(), sceneInputs(context_));
    if (step.selection != scenes::SceneCycle::kKeepSelection)
        view_.select(step.selection);
    if (step.plan.stopped()) {
        fail(step.plan);
        return;
    }
    slot_.play(step.plan);
}

void SceneCycleRunner::fail(const Plan& plan)
{
    stop();
    context_.play(plan);
}

}  // namespace qv::ui
