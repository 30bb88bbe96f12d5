#include "actions/timedcommands.h"

namespace qv::actions {

// Maps each TimedFunction to a short hyphenated name; PowerSchedule is just "schedule".
QString timedFunctionName(TimedFunction function)
{
    switch (function) {
    case TimedFunction::MatrixBrowse: return QStringLiteral("matrix-browse");
    case TimedFunction::SceneBrowse: return QStringLiteral("scene-browse");
    case TimedFunction::MatrixCycle: return QStringLiteral("matrix-cycle");
    case TimedFunction::SceneCycle: return QStringLiteral("scene-cycle");
    case TimedFunction::PowerSchedule: return QStringLiteral("schedule");
    }
    // A value outside the enumeration gets an empty name.
    return {};
}

}  // namespace qv::actions
