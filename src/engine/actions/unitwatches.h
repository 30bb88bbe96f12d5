#pragma once

#include "actions/runtracker.h"
#include "wall/execute.h"

#include <QHash>
#include <QPoint>

#include <functional>

namespace qv {

// An execute's units as its frames are handed on: the sources when the unit
// frames go out, each unit's matrix input when its own commands have gone
// (or at the end, what never went and why).
class ExecuteWatch : public PlanWatch {
public:
    ExecuteWatch(wall::WallCells& wall, const wall::ExecuteResult& execute, std::function<wall::KnowledgeReason(PortId)> whyNot);

    void stepHandedOn(int index, const Step& step, bool reached) override;
    void ended(PlanOutcome outcome) override;

private:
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
    QHash<int, int> unitOfStep_;  // a matrix write's step: which unit it switches
    QString source_;
    int framesStep_ = -1;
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

}  // namespace qv
