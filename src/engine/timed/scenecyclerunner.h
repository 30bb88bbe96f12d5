#pragma once

#include "scenes/cycle.h"
#include "timed/planslot.h"
#include "timed/timeddeps.h"
#include "timed/timedsettings.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace qv::unitsettings {
class TimeSource;
}

namespace qv::timed {

// "预案循环调入": the scenes of a range recalled in turn on Timer3. The window
// hides itself behind a prompt while it runs; the cycle itself needs no window.
class SceneCycleRunner : public QObject {
    Q_OBJECT
public:
    explicit SceneCycleRunner(const TimedDeps& deps, QObject* parent = nullptr);
    ~SceneCycleRunner() override;

    SceneCycleSettings& settings() { return settings_; }
    const SceneCycleSettings& settings() const { return settings_; }
    scenes::SceneCycle& machine() { return cycle_; }

    // "调入": a value that is no number is reported and starts nothing. With
    // the end not above the start it runs without a timer until stopped.
    void start();
    void stop();  // "停止"
    void tick();  // one Timer3 tick

    // From "调入" to "停止".
    bool running() const { return running_; }
    bool timerRunning() const { return timer_.isActive(); }
    // The scene last recalled since "调入" (0: none yet).
    int onWall() const { return onWall_; }
    // Whole seconds to the next recall; none without a timer.
    std::optional<int> secondsToNext() const;
    static QString name(bool english);

    // The clock the seconds to the next recall are counted on; the system's until a test gives its own.
    void useClock(unitsettings::TimeSource& clock) { clock_ = &clock; }
    unitsettings::TimeSource& clock() const { return *clock_; }

Q_SIGNALS:
    void started();
    void stopped();
    // The scene list's entry to show (-1: none): the start's, then each recall's once it went out.
    void entryChosen(int position);
    // What the wall shows or when the next recall comes has changed.
    void progressChanged();

private:
    // A value that is no number ends the cycle with one message.
    void fail(const Plan& plan);
    void recallEnded(PlanId id, PlanOutcome outcome);

    TimedDeps d_;
    SceneCycleSettings settings_;
    scenes::SceneCycle cycle_;
    PlanSlot slot_;
    QTimer timer_;
    bool running_ = false;

    // The recall under way and the scene it brings; the list shows a scene
    // once its recall has gone out.
    PlanId recall_ = 0;
    int recallScene_ = 0;
    int recallEntry_ = -1;
    int onWall_ = 0;

    std::unique_ptr<unitsettings::TimeSource> ownClock_;
    unitsettings::TimeSource* clock_ = nullptr;
    qint64 lastTickAt_ = 0;
};

}  // namespace qv::timed
