#pragma once

#include "common/lazywindow.h"
#include "scenes/cycle.h"
#include "scenes/planslot.h"
#include "scenes/windowveil.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace qv::ui {

class CyclePrompt;
struct ShellContext;

// What the scene cycle reads from and shows on its page.
struct SceneCycleView {
    std::function<scenes::SceneCycleFields()> fields;
    std::function<int()> seconds;          // "间隔时间(s)"
    std::function<int()> selection;        // the scene list's entry
    std::function<void(int)> select;
    std::function<void(bool)> setStartEnabled;  // "调入"
};

// Timer3 and the prompt window: the scenes of a range recalled in turn while
// the program's windows are out of sight.
class SceneCycleRunner : public QObject {
    Q_OBJECT
public:
    SceneCycleRunner(ShellContext& context, SceneCycleView view, QObject* parent = nullptr);
    ~SceneCycleRunner() override;

    void start();  // "调入"
    void stop();   // "停止", and the prompt's button
    void tick();   // one Timer3 tick

    bool covering() const { return veil_.covered(); }
    bool timerRunning() const { return timer_.isActive(); }
    scenes::SceneCycle& machine() { return cycle_; }
    CyclePrompt* prompt() const { return prompt_.ifBuilt(); }

private:
    // A value that is no number ends the cycle with one message.
    void fail(const Plan& plan);

    ShellContext& context_;
    SceneCycleView view_;
    scenes::SceneCycle cycle_;
    PlanSlot slot_;
    WindowVeil veil_;
    QTimer timer_;
    LazyWindow<CyclePrompt> prompt_;
};

}  // namespace qv::ui
