#pragma once

#include "scenes/cycle.h"
#include "timed/planslot.h"
#include "timed/timeddeps.h"
#include "timed/timedsettings.h"

#include <QObject>
#include <QTimer>

namespace qv::timed {

// "矩阵循环": a range of matrix outputs fed with a rotating range of inputs
// on Timer2. What it started with is stored at once and again at exit.
class MatrixCycleRunner : public QObject {
    Q_OBJECT
public:
    explicit MatrixCycleRunner(const TimedDeps& deps, QObject* parent = nullptr);

    MatrixCycleSettings& settings() { return settings_; }
    const MatrixCycleSettings& settings() const { return settings_; }
    const scenes::MatrixCycle& machine() const { return cycle_; }
    bool running() const { return timer_.isActive(); }

    void load();     // the numbers last started with, from cfg.ini
    void closing();  // and back, in the closing writes
    void start();    // "开始"
    void stop();     // "停止"
    void tick();     // one Timer2 tick
    static QString name(bool english);

Q_SIGNALS:
    // Started with numbers that hold (its start button goes grey), or stopped.
    void started();
    void stopped();
    void errorToShow(const QString& message);

private:
    TimedDeps d_;
    MatrixCycleSettings settings_;
    scenes::MatrixCycle cycle_;
    PlanSlot slot_;
    QTimer timer_;
};

}  // namespace qv::timed
