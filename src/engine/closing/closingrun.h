#pragma once

#include "plan/sequencer.h"

#include <QObject>

#include <functional>

namespace qv {

class OperatorActions;

// The program's end, once it is agreed: front ends queue nothing more, what
// waits is dropped, what plays ends, the switch-off frame leaves (when the
// settings ask for it) before the link closes, then the settings are written.
// The window asks first and shows its waiting note; a server just runs it.
class ClosingRun : public QObject {
    Q_OBJECT
public:
    struct Deps {
        OperatorActions& actions;
        Sequencer& sequencer;
        std::function<PlanId()> switchOff;   // the switch-off plan, 0 when none
        std::function<void()> closeLink;
        std::function<bool()> writeSettings;  // false when cfg.ini did not take them
    };
    explicit ClosingRun(Deps deps, QObject* parent = nullptr);

    void start();
    // Stops what plays at once; an uncuttable stretch is played to its end
    // first. `exit` runs when nothing more goes out.
    void stopNow(std::function<void()> exit);
    bool started() const { return started_; }

Q_SIGNALS:
    // The settings were written (or not: `written` false).
    void finished(bool written);

private:
    void afterPlan(PlanId id, std::function<void()> then);
    void switchOffAndFinish();

    Deps d_;
    bool started_ = false;
    bool stopping_ = false;
};

}  // namespace qv
