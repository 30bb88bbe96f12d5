#pragma once

#include "actions/origin.h"
#include "timed/browserunners.h"
#include "timed/matrixcyclerunner.h"
#include "timed/powerschedulerunner.h"
#include "timed/scenecyclerunner.h"
#include "timed/timeddeps.h"
#include "timed/timedsending.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace qv::timed {

// The functions that send on their own clock: the two browses (stepped by
// one clock of seconds), the matrix and scene cycles and the power schedule.
// They run without any window; the window's pages show and edit them.
class TimedFunctions : public QObject, public TimedSending {
    Q_OBJECT
public:
    explicit TimedFunctions(TimedDeps deps, QObject* parent = nullptr);
    ~TimedFunctions() override;

    SceneCycleRunner& sceneCycle() { return sceneCycle_; }
    MatrixBrowseRunner& matrixBrowse() { return matrixBrowse_; }
    SceneBrowseRunner& sceneBrowse() { return sceneBrowse_; }
    MatrixCycleRunner& matrixCycle() { return matrixCycle_; }
    PowerScheduleRunner& schedule() { return schedule_; }

    // Their settings from cfg.ini, once at start-up; a stored "开启" starts the schedule.
    void load();
    // The closing sequence's writes: the matrix cycle as it last started, then the schedule's times.
    void closing();

    // The link closed or was lost: what sends on its own clock stops (not the schedule).
    bool stopTimedSending() override;
    // The names of those that run, for the question before closing.
    QStringList runningTimedFunctions(bool english) const;

    // One second of the browses' clock, as the timer runs it.
    void secondTick();

    // Who switches a function now: an error its switch meets is a box only
    // for the window's own press (read while errorToShow is emitted).
    actions::Origin askedBy() const { return askedBy_; }
    void setAskedBy(actions::Origin origin) { askedBy_ = origin; }

Q_SIGNALS:
    // A function's settings could not be stored: why, in the interface language.
    void errorToShow(const QString& message);

private:
    SceneCycleRunner sceneCycle_;
    MatrixBrowseRunner matrixBrowse_;
    SceneBrowseRunner sceneBrowse_;
    MatrixCycleRunner matrixCycle_;
    PowerScheduleRunner schedule_;
    QTimer browseClock_;
    actions::Origin askedBy_ = actions::Origin::Window;
};

}  // namespace qv::timed
