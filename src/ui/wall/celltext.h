#pragma once

// How a unit cell's text fits its cell. The font comes from the cell's
// height: larger in a tall cell, so that the wall reads from a distance, and
// at most so large that two lines fit ("VIDEO" over "12" when the cell is narrow);
// words wrap at blanks; a text that still does not fit is set smaller, down to
// a least size, and then cut short with an ellipsis.

#include <QFont>
#include <QSize>
#include <QStaticText>
#include <QStringList>

namespace qv::ui {

inline constexpr int kLeastCellFontPixels = 8;
inline constexpr int kLargestCellFontFactor = 3;  // times the window's font
inline constexpr int kCellTextMargin = 1;  // pixels on every side

struct CellTextLayout {
    QFont font;
    QStringList lines;  // top to bottom, each within the width
    // The lines shaped once for the font, where the grid keeps the layout:
    // 225 cells of one text need not be shaped 225 times.
    QList<QStaticText> shaped = {};
};

// The grid's font for unit cells of this size (text area inside the margins):
// where two lines of the base font take less than half the height, the
// largest font (up to three times the base) whose two lines take half of it;
// else the base font, or the largest smaller one in which two lines fit.
QFont cellFont(const QFont& base, QSize area);

// The text laid out in the area, starting from that font.
CellTextLayout layoutCellText(const QString& text, const QFont& font, QSize area);

// The DIP hints of a unit cell: its signal text, under it the switches of
// its row, under those the switches of its column; each line's top this many
// pixels below the cell's top.
struct DipHintLayout {
    QFont font;
    int tops[3];
};

// 6 point type with the lines 9 pixels apart where the cell has the room;
// in a smaller cell (15 rows), smaller type and closer lines, so that the
// column's switches stay whole inside it.
DipHintLayout layoutDipHints(const QFont& sixPoint, QSize cell);

// The least cell area in which a usual signal name ("VIDEO", "RGBHV", "YPbPr")
// over a three-digit channel is whole at the least font.
QSize leastCellTextArea(const QFont& base);

}  // namespace qv::ui
