#pragma once

// The execute: switch the selected block of units to a signal type and, with
// matrix linkage, route the chosen matrix input to every selected unit's
// matrix output. One plan, built from a snapshot of the controls; the window
// applies the returned state and plays the plan.
//
// What the window does around it, in this order:
//  1. take the snapshot and call buildExecute();
//  2. apply the result: current signal name and channel text, the current map
//     (if one is named), the cell texts, the selected-unit list, the override
//     flag, and clear the last-unit flag;
//  3. save the system configuration once (as its "确定" does);
//  4. hand the plan to the sequencer.
// The save belongs after the batch frame and before the unit frames; the
// window makes it before playing, which is earlier than any frame and writes
// the same values. Saving again before every unit's matrix command (screen
// first) would write those same values 225 times over, so it is done once.

#include "link/senders.h"
#include "matrix/outputmaps.h"
#include "matrix/matrixsettings.h"
#include "wall/unitknowledge.h"
#include "wall/unitmodels.h"

#include <QList>

namespace qv::wall {

enum class ExecuteOrigin {
    MainButton,        // "执行" beside the signal-type box (BitBtn3)
    NormalPageButton,  // "执行" on the "普通" page (btn6)
    Toolbar,           // one of the grid toolbar's signal buttons
};

// Every control value the execute reads.
struct ExecuteSnapshot {
    ExecuteOrigin origin = ExecuteOrigin::MainButton;
    QString toolbarCaption;      // the toolbar button pressed: "VIDEO", "RGB", "DVI", "HDMI", "SDI"
    QString toolbarChannelText;  // the toolbar's channel box "输入通道"
    int toolbarChannelPosition = 0;

    QString signalText;  // ComboBox4
    int signalPosition = 0;
    QString channelText;  // ComboBox5
    int channelPosition = 0;
    QString v2Text = QStringLiteral("1");  // ComboBox6..8, the quad-input models' V2..V4
    QString v3Text = QStringLiteral("1");
    QString v4Text = QStringLiteral("1");
    QString normalSignalText;   // cbb1 (FIR)
    QString normalChannelText;  // cbb2 (FIR)

    ModelViews models;
    Selection selection;
    int wallColumns = 3;

    bool linkage = false;        // the main window's "矩阵联动"
    bool videoLinkage = false;   // "通讯配置": video matrix port 矩阵联动
    bool rgbDviLinkage = false;  // "通讯配置": RGB/DVI matrix port 矩阵联动
    matrix::MatrixSettings settings;
    matrix::OutputMaps maps;  // with the current map as it stands

    WallLink link;
    bool backEnd = true;  // "后端" of the image adjustment window
};

struct CellText {
    int column = 0;
    int row = 0;
    QString text;
    bool operator==(const CellText&) const = default;
};

// One selected unit's matrix part of the plan.
struct UnitMatrixPlan {
    int column = 0;
    int row = 0;
    QList<int> writeSteps;  // the plan's writes that switch its output(s)
    // What is known of its matrix input when writeSteps is empty.
    MatrixState withoutWrites = MatrixState::None;
    KnowledgeReason reason = KnowledgeReason::None;
    bool operator==(const UnitMatrixPlan&) const = default;
};

struct ExecuteResult {
    Plan plan;
    QString signalName;   // the new current signal-type name
    QString channelText;  // the new current channel text
    std::optional<MapId> currentMap;  // the map that becomes current; none keeps it
    QList<CellText> cells;            // columns left to right, rows top to bottom within a column
    QList<int> selectedUnits;         // current-map entries, rows top to bottom, columns left to right
    // The plan's step where the unit frames begin (the cells show the new
    // source from then on); -1 when the plan stops before them.
    int unitFramesStep = -1;
    // Every selected unit, in the order of cells.
    QList<UnitMatrixPlan> unitMatrix;
    // The shared one-shot override flag after the plan: the execute sets it and
    // the first unit frame consumes it; it stays set when the plan stops before.
    bool overrideFlag = false;
};

// The plan, step by step (r = response time, i = interval, both converted
// where they are used; "Switch" is the matrix switch builder):
//  - the batch frame, when the signal's protocol takes one (also without linkage);
//  - screen first: the unit frames (see switchUnitSignal), 50 ms; when either
//    "通讯配置" linkage is on: r, then with "矩阵联动" per unit, rows top to
//    bottom: Switch(entry − 1, channel) unless the entry is 0, then i;
//  - matrix first: with "矩阵联动" per unit: Switch(entry − 1, channel
//    position + 1) unless the entry is 0, then i; r; the unit frames; 10 ms.
// Quad-input models use outputs 4t … 4t+3 (t = unit number − 1) instead of the
// map, chosen by the signal-type box position. Only the bottom-right unit's
// Switch sees the last-unit flag (a quad-input unit's never does). A text that must be a number and is not
// ends the plan with a Stop at that step; what came before still goes out.
//
// From a toolbar button the toolbar's channel box stands for the main channel
// box everywhere (text, position, the batch frame's channel), so the matrix
// always gets the channel the operator picked in the toolbar. Only the cell
// text of the FIR model keeps the "普通" page's channel box (cbb2), as the
// main buttons' executes have it.
ExecuteResult buildExecute(const ExecuteSnapshot& snapshot);

inline constexpr int kScreenFirstSettleMs = 50;
inline constexpr int kMatrixFirstSettleMs = 10;

}  // namespace qv::wall
