#pragma once

// The functions that send on their own clock (the two browses, the two
// cycles, the power schedule) for a front end other than the window's pages:
// started and stopped with their settings as they stand, each journaled with
// the front end's origin. A server without a window runs them this way.

#include "actions/origin.h"

#include <QString>

#include <array>

namespace qv::actions {

enum class TimedFunction { MatrixBrowse, SceneBrowse, MatrixCycle, SceneCycle, PowerSchedule };

inline constexpr std::array kTimedFunctions{TimedFunction::MatrixBrowse, TimedFunction::SceneBrowse,
                                            TimedFunction::MatrixCycle, TimedFunction::SceneCycle,
                                            TimedFunction::PowerSchedule};

// "matrix-browse", "scene-browse", "matrix-cycle", "scene-cycle", "schedule".
QString timedFunctionName(TimedFunction function);

class TimedCommands {
public:
    virtual ~TimedCommands() = default;
    // Empty when the function now runs (or not) as asked, also when it already
    // did; else a plain English reason ("link closed", "bad start X").
    virtual QString setRunning(TimedFunction function, bool run, Origin origin) = 0;
    virtual bool running(TimedFunction function) const = 0;
};

}  // namespace qv::actions
