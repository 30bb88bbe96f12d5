/*
 * Builds the loop-through plans. Choosing a node sends one pick frame naming the selection's
 * top-left unit. The loop-through repeats that pick, makes every selected unit show the node, and
 * with matrix linkage routes one matrix input to the node's output. It needs the chosen unit from
 * the pick in its snapshot, or its plan is only a stop.
 */
#include "wall/loopthrough.h"

#include "matrix/switchcontext.h"
#include "wall/signalcodes.h"

namespace qv::wall {

namespace {

// Six bytes: the unit header, the chosen unit's address twice, the pick command, the loop signal's
// code from the start-up model's table, and the trailer.
UnitFrame pickFrame(const ChosenUnit& chosen, const QString& loopSignal, std::optional<Model> startup)
{
    const int a = chosen.address();
    return {kUnitHeader, a, a, cmd::LoopThroughPick, SignalCodes(startup).code(loopSignal), kTrailer};
}

}  // namespace

QString ChosenUnit::labelText() const
{
    return QStringLiteral("%1,%2").arg(column).arg(row);
}

LoopThroughPick pickLoopThroughNode(const Selection& selection, const QString& loopSignal,
                                    std::optional<Model> startup, const WallLink& link)
{
    LoopThroughPick pick;
    pick.chosen = {selection.left, selection.top};
    sendSixBytes(pick.plan, link, pickFrame(pick.chosen, loopSignal, startup));
    return pick;
}

LoopThroughResult buildLoopThrough(const LoopThroughSnapshot& s)
{
    LoopThroughResult r;
    r.overrideFlag = s.overrideFlag;
    // Without a node the plan is a single stop, and no cells, frames or units are produced.
    if (!s.chosen.picked()) {
        r.plan.stop(QStringLiteral("未选取接点：请先在“环接”页按“应用”选取接点"),
                    QStringLiteral("No loop-through node chosen: press Apply on the page 环接 first"));
        return r;
    }
    QString text = QStringLiteral("M") + s.label + u' ' + s.loopSignal;
    // Example: label "1,1", signal "VIDEO" and channel "3" give "M1,1 VIDEO", or "MM1,1 VIDEO3"
    // with linkage.
    if (s.linkage)
        text = QStringLiteral("M") + text + s.loopChannel;
    for (int column = s.selection.left; column <= s.selection.right; ++column) {
        for (int row = s.selection.top; row <= s.selection.bottom; ++row)
            r.cells.append({column, row, text});
    }

    r.source = QStringLiteral("M") + s.label + u' ' + s.loopSignal;

    sendSixBytes(r.plan, s.link, pickFrame(s.chosen, s.loopSignal, s.startup));
    r.plan.pause(kLoopThroughShowDelayMs);
    Addressing addressing{s.selection, s.backEnd, s.overrideFlag};
    r.unitFramesStep = int(r.plan.steps().size());
    sendToSelection(r.plan, s.link, addressing, cmd::LoopThroughShow, 1);
    r.overrideFlag = addressing.overrideFlag;
    // Without linkage, unitMatrix stays empty.
    if (!s.linkage)
        return r;

    // Every selected unit shows the chosen unit's output: one switch decides them all.
    const qsizetype switchFrom = r.plan.steps().size();
    // All units share one write list. A stop with no writes marks every unit NotSwitched because
    // of a command error.
    const auto unitsShowTheSwitch = [&] {
        UnitMatrixPlan m;
        for (qsizetype k = switchFrom; k < r.plan.steps().size(); ++k) {
            if (r.plan.steps()[k].kind == Step::Kind::Write)
                m.writeSteps.append(int(k));
        }
        if (m.writeSteps.isEmpty() && r.plan.stopped()) {
            m.withoutWrites = MatrixState::NotSwitched;
            m.reason = KnowledgeReason::CommandError;
        }
        for (const CellText& cell : r.cells) {
            m.column = cell.column;
            m.row = cell.row;
            r.unitMatrix.append(m);
        }
    };
    const auto input = toIntOrStop(r.plan, s.loopChannel,
                                    {QStringLiteral("环接 矩阵输入通道"), QStringLiteral("Loop-through Matrix input")});
    if (!input) {
        unitsShowTheSwitch();
        return r;
    }
    matrix::SwitchContext ctx;
    ctx.settings = s.settings;
    ctx.signalName = s.currentSignalName;
    ctx.link = s.link;
    // The box position is the input minus one, so the batch and switch see the same channel the
    // main execute would.
    ctx.channelPosition = *input - 1;
    ctx.channelText = s.loopChannel;
    // The output is the node's unit number minus one, not a map entry.
    matrix::buildSwitch(r.plan, ctx, matrix::unitNumber(s.chosen.row, s.chosen.column, s.wallColumns) - 1, *input);
    unitsShowTheSwitch();
    r.plan.pause(kLoopThroughSettleMs);
    return r;
}

}  // namespace qv::wall
