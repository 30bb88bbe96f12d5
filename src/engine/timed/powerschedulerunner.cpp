/*
 * Keeps the wall's power schedule and its stored settings. The constructor starts Timer4 at 1000
 * ms into checkNow(), so the schedule is checked from construction on, before any load or window.
 * load() restores the times and the enabled flag. setTimes() and setEnabled() store what they
 * change at once, and closing() writes the times again. checkNow() asks the schedule what is due
 * at d_.now() and runs the resulting plan with the Schedule origin.
 */
#include "timed/powerschedulerunner.h"

#include "actions/operatoractions.h"
#include "config/configstore.h"
#include "session/appstate.h"

namespace qv::timed {

PowerScheduleRunner::PowerScheduleRunner(const TimedDeps& deps, QObject* parent)
    : QObject(parent)
    , d_(deps)
    , timer_(this)  // a child, so that it can be found by name
{
    timer_.setObjectName(QStringLiteral("Timer4"));
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &PowerScheduleRunner::checkNow);
    timer_.start();
}

QString PowerScheduleRunner::name(bool english)
{
    return english ? QStringLiteral("Power schedule") : QStringLiteral("定时开关机");
}

void PowerScheduleRunner::load()
{
    settings_.load(d_.config);
    schedule_.setTimes(settings_.onTime, settings_.offTime);
    if (settings_.on)
        schedule_.enable(d_.now());
    else
        schedule_.disable();
    // Emitted even when nothing changed, so that a page connected beforehand shows the loaded
    // state.
    Q_EMIT enabledChanged(settings_.on);
}

void PowerScheduleRunner::closing()
{
    settings_.storeOnTime(d_.config);
    settings_.storeOffTime(d_.config);
}

void PowerScheduleRunner::setTimes(QTime on, QTime off)
{
    // Stays true when neither time changed, since nothing is written then.
    bool written = true;
    const bool onChanged = on != settings_.onTime;
    const bool offChanged = off != settings_.offTime;
    settings_.onTime = on;
    settings_.offTime = off;
    if (onChanged)
        written = settings_.storeOnTime(d_.config);
    // storeOffTime is called first so that it runs even when the on time failed; e.g. on store
    // fails, off store succeeds: false && ... stays false and is reported.
    if (offChanged)
        written = settings_.storeOffTime(d_.config) && written;
    // Applied whatever the stores returned.
    schedule_.setTimes(on, off);
    if (!written)
        reportStoreFailure();
}

void PowerScheduleRunner::setEnabled(bool on)
{
    settings_.on = on;
    if (on)
        schedule_.enable(d_.now());
    else
        schedule_.disable();
    Q_EMIT enabledChanged(on);
    // Stored after the schedule has switched and the signal has gone out, so a failed store leaves
    // the switch in effect.
    if (!settings_.storeOn(d_.config))
        reportStoreFailure();
}

void PowerScheduleRunner::checkNow()
{
    const auto due = schedule_.tick(d_.now());
    if (!due.powerOn && !due.powerOff)
        return;
    ActionLabel label = powerLabel(due.powerOn);
    // Both due on the same tick: one run with one label joining both, a comma in the journal and
    // English, 、 in Chinese.
    if (due.powerOn && due.powerOff) {
        const ActionLabel off = powerLabel(false);
        label = {label.journal + QStringLiteral(", ") + off.journal, label.chinese + QStringLiteral("、") + off.chinese,
                 label.english + QStringLiteral(", ") + off.english};
    }
    d_.actions.run(scenes::PowerSchedule::plan(due, d_.actions.wallLink()), label, actions::Origin::Schedule);
}

void PowerScheduleRunner::reportStoreFailure()
{
    Q_EMIT errorToShow(d_.config.lastError(d_.state.english()));
}

}  // namespace qv::timed
