/*
 * Text helpers for the wall grid: a unit's DIP-switch digits, the shown first line of a cell's
 * text, and each cell's size once the margin is taken off.
 */
#include "wall/wallgrid.h"

namespace qv {

QString dipText(int n)
{
    QString text;
    int bits = 0;
    // The loop runs past zero until four digits exist, so n=2 gives "  0  1  0  0".
    for (unsigned v = unsigned(n); v != 0 || bits < 4; v >>= 1, ++bits)
        text += (v & 1) ? QStringLiteral("  1") : QStringLiteral("  0");
    return text;
}

QString shownCellText(const QString& cellText)
{
    const qsizetype cr = cellText.indexOf(QChar(13));
    return cr < 0 ? QString() : cellText.left(cr);
}

QSize unitCellSize(QSize panel, int rows, int columns)
{
    const int w = columns > 0 ? (panel.width() - kGridMargin) / columns : 0;
    const int h = rows > 0 ? (panel.height() - kGridMargin) / rows : 0;
    return {std::max(w, 0), std::max(h, 0)};
}

}  // namespace qv
