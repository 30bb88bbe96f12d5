#pragma once

#include <QString>

namespace qv::sim {

// A short English name for every command byte the program sends to units,
// e.g. "brightness step"; empty for a byte it never sends.
QString commandName(int command);

// The name of a signal code in the slot table of a unit model ("RGB" for 2;
// 8 is "SDI" on EBONY and "V3" on most others). Models are named upper case.
QString sourceName(int code, const QString& model = QStringLiteral("EBONY"));

}  // namespace qv::sim
