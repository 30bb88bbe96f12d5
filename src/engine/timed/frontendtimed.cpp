/*
 * Adapts the timed runners to the TimedCommands interface that front ends use. running() reads
 * each runner's own state, with the schedule counted as running while enabled. setRunning() marks
 * the asking origin on TimedFunctions for the length of apply(), then puts back Window and
 * journals the outcome. apply() returns an empty string when the function ends up as asked and a
 * short reason otherwise.
 */
#include "timed/frontendtimed.h"

#include "actions/operatoractions.h"
#include "timed/timedfunctions.h"

namespace qv::timed {

using actions::TimedFunction;

FrontEndTimed::FrontEndTimed(TimedFunctions& timed, OperatorActions& actions)
    : timed_(timed)
    , actions_(actions)
{
}

bool FrontEndTimed::running(TimedFunction function) const
{
    switch (function) {
    case TimedFunction::MatrixBrowse: return timed_.matrixBrowse().browsing();
    case TimedFunction::SceneBrowse: return timed_.sceneBrowse().browsing();
    case TimedFunction::MatrixCycle: return timed_.matrixCycle().running();
    case TimedFunction::SceneCycle: return timed_.sceneCycle().running();
    case TimedFunction::PowerSchedule: return timed_.schedule().enabled();
    }
    // Reached only for a value outside the five enumerators.
    return false;
}

QString FrontEndTimed::setRunning(TimedFunction function, bool run, actions::Origin origin)
{
    const QString action = actions::timedFunctionName(function) + (run ? QStringLiteral(" on") : QStringLiteral(" off"));
    // Set only around apply(), so that an errorToShow emitted during the switch sees who asked;
    // afterwards the window is the asker again.
    timed_.setAskedBy(origin);
    const QString why = apply(function, run);
    timed_.setAskedBy(actions::Origin::Window);
    // The journal gets the function name with " on" or " off", then "done" or, for example,
    // "refused: link closed".
    actions_.note(origin, action, why.isEmpty() ? QStringLiteral("done") : QStringLiteral("refused: ") + why);
    return why;
}

QString FrontEndTimed::apply(TimedFunction function, bool run)
{
    // Already as asked: nothing is switched and the journal says done.
    if (run == running(function))
        return {};
    if (actions_.closing())
        return QStringLiteral("program closing");
    // The schedule only watches the clock; the others send as soon as they start.
    if (run && function != TimedFunction::PowerSchedule && actions_.linkState() != actions::LinkState::Open)
        return QStringLiteral("link closed");
    switch (function) {
    // toggle() is correct here because the check above has proved that the state differs from run.
    case TimedFunction::MatrixBrowse: timed_.matrixBrowse().toggle(); break;
    case TimedFunction::SceneBrowse: timed_.sceneBrowse().toggle(); break;
    case TimedFunction::MatrixCycle: run ? timed_.matrixCycle().start() : timed_.matrixCycle().stop(); break;
    case TimedFunction::SceneCycle: run ? timed_.sceneCycle().start() : timed_.sceneCycle().stop(); break;
    case TimedFunction::PowerSchedule: timed_.schedule().setEnabled(run); break;
    }
    // A start the settings do not allow (a field that is no number) starts
    // nothing; the window's page says which field, as for its own button.
    if (running(function) != run)
        return QStringLiteral("its settings hold no usable number");
    return {};
}

}  // namespace qv::timed
