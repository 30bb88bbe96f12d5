/*
 * Keeps a hash from (column, row) to UnitKnowledge and updates it as frames go out. Each update
 * builds a list of points and runs a per-unit lambda through change(). change() compares each unit
 * before and after, always emits changed, and emits unitsChanged or textsChanged only for units
 * that differ. setTexts goes through setSent; sceneRecalled and setPowerAll cover the whole wall
 * through forBlock.
 */
#include "wall/wallcells.h"

#include "wall/execute.h"

#include <algorithm>

namespace qv::wall {

void WallCells::setSize(int rows, int columns)
{
    // Only the counts change: entries outside a smaller size stay in the hash.
    if (rows == rows_ && columns == columns_)
        return;
    rows_ = rows;
    columns_ = columns;
    Q_EMIT resized(rows, columns);
}

bool WallCells::contains(const Selection& s) const
{
    // Corners may come in either order; min/max normalise them. On a three-column wall, left 3
    // with right 1 is inside.
    return std::min(s.left, s.right) >= 1 && std::max(s.left, s.right) <= columns_ && std::min(s.top, s.bottom) >= 1
        && std::max(s.top, s.bottom) <= rows_;
}

template <typename F>
void WallCells::change(const QList<QPoint>& units, F&& f, QList<QPoint>* newTexts)
{
    QList<QPoint> changedUnits;
    for (qsizetype k = 0; k < units.size(); ++k) {
        const QPoint at = units[k];
        // operator[] inserts a default UnitKnowledge for a point not yet known, so any update
        // creates the unit's entry.
        UnitKnowledge& u = units_[at];
        const UnitKnowledge before = u;
        f(u, k);
        // A point given twice is listed once, though f runs for each occurrence with its own index
        // k.
        if (u != before && !changedUnits.contains(at))
            changedUnits.append(at);
        if (newTexts && u.text != before.text && !newTexts->contains(at))
            newTexts->append(at);
    }
    // Emitted even when no unit differed.
    Q_EMIT changed();
    if (!changedUnits.isEmpty())
        Q_EMIT unitsChanged(changedUnits);
}

template <typename F>
void WallCells::forBlock(const Selection& s, F&& f)
{
    QList<QPoint> block;
    // Column-major order: every row of the first column, then the next column.
    for (int c = std::min(s.left, s.right); c <= std::max(s.left, s.right); ++c) {
        for (int r = std::min(s.top, s.bottom); r <= std::max(s.top, s.bottom); ++r)
            block.append(QPoint(c, r));
    }
    change(block, [&f](UnitKnowledge& u, qsizetype) { f(u); });
}

void WallCells::setTexts(const QList<CellText>& cells)
{
    // A text typed in says nothing of what was sent.
    QList<SentUnit> units;
    units.reserve(cells.size());
    for (const CellText& cell : cells)
        units.append({cell.column, cell.row, cell.text, QString(), MatrixState::None, KnowledgeReason::None, false});
    setSent(units);
}

void WallCells::setSent(const QList<SentUnit>& units)
{
    // Returning before change() means an empty list emits no changed signal.
    if (units.isEmpty())
        return;
    QList<QPoint> at;
    for (const SentUnit& s : units)
        at.append(QPoint(s.column, s.row));
    QList<QPoint> newTexts;
    change(
        at,
        [&units](UnitKnowledge& u, qsizetype k) {
            // k indexes units directly, because at was built from units in the same order.
            const SentUnit& s = units[k];
            u.text = s.text;
            u.source = s.source;
            u.matrix = s.matrix;
            u.reason = s.reason;
            u.loopThrough = s.loopThrough;
            // A new unit frame supersedes a recalled scene, a browsed input and a freeze.
            u.scene = 0;
            u.matrixInput = 0;
            u.frozen = false;
        },
        &newTexts);
    if (!newTexts.isEmpty())
        Q_EMIT textsChanged(newTexts);
}

void WallCells::setMatrix(const QList<QPoint>& units, MatrixState state, KnowledgeReason reason)
{
    if (units.isEmpty())
        return;
    change(units, [state, reason](UnitKnowledge& u, qsizetype) {
        u.matrix = state;
        u.reason = reason;
    });
}

void WallCells::setMatrixInput(const QList<QPoint>& units, int input)
{
    if (units.isEmpty())
        return;
    change(units, [input](UnitKnowledge& u, qsizetype) {
        // A unit in loop-through shows the chosen unit's signal: its own input is not on the screen.
        if (u.loopThrough)
            return;
        u.matrixInput = input;
        // After a scene the output carries the input, but whether the unit
        // shows that output is up to the scene's signal type: still not known.
        if (u.scene > 0)
            return;
        // Only without a scene does the input count as switched. With scene 0 and input 5 the unit
        // becomes Switched with no reason, and its face reads source plus " 5".
        u.matrix = MatrixState::Switched;
        u.reason = KnowledgeReason::None;
    });
}

void WallCells::sceneRecalled(int scene)
{
    // std::max(1, …) keeps the block at least 1×1 while the size is still 0, so unit (1,1) is
    // written even before setSize.
    forBlock(Selection{1, 1, std::max(1, columns_), std::max(1, rows_)}, [scene](UnitKnowledge& u) {
        u.scene = scene;
        u.loopThrough = false;
        u.matrixInput = 0;
        u.matrix = MatrixState::Unknown;
        u.reason = KnowledgeReason::SceneRecalled;
        u.frozen = false;
    });
}

void WallCells::setPower(const Selection& block, bool on)
{
    forBlock(block, [on](UnitKnowledge& u) {
        u.powerKnown = true;
        u.poweredOff = !on;
        // A power command ends a freeze.
        u.frozen = false;
    });
}

void WallCells::setPowerAll(bool on)
{
    // Covers the whole wall, with the same 1×1 minimum as sceneRecalled.
    setPower(Selection{1, 1, std::max(1, columns_), std::max(1, rows_)}, on);
}

void WallCells::setFrozen(const Selection& block)
{
    forBlock(block, [](UnitKnowledge& u) { u.frozen = true; });
}

}  // namespace qv::wall
