#pragma once

#include "scenes/schedule.h"
#include "timed/timeddeps.h"
#include "timed/timedsettings.h"

#include <QObject>
#include <QTimer>

namespace qv::timed {

// "定时开关机": the wall powered on and off at its times, checked every
// second by Timer4 against the wall clock. Timer4 runs from the start, so
// a stored "开启" runs the schedule without any window.
class PowerScheduleRunner : public QObject {
    Q_OBJECT
public:
    explicit PowerScheduleRunner(const TimedDeps& deps, QObject* parent = nullptr);

    const PowerScheduleSettings& settings() const { return settings_; }
    bool enabled() const { return schedule_.enabled(); }

    void load();     // the times and "开启" from cfg.ini
    void closing();  // the times back
    // New times, each stored at once when it changed. The schedule runs with
    // them even when the store fails (then reported): the operator learns
    // they will not outlive the program.
    void setTimes(QTime on, QTime off);
    // "开启", stored at once: a power cut must not silently drop the nightly power-off.
    void setEnabled(bool on);
    void checkNow();  // one Timer4 tick
    static QString name(bool english);

Q_SIGNALS:
    void enabledChanged(bool on);
    void errorToShow(const QString& message);

private:
    void reportStoreFailure();

    TimedDeps d_;
    PowerScheduleSettings settings_;
    scenes::PowerSchedule schedule_;
    QTimer timer_;
};

}  // namespace qv::timed
