#pragma once

#include <QString>

namespace qv::sim {

// A short English name for every command byte the program sends to units,
// e.g. "brightness step"; empty for a byte it never sends.
QString commandName(int command);

// The name of a signal code in the default slot table ("RGB" for 2).
QString sourceName(int code);

}  // namespace qv::sim
