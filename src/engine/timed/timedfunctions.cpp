/*
 * Owns the five timed runners and forwards errorToShow from the four that have it. One 1000 ms
 * BrowseClock drives both browses through secondTick(), while the cycles and the schedule run on
 * their own timers. load() and closing() pass the cfg.ini reads and writes to the runners that
 * keep settings. stopTimedSending() stops everything that sends on its own clock, leaving the
 * schedule as it is.
 */
#include "timed/timedfunctions.h"

namespace qv::timed {

TimedFunctions::TimedFunctions(TimedDeps deps, QObject* parent)
    : QObject(parent)
    , sceneCycle_(deps)
    , matrixBrowse_(deps)
    , sceneBrowse_(deps)
    , matrixCycle_(deps)
    , schedule_(deps)
    , browseClock_(this)  // a child, so that it can be found by name
{
    connect(&matrixBrowse_, &BrowseRunner::errorToShow, this, &TimedFunctions::errorToShow);
    connect(&sceneBrowse_, &BrowseRunner::errorToShow, this, &TimedFunctions::errorToShow);
    connect(&matrixCycle_, &MatrixCycleRunner::errorToShow, this, &TimedFunctions::errorToShow);
    connect(&schedule_, &PowerScheduleRunner::errorToShow, this, &TimedFunctions::errorToShow);
    browseClock_.setObjectName(QStringLiteral("BrowseClock"));
    browseClock_.setInterval(1000);
    connect(&browseClock_, &QTimer::timeout, this, &TimedFunctions::secondTick);
    browseClock_.start();
}

TimedFunctions::~TimedFunctions() = default;

// The scene cycle is not loaded here.
void TimedFunctions::load()
{
    matrixBrowse_.load();
    sceneBrowse_.load();
    matrixCycle_.load();
    schedule_.load();
}

void TimedFunctions::closing()
{
    matrixCycle_.closing();
    schedule_.closing();
}

bool TimedFunctions::stopTimedSending()
{
    bool stopped = false;
    if (sceneCycle_.running()) {
        sceneCycle_.stop();
        stopped = true;
    }
    // stop() comes first in the ||, so it is always called; with stopped first, a true value would
    // skip it.
    stopped = matrixBrowse_.stop() || stopped;
    stopped = sceneBrowse_.stop() || stopped;
    if (matrixCycle_.running()) {
        matrixCycle_.stop();
        stopped = true;
    }
    return stopped;
}

QStringList TimedFunctions::runningTimedFunctions(bool english) const
{
    // In the order of their pages.
    QStringList names;
    // Each name is added only while it runs, so an empty list means nothing runs.
    if (sceneCycle_.running())
        names << SceneCycleRunner::name(english);
    if (matrixBrowse_.browsing())
        names << matrixBrowse_.name(english);
    if (sceneBrowse_.browsing())
        names << sceneBrowse_.name(english);
    if (matrixCycle_.running())
        names << MatrixCycleRunner::name(english);
    if (schedule_.enabled())
        names << PowerScheduleRunner::name(english);
    return names;
}

// Each browse keeps its own count; one that is off or still busy returns at once.
void TimedFunctions::secondTick()
{
    matrixBrowse_.tick();
    sceneBrowse_.tick();
}

}  // namespace qv::timed
