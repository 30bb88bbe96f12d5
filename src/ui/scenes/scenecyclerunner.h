#pragma once

#include "common/lazywindow.h"
#include "scenes/cycle.h"
#include "scenes/planslot.h"
#include "scenes/windowveil.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace qv::unitsettings {
class RepeatingTimer;
class TimeSource;
}  // namespace qv::unitsettings

namespace qv::ui {

class CyclePrompt;
struct ShellContext;

// What the scene cycle reads from and shows on its page.
struct SceneCycleView {
    std::function<scenes::SceneCycleFields()> fields;
    std::function<int()> seconds;          // "间隔时间(s)"
    std::function<void(int)> select;       // the scene list's entry
    std::function<QString(int)> sceneName; // scene n's name in the list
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
    // The clock the prompt counts the seconds to the next scene on; the system's until a test gives its own.
    void useClock(unitsettings::TimeSource& clock);

private:
    // A value that is no number ends the cycle with one message.
    void fail(const Plan& plan);
    void recallEnded(PlanId id, PlanOutcome outcome);
    void showProgress();

    ShellContext& context_;
    SceneCycleView view_;
    scenes::SceneCycle cycle_;
    PlanSlot slot_;
    WindowVeil veil_;
    QTimer timer_;
    LazyWindow<CyclePrompt> prompt_;

    // The recall under way and the scene it brings; the list and the prompt
    // show a scene once its recall has gone out.
    PlanId recall_ = 0;
    int recallScene_ = 0;
    int recallEntry_ = -1;
    int onWall_ = 0;  // 0: none recalled since "调入"

    std::unique_ptr<unitsettings::TimeSource> ownClock_;
    unitsettings::TimeSource* clock_ = nullptr;
    std::unique_ptr<unitsettings::RepeatingTimer> countdown_;
    qint64 lastTickAt_ = 0;
};

}  // namespace qv::ui
