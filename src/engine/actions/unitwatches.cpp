/*
 * Three PlanWatch kinds update what the wall view shows as a plan's steps are handed on.
 * ExecuteWatch sends each cell's text once the frames step reaches a port, then settles each
 * unit's matrix state as its write steps go out, and marks units still open when the plan ends.
 * WholeWallWatch recognizes whole-wall power and scene-recall frames when it is built, and applies
 * their effect when each one is reached. OutputSwitchWatch sets the input shown on an output's
 * units once all of that output's writes are handed on and reached.
 */
#include "actions/unitwatches.h"

#include "link/frames.h"
#include "scenes/sceneplans.h"
#include "wall/wallcells.h"

#include <map>

namespace qv {

using wall::KnowledgeReason;
using wall::MatrixState;

ExecuteWatch::ExecuteWatch(wall::WallCells& wall, const wall::ExecuteResult& r, WhyNot whyNot)
    : ExecuteWatch(wall, r.cells, r.unitMatrix, r.signalName, r.unitFramesStep, false, std::move(whyNot))
{
}

ExecuteWatch::ExecuteWatch(wall::WallCells& wall, const wall::LoopThroughResult& r, WhyNot whyNot)
    : ExecuteWatch(wall, r.cells, r.unitMatrix, r.source, r.unitFramesStep, true, std::move(whyNot))
{
}

ExecuteWatch::ExecuteWatch(wall::WallCells& wall, const QList<wall::CellText>& cells,
                           const QList<wall::UnitMatrixPlan>& unitMatrix, QString source, int framesStep, bool loopThrough,
                           WhyNot whyNot)
    : wall_(wall)
    , whyNot_(std::move(whyNot))
    , source_(std::move(source))
    , framesStep_(framesStep)
    , loopThrough_(loopThrough)
{
    // Each cell is matched to unitMatrix entries by column and row; when several match, the last
    // one wins. A unit without write steps is decided at once, taking the matched entry's state
    // and reason, or the defaults if none matched.
    for (const wall::CellText& cell : cells) {
        Unit u;
        u.at = QPoint(cell.column, cell.row);
        u.text = cell.text;
        for (const wall::UnitMatrixPlan& m : unitMatrix) {
            if (m.column == cell.column && m.row == cell.row) {
                u.writes = m.writeSteps;
                if (m.writeSteps.isEmpty()) {
                    u.decided = true;
                    u.state = m.withoutWrites;
                    u.reason = m.reason;
                }
            }
        }
        if (u.writes.isEmpty())
            u.decided = true;
        // This maps each write step to the units that wait on it, so stepHandedOn looks up only
        // the affected units.
        for (const int step : u.writes)
            unitsOfStep_[step].append(int(units_.size()));
        units_.append(u);
    }
}

void ExecuteWatch::stepHandedOn(int index, const Step& step, bool reached)
{
    if (index == framesStep_) {
        // Units still undecided are sent as Unknown with reason Pending.
        if (!reached)
            return;  // the units never got it: they keep what they had
        framesOut_ = true;
        QList<wall::SentUnit> sent;
        for (const Unit& u : units_) {
            const bool pending = !u.decided;
            sent.append({u.at.x(), u.at.y(), u.text, source_, pending ? MatrixState::Unknown : u.state,
                         pending ? KnowledgeReason::Pending : u.reason, loopThrough_});
        }
        wall_.setSent(sent);
        return;
    }
    const auto it = unitsOfStep_.constFind(index);
    // A non-write step is ignored even if its index is mapped.
    if (it == unitsOfStep_.constEnd() || step.kind != Step::Kind::Write)
        return;
    std::map<std::pair<MatrixState, KnowledgeReason>, QList<QPoint>> decided;  // one change per outcome
    for (const int k : *it) {
        Unit& u = units_[k];
        ++u.handed;
        // The first unreached write sets the reason; later misses keep it.
        if (!reached && u.allReached) {
            u.allReached = false;
            u.why = whyNot_(step.port);
        }
        // A unit is decided only after all its writes are handed on. Example: with 2 writes, the
        // first reached and the second not, the unit is NotSwitched with the second port's reason.
        if (u.handed < u.writes.size())
            continue;
        u.decided = true;
        u.state = u.allReached ? MatrixState::Switched : MatrixState::NotSwitched;
        u.reason = u.allReached ? KnowledgeReason::None : u.why;
        decided[{u.state, u.reason}].append(u.at);
    }
    // Before the frames go out, decisions stay in units_; the frames step later sends them with
    // the cells.
    if (!framesOut_)
        return;
    for (const auto& [known, units] : decided)
        wall_.setMatrix(units, known.first, known.second);
}

void ExecuteWatch::ended(PlanOutcome outcome)
{
    if (!framesOut_)
        return;
    // Stopped maps to CommandError, and every other outcome to Stopped. If the frames never went
    // out, nothing is marked.
    const KnowledgeReason why = outcome == PlanOutcome::Stopped ? KnowledgeReason::CommandError : KnowledgeReason::Stopped;
    QList<QPoint> left;
    for (Unit& u : units_) {
        if (!u.decided) {
            u.decided = true;
            left.append(u.at);
        }
    }
    wall_.setMatrix(left, MatrixState::NotSwitched, why);
}

WholeWallWatch::WholeWallWatch(wall::WallCells& wall, const Plan& plan)
    : wall_(wall)
{
    const auto& steps = plan.steps();
    for (int k = 0; k < steps.size(); ++k) {
        const Step& s = steps[k];
        // Only Wall or Net writes of exactly six bytes, with the whole-wall header, range and
        // trailer, are considered.
        if (s.kind != Step::Kind::Write || (s.port != PortId::Wall && s.port != PortId::Net))
            continue;
        const QByteArray& b = s.bytes;
        if (b.size() != 6 || quint8(b[0]) != kUnitHeader || quint8(b[1]) != kWholeWall.start
            || quint8(b[2]) != kWholeWall.end || quint8(b[5]) != kTrailer)
            continue;
        const int command = quint8(b[3]);
        const int value = quint8(b[4]);
        // Power takes only 0 or 1, and scene recall only 1 through kSceneCount; any other frame
        // gets no action.
        if (command == cmd::Power && (value == 0 || value == 1))
            actions_.insert(k, [this, on = value == 1] { wall_.setPowerAll(on); });
        else if (command == cmd::SceneRecall && value >= 1 && value <= scenes::kSceneCount)
            actions_.insert(k, [this, value] { wall_.sceneRecalled(value); });
    }
}

void WholeWallWatch::stepHandedOn(int index, const Step&, bool reached)
{
    if (!reached)
        return;
    if (const auto it = actions_.constFind(index); it != actions_.constEnd())
        (*it)();
}

OutputSwitchWatch::OutputSwitchWatch(wall::WallCells& wall, const QList<matrix::OutputSwitch>& switches,
                                     const std::function<QList<QPoint>(int)>& unitsOf)
    : wall_(wall)
{
    for (const matrix::OutputSwitch& s : switches) {
        const QList<QPoint> units = unitsOf(s.output);
        // Outputs with no units or no write steps are skipped and never tracked.
        if (units.isEmpty() || s.writeSteps.isEmpty())
            continue;
        for (const int step : s.writeSteps)
            switchOfStep_.insert(step, int(switches_.size()));
        switches_.append({units, s.input, s.writeSteps.size()});
    }
}

void OutputSwitchWatch::stepHandedOn(int index, const Step&, bool reached)
{
    const auto it = switchOfStep_.constFind(index);
    if (it == switchOfStep_.constEnd())
        return;
    Switch& s = switches_[*it];
    // One unreached write blocks the change for good; the input is set only when the handed count
    // equals the write count.
    s.allReached = s.allReached && reached;
    if (++s.handed == s.writes && s.allReached)
        wall_.setMatrixInput(s.units, s.input);
}

}  // namespace qv
