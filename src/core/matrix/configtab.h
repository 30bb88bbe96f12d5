#pragma once

// Small rules of the matrix configuration tab that hold no widget.

#include "matrix/family.h"

#include <QString>

#include <optional>

namespace qv::matrix {

// The format reminder shown under "协议格式：" when a list row is picked, or
// nothing for a row without one (the reminder on screen then stays).
std::optional<QString> formatHint(Family family, int listPosition);
inline constexpr const char* kInitialFormatHint = " ";

// The value a cell of the output-map grid stores when the edits are taken: the
// number it holds, or else the value of its leading decimal digits (0 when it
// starts with none). No message: a map entry can always be stored.
int mapCellValue(const QString& text);

}  // namespace qv::matrix
