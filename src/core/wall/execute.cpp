/*
 * Turns one snapshot of the controls into the execute's plan and into the state the window applies
 * afterwards. An ExecuteBuilder is used once per execute. It fixes the signal name and channel,
 * fills the cell texts and the selected-unit list, and adds the batch frame. It then adds the unit
 * frames and the per-unit matrix switches in the chosen send order, and last decides what each
 * selected unit's matrix input will be. Every step appends to the same plan, so the step indices
 * recorded along the way point into that plan. A text that fails to convert stops the plan, and
 * the builder returns without adding further switches.
 */
#include "wall/execute.h"

#include "config/configstore.h"

#include "matrix/batch.h"
#include "matrix/family.h"
#include "wall/signalcodes.h"
#include "wall/wallgrid.h"

#include <QScopeGuard>

namespace qv::wall {

namespace {

// The signal-type box position that switches all four outputs of a quad-input unit; writeCells and
// the all-four pass of matrixFirst test for it.
constexpr int kAllFourPosition = 4;  // "4IN1" in the quad-input models' lists

// V2..V4 have no separate English label, so the same text serves both languages of the field name.
FieldName quadField(const char* name)
{
    return {QString::fromLatin1(name), QString::fromLatin1(name)};
}

// s_ is a reference, so the snapshot must outlive run(); buildExecute keeps the builder inside one
// call for this reason.
class ExecuteBuilder {
public:
    explicit ExecuteBuilder(const ExecuteSnapshot& s);
    ExecuteResult run();

private:
    bool fromToolbar() const { return s_.origin == ExecuteOrigin::Toolbar; }
    bool isLastUnit(int row, int column) const
    {
        return row == s_.selection.bottom && column == s_.selection.right;
    }
    int unitNumber(int row, int column) const { return matrix::unitNumber(row, column, s_.wallColumns); }
    Plan& plan() { return r_.plan; }

    void takeNameAndChannel();
    void writeCells();
    void listSelectedUnits();
    void sendBatch();
    bool screenFirst();
    bool matrixFirst();
    void switchUnits();
    // The writes from step `from` on switch this unit's output(s).
    void recordSwitch(int row, int column, qsizetype from);
    void classifyUnitMatrix();

    bool pauseFor(const QString& text, const FieldName& field);
    bool pauseInterval() { return pauseFor(s_.settings.intervalTime, matrix::intervalTimeField()); }
    bool pauseResponse() { return pauseFor(s_.settings.responseTime, matrix::responseTimeField()); }
    // Switch(o, number of the text), the text converted now.
    bool switchTo(int o, const QString& inputText, const FieldName& field);
    bool switchTo(int o, int input);
    // Example: text "Camera" at box position 2 switches input 3, and text "5" switches input 5
    // whatever its position. A non-number with a negative position goes through the conversion and
    // stops the plan.
    bool switchToChannel(int o)
    {
        // A channel's name is a label: a text that is no number stands for its place in the box.
        if (!parseInteger(r_.channelText) && ctx_.channelPosition >= 0)
            return switchTo(o, ctx_.channelPosition + 1);
        return switchTo(o, r_.channelText, channelField_);
    }

    bool unitScreenFirst(int row, int column);
    bool unitMatrixFirst(int row, int column);
    bool quadSingle(int t, int p);  // the positions that switch one output
    bool quadAllFour(int t);

    const ExecuteSnapshot& s_;
    // run() moves this out, so the builder is spent after one run.
    ExecuteResult r_;
    // Set up in run() with the override flag raised. The unit frames consume the flag, and run()
    // reports whatever is left of it.
    Addressing addressing_;
    SignalCodes codes_;
    // The context shared by every switch. lastUnit is true only around the bottom-right unit's own
    // switch.
    matrix::SwitchContext ctx_;
    // Starts as the current map. run() replaces it with the signal's own map when mapForSignal
    // names one.
    MapId map_;
    bool quad_;
    // The field named in the stop message when the channel text is no number. It depends on where
    // the execute started.
    FieldName channelField_;
};

ExecuteBuilder::ExecuteBuilder(const ExecuteSnapshot& s)
    : s_(s)
    , codes_(s.models.startup)
    , map_(s.maps.current())
    , quad_(isQuadInput(s.models.selected))
{
}

// The order matters. The name and channel must be fixed before the map is chosen, and the map
// before the units are listed. The batch goes ahead of either send order, and the classification
// reads the finished plan.
ExecuteResult ExecuteBuilder::run()
{
    takeNameAndChannel();
    r_.currentMap = matrix::mapForSignal(r_.signalName);
    map_ = r_.currentMap.value_or(map_);
    // The execute always raises the one-shot override flag, so the first unit frame carries it.
    addressing_ = Addressing{s_.selection, s_.backEnd, true};
    writeCells();
    listSelectedUnits();
    sendBatch();
    if (!plan().stopped()) {
        // sendOrder 1 means matrix first; any other value means screen first.
        if (s_.settings.sendOrder == 1)
            matrixFirst();
        else
            screenFirst();
    }
    r_.overrideFlag = addressing_.overrideFlag;
    classifyUnitMatrix();
    return std::move(r_);
}

void ExecuteBuilder::takeNameAndChannel()
{
    ctx_.settings = s_.settings;
    ctx_.link = s_.link;
    if (fromToolbar()) {
        r_.signalName = s_.toolbarCaption;
        r_.channelText = s_.toolbarChannelText;
        ctx_.channelPosition = s_.toolbarChannelPosition;
        channelField_ = {QStringLiteral("输入通道"), QStringLiteral("Input channel")};
    } else {
        r_.signalName = s_.signalText;
        r_.channelText = s_.channelText;
        ctx_.channelPosition = s_.channelPosition;
        channelField_ = {QStringLiteral("矩阵输入通道"), QStringLiteral("Matrix input")};
    }
    ctx_.signalName = r_.signalName;
    ctx_.channelText = r_.channelText;
}

// Example: name "VIDEO", linkage on and channel "3" give "VIDEO 3", a carriage return, the row's
// dip text, another carriage return and the column's dip text. Columns form the outer loop, so the
// cells run down each column in turn.
void ExecuteBuilder::writeCells()
{
    const QString& name = r_.signalName;
    // The all-four layout pairs the name with each of the four channel texts. It separates the row
    // and column dip texts with a space rather than a carriage return.
    const bool allFour = quad_ && s_.signalPosition == kAllFourPosition && s_.linkage;
    QString channelPart = r_.channelText;
    if (s_.models.startup == Model::Fir)  // whatever started it: FIR cells show the 普通 page's channel
        channelPart = s_.normalChannelText;
    const QChar cr(13);
    for (int column = s_.selection.left; column <= s_.selection.right; ++column) {
        for (int row = s_.selection.top; row <= s_.selection.bottom; ++row) {
            QString text;
            if (allFour) {
                text = QStringList{name, r_.channelText, name, s_.v2Text, name, s_.v3Text, name, s_.v4Text}.join(u' ')
                       + cr + dipText(row) + u' ' + dipText(column);
            } else {
                text = name + (s_.linkage ? QStringLiteral(" ") + channelPart : QString()) + cr + dipText(row) + cr
                       + dipText(column);
            }
            r_.cells.append({column, row, text});
        }
    }
}

// Unlike the cells, rows form the outer loop here. Each item is the map entry for that unit's
// number.
void ExecuteBuilder::listSelectedUnits()
{
    for (int row = s_.selection.top; row <= s_.selection.bottom; ++row) {
        for (int column = s_.selection.left; column <= s_.selection.right; ++column)
            r_.selectedUnits.append(s_.maps.entry(map_, unitNumber(row, column)));
    }
}

void ExecuteBuilder::sendBatch()
{
    QList<int> outputIndices;
    for (int entry : r_.selectedUnits)
        outputIndices.append(matrix::outputIndexOf(entry));
    matrix::buildBatch(plan(), ctx_, outputIndices);
}

// Returns false when the text is no number; toIntOrStop has then ended the plan and no pause is
// added.
bool ExecuteBuilder::pauseFor(const QString& text, const FieldName& field)
{
    const auto ms = toIntOrStop(plan(), text, field);
    if (ms)
        plan().pause(*ms);
    return ms.has_value();
}

bool ExecuteBuilder::switchTo(int o, const QString& inputText, const FieldName& field)
{
    const auto input = toIntOrStop(plan(), inputText, field);
    return input && switchTo(o, *input);
}

// Returns false once buildSwitch has ended the plan, which makes every caller stop its loop.
bool ExecuteBuilder::switchTo(int o, int input)
{
    matrix::buildSwitch(plan(), ctx_, o, input);
    return !plan().stopped();
}

void ExecuteBuilder::switchUnits()
{
    // Taken before the unit frames are added, so it indexes their first step. It stays -1 when a
    // stop comes before this point.
    r_.unitFramesStep = int(plan().steps().size());
    UnitSwitch u{r_.signalName, s_.settings.sendOrder == 1, s_.normalSignalText};
    switchUnitSignal(plan(), s_.link, addressing_, codes_, s_.models.startup, u);
}

// Returns false at the first stop. With both "通讯配置" linkage switches off, none of the matrix part
// is added, not even the response time.
bool ExecuteBuilder::screenFirst()
{
    switchUnits();
    plan().pause(kScreenFirstSettleMs);
    if (!s_.videoLinkage && !s_.rgbDviLinkage)
        return true;
    if (!pauseResponse())
        return false;
    if (!s_.linkage)
        return true;
    for (int row = s_.selection.top; row <= s_.selection.bottom; ++row) {
        for (int column = s_.selection.left; column <= s_.selection.right; ++column) {
            if (!unitScreenFirst(row, column))
                return false;
        }
    }
    return true;
}

// The scope guard records this unit's writes on every return path, including a stop partway
// through, so classifyUnitMatrix sees what did go out.
bool ExecuteBuilder::unitScreenFirst(int row, int column)
{
    const qsizetype from = plan().steps().size();
    const auto recorded = qScopeGuard([this, row, column, from] { recordSwitch(row, column, from); });
    const int t = unitNumber(row, column) - 1;
    // Quad-input units ignore the map, because their outputs follow from the unit number. An
    // interval comes first, and quadAllFour adds one of its own as well.
    if (quad_) {
        if (!pauseInterval())
            return false;
        const int p = s_.signalPosition;
        // Example: unit number 3 (t = 2) at position 1 switches output 9 to V2. A position outside
        // 0–3, 5 and 7 switches outputs 8..11.
        return (p >= 0 && p <= 3) || p == 5 || p == 7 ? quadSingle(t, p) : quadAllFour(t);
    }
    const int out = s_.maps.entry(map_, t + 1);
    ctx_.lastUnit = isLastUnit(row, column);
    // An entry of 0 skips the switch, but the unit still waits an interval. The flag is cleared
    // right after so that no later switch sees it.
    const bool ok = out == 0 || switchToChannel(matrix::outputIndexOf(out));
    ctx_.lastUnit = false;
    return ok && pauseInterval();
}

// Returns false at the first stop. In this order the unit frames come after every matrix switch,
// and a stop on any switch leaves unitFramesStep at -1.
bool ExecuteBuilder::matrixFirst()
{
    if (s_.linkage) {
        for (int row = s_.selection.top; row <= s_.selection.bottom; ++row) {
            for (int column = s_.selection.left; column <= s_.selection.right; ++column) {
                if (!unitMatrixFirst(row, column))
                    return false;
            }
        }
    }
    if (!pauseResponse())
        return false;
    if (quad_ && s_.signalPosition == kAllFourPosition && s_.linkage) {
        for (int row = s_.selection.top; row <= s_.selection.bottom; ++row) {
            for (int column = s_.selection.left; column <= s_.selection.right; ++column) {
                const qsizetype from = plan().steps().size();
                const bool ok = quadAllFour(unitNumber(row, column) - 1);
                // Recorded before ok is checked, so a unit that stops partway keeps its writes.
                // recordSwitch appends them to the entry made in the first pass.
                recordSwitch(row, column, from);
                if (!ok)
                    return false;
            }
        }
    }
    switchUnits();
    plan().pause(kMatrixFirstSettleMs);
    return true;
}

// In this first pass a quad unit at a position other than the single-output ones only waits two
// intervals. Its four switches come later in matrixFirst.
bool ExecuteBuilder::unitMatrixFirst(int row, int column)
{
    const qsizetype from = plan().steps().size();
    const auto recorded = qScopeGuard([this, row, column, from] { recordSwitch(row, column, from); });
    const int t = unitNumber(row, column) - 1;
    if (quad_) {
        if (!pauseInterval())
            return false;
        const int p = s_.signalPosition;
        if ((p >= 0 && p <= 3) || p == 5 || p == 7)
            return quadSingle(t, p);
        return pauseInterval();
    }
    // The matrix takes the channel's place in the box, so a named channel
    // still reaches the input it stands for.
    const int out = s_.maps.entry(map_, t + 1);
    ctx_.lastUnit = isLastUnit(row, column);
    const bool ok = out == 0 || switchTo(matrix::outputIndexOf(out), ctx_.channelPosition + 1);
    ctx_.lastUnit = false;
    return ok && pauseInterval();
}

// Positions 0–3 switch one of the unit's four outputs: 0 with the channel and 1–3 with V2..V4.
// Positions 5 and 7 use output t.
bool ExecuteBuilder::quadSingle(int t, int p)
{
    switch (p) {
    case 0: return switchToChannel(4 * t);
    case 1: return switchTo(4 * t + 1, s_.v2Text, quadField("V2"));
    case 2: return switchTo(4 * t + 2, s_.v3Text, quadField("V3"));
    case 3: return switchTo(4 * t + 3, s_.v4Text, quadField("V4"));
    default: return switchToChannel(t);  // 5 and 7: one output per unit
    }
}

// Each step runs only if the one before it succeeded, so a stop ends the chain at once. An
// interval comes before and after every switch.
bool ExecuteBuilder::quadAllFour(int t)
{
    return pauseInterval() && switchToChannel(4 * t) && pauseInterval()
           && switchTo(4 * t + 1, s_.v2Text, quadField("V2")) && pauseInterval()
           && switchTo(4 * t + 2, s_.v3Text, quadField("V3")) && pauseInterval()
           && switchTo(4 * t + 3, s_.v4Text, quadField("V4")) && pauseInterval();
}

// Finds the unit's entry by column and row, appending one if there is none. It then adds the index
// of each Write step from `from` to the end, leaving out pauses and stops.
void ExecuteBuilder::recordSwitch(int row, int column, qsizetype from)
{
    UnitMatrixPlan* unit = nullptr;
    for (UnitMatrixPlan& u : r_.unitMatrix) {
        if (u.column == column && u.row == row)
            unit = &u;
    }
    if (!unit) {
        r_.unitMatrix.append({column, row, {}});
        unit = &r_.unitMatrix.back();
    }
    const auto& steps = plan().steps();
    for (qsizetype k = from; k < steps.size(); ++k) {
        if (steps[k].kind == Step::Kind::Write)
            unit->writeSteps.append(int(k));
    }
}

// Rebuilds unitMatrix in cell order with one entry per selected unit, because the recording loops
// ran rows first and may have ended early.
void ExecuteBuilder::classifyUnitMatrix()
{
    // Linkage counts only when the signal belongs to a matrix family; otherwise every unit's
    // recorded writes are dropped.
    const bool meant = s_.linkage && matrix::familyOfSignal(r_.signalName) != matrix::Family::None;
    const bool stopped = plan().stopped();
    // Screen first with both linkage switches off leaves the matrix out altogether.
    const bool leftOut = s_.settings.sendOrder != 1 && !s_.videoLinkage && !s_.rgbDviLinkage;
    QList<UnitMatrixPlan> all;
    for (const CellText& cell : r_.cells) {
        UnitMatrixPlan u{cell.column, cell.row, {}};
        bool built = false;
        for (const UnitMatrixPlan& recorded : r_.unitMatrix) {
            if (recorded.column == cell.column && recorded.row == cell.row) {
                u = recorded;
                built = true;
            }
        }
        // The last recorded unit is the one being switched when a stop came.
        const bool lastBuilt = built && !r_.unitMatrix.isEmpty() && r_.unitMatrix.back().column == u.column
                               && r_.unitMatrix.back().row == u.row;
        if (meant && u.writeSteps.isEmpty()) {
            // Example: in a 2×2 selection a conversion fails before the third unit's switch. The
            // first two units keep their writes, while the third (last recorded, no writes) and
            // the fourth (never reached) get CommandError.
            if (stopped && (!built || lastBuilt)) {
                u.withoutWrites = MatrixState::NotSwitched;
                u.reason = KnowledgeReason::CommandError;
            } else if (leftOut) {
                u.withoutWrites = MatrixState::NotSwitched;
                u.reason = KnowledgeReason::LinkageOff;
            }
        }
        if (!meant)
            u.writeSteps.clear();
        all.append(u);
    }
    r_.unitMatrix = all;
}

}  // namespace

ExecuteResult buildExecute(const ExecuteSnapshot& snapshot)
{
    return ExecuteBuilder(snapshot).run();
}

}  // namespace qv::wall
