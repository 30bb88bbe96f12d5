#include "wall/wallcells.h"

#include "wall/execute.h"

#include <algorithm>

namespace qv::wall {

void WallCells::setSize(int rows, int columns)
{
    if (rows == rows_ && columns == columns_)
        return;
    rows_ = rows;
    columns_ = columns;
    Q_EMIT resized(rows, columns);
}

bool WallCells::contains(const Selection& s) const
{
    return std::min(s.left, s.right) >= 1 && std::max(s.left, s.right) <= columns_ && std::min(s.top, s.bottom) >= 1
        && std::max(s.top, s.bottom) <= rows_;
}

template <typename F>
void WallCells::forBlock(const Selection& s, F&& f)
{
    for (int c = std::min(s.left, s.right); c <= std::max(s.left, s.right); ++c) {
        for (int r = std::min(s.top, s.bottom); r <= std::max(s.top, s.bottom); ++r)
            f(units_[QPoint(c, r)]);
    }
}

void WallCells::setTexts(const QList<CellText>& cells)
{
    if (cells.isEmpty())
        return;
    QList<QPoint> newTexts;
    for (const CellText& cell : cells) {
        const QPoint at(cell.column, cell.row);
        Unit& u = units_[at];
        if (u.text != cell.text && !newTexts.contains(at))
            newTexts.append(at);
        u.text = cell.text;
        u.frozen = false;
    }
    Q_EMIT changed();
    if (!newTexts.isEmpty())
        Q_EMIT textsChanged(newTexts);
}

void WallCells::setPower(const Selection& block, bool on)
{
    forBlock(block, [on](Unit& u) {
        u.poweredOff = !on;
        u.frozen = false;
    });
    Q_EMIT changed();
}

void WallCells::setPowerAll(bool on)
{
    setPower(Selection{1, 1, std::max(1, columns_), std::max(1, rows_)}, on);
}

void WallCells::setFrozen(const Selection& block)
{
    forBlock(block, [](Unit& u) { u.frozen = true; });
    Q_EMIT changed();
}

}  // namespace qv::wall
