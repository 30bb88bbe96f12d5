#pragma once

#include <QSize>
#include <QString>

namespace qv {

// The DIP-switch setting that gives a unit its row or column: bits of n, least
// significant first, each as two blanks and "0" or "1", at least four of them.
QString dipText(int n);

// A unit cell's text is three lines joined by carriage returns: the signal
// text, the DIP text of the row, the DIP text of the column. Only the part
// before the first carriage return is shown; a text without one shows nothing.
QString shownCellText(const QString& cellText);

inline constexpr int kHeaderColumnWidth = 16;
inline constexpr int kHeaderRowHeight = 14;
inline constexpr int kGridMargin = 32;

// Size of every unit cell for a panel of the given size.
QSize unitCellSize(QSize panel, int rows, int columns);

}  // namespace qv
