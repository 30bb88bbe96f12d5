#pragma once

// Loop-through ("环接"): one chosen unit passes its signal on to the selected
// units.

#include "matrix/matrixsettings.h"
#include "wall/execute.h"

namespace qv::wall {

// The unit picked with "选取接点"; column 0 and row 0 until the first pick.
struct ChosenUnit {
    int column = 0;
    int row = 0;
    bool picked() const { return column > 0 && row > 0; }
    int address() const { return unitAddress(column, row); }
    QString labelText() const;  // "3,1": column, comma, row
    bool operator==(const ChosenUnit&) const = default;
};

// "选取接点": the top-left unit of the selection becomes the chosen unit (the
// window shows labelText() in Label18 and enables "单元显示"); the plan sends
// D5 a a 23 code AA through the six-byte sender, code being the signal code
// of the loop-through signal type.
struct LoopThroughPick {
    ChosenUnit chosen;
    Plan plan;
};
LoopThroughPick pickLoopThroughNode(const Selection& selection, const QString& loopSignal,
                                    std::optional<Model> startup, const WallLink& link);

struct LoopThroughSnapshot {
    Selection selection;
    int wallColumns = 3;
    ChosenUnit chosen;
    QString label;       // Label18 as shown
    QString loopSignal;  // ComboBox2
    QString loopChannel = QStringLiteral("1");  // ComboBox9
    bool linkage = false;                       // the main window's "矩阵联动"
    std::optional<Model> startup;
    matrix::MatrixSettings settings;
    QString currentSignalName;  // left by the last execute: it picks the matrix protocol
    WallLink link;
    bool backEnd = true;
    bool overrideFlag = false;  // the shared one-shot flag as it stands
};

struct LoopThroughResult {
    Plan plan;
    QList<CellText> cells;  // columns left to right, rows top to bottom; not shown by the grid
    bool overrideFlag = false;
    // What the units come to show, as an execute's: the source without the
    // channel ("M3,1 VIDEO"), the first frame that makes them show it, and
    // with linkage the switch of the chosen unit's output (the same for every unit).
    QString source;
    int unitFramesStep = -1;
    QList<UnitMatrixPlan> unitMatrix;
};

// The loop-through "执行": cell texts "M" + label + " " + signal (with
// linkage "M" + that + channel); D5 a a 23 code AA to the chosen unit; 800 ms;
// 0x22/1 to the selection; with linkage the matrix command connecting the
// loop-through channel to the chosen unit's output ((row − 1) × columns +
// column − 1), then 50 ms. The channel box is the matrix input box for the
// protocols that read it. Before any node is picked there is no unit to loop
// from: the plan is a single Stop and no cell changes.
LoopThroughResult buildLoopThrough(const LoopThroughSnapshot& snapshot);

inline constexpr int kLoopThroughShowDelayMs = 800;
inline constexpr int kLoopThroughSettleMs = 50;

}  // namespace qv::wall
