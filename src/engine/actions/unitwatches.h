#pragma once

#include "actions/runtracker.h"
#include "matrix/switchcontext.h"
#include "wall/execute.h"
#include "wall/loopthrough.h"
#include "wall/wallcells.h"

#include <QHash>
#include <QPoint>

#include <functional>

namespace qv {

// An execute's or a loop-through's units as their frames are handed on: the
// sources when the unit frames go out, each unit's matrix input when its own
// commands have gone (or at the end, what never went and why).
class ExecuteWatch : public PlanWatch {
public:
    using WhyNot = std::function<wall::KnowledgeReason(PortId)>;
    ExecuteWatch(wall::WallCells& wall, const wall::ExecuteResult& execute, WhyNot whyNot);
    ExecuteWatch(wall::WallCells& wall, const wall::LoopThroughResult& loopThrough, WhyNot whyNot);

    void stepHandedOn(int index, const Step& step, bool reached) override;
    void ended(PlanOutcome outcome) override;

private:
    ExecuteWatch(wall::WallCells& wall, const QList<wall::CellText>& cells, const QList<wall::UnitMatrixPlan>& unitMatrix,
                 QString source, int framesStep, bool loopThrough, WhyNot whyNot);

    struct Unit {
        QPoint at;
        QString text;
        QList<int> writes;
        int handed = 0;
        bool allReached = true;
        wall::KnowledgeReason why = wall::KnowledgeReason::None;
        bool decided = false;
        wall::MatrixState state = wall::MatrixState::None;
        wall::KnowledgeReason reason = wall::KnowledgeReason::None;
    };

    wall::WallCells& wall_;
    std::function<wall::KnowledgeReason(PortId)> whyNot_;
    QList<Unit> units_;
    QHash<int, QList<int>> unitsOfStep_;  // a matrix write's step: which units it switches
    QString source_;
    int framesStep_ = -1;
    bool loopThrough_ = false;
    bool framesOut_ = false;
};

// Frames to the whole wall in any plan: power on and off, a scene recalled.
class WholeWallWatch : public PlanWatch {
public:
    WholeWallWatch(wall::WallCells& wall, const Plan& plan);
    // Whether the plan holds any such frame.
    bool watchesAnything() const { return !actions_.isEmpty(); }

    void stepHandedOn(int index, const Step& step, bool reached) override;
    void ended(PlanOutcome) override {}

private:
    wall::WallCells& wall_;
    QHash<int, std::function<void()>> actions_;
};

// A browse's or a cycle's outputs: the units they feed show the input once
// every write of its switch reached a matrix port; a switch that went
// nowhere changes no unit (the journal says it was not switched).
class OutputSwitchWatch : public PlanWatch {
public:
    // unitsOf(output index): the units that output feeds.
    OutputSwitchWatch(wall::WallCells& wall, const QList<matrix::OutputSwitch>& switches,
                      const std::function<QList<QPoint>(int)>& unitsOf);

    void stepHandedOn(int index, const Step& step, bool reached) override;
    void ended(PlanOutcome) override {}

private:
    struct Switch {
        QList<QPoint> units;
        int input = 0;
        qsizetype writes = 0;
        qsizetype handed = 0;
        bool allReached = true;
    };
    wall::WallCells& wall_;
    QList<Switch> switches_;
    QHash<int, int> switchOfStep_;
};

}  // namespace qv
