#pragma once

#include "scenes/sceneplans.h"

namespace qv::scenes {

// The texts of the matrix browse's edit boxes, read at every step.
struct MatrixBrowseFields {
    QString startInput;  // "矩阵输入起始端口"
    QString endInput;    // "矩阵输入终止端口"
    QString output;      // "矩阵输出端口"
    QString interval;    // "切换间隔时间（S）", seconds
};

// The texts of the scene browse's edit boxes.
struct SceneBrowseFields {
    QString startScene;  // "起始预案"
    QString endScene;    // "终止预案"
    QString interval;    // seconds
};

// One browse: a position that steps through a range, one step every
// `interval` clock ticks. The counter is not cleared when browsing starts,
// so the first step can come early.
class Browse {
public:
    int position() const { return position_; }
    int counter() const { return counter_; }
    void setPosition(int p) { position_ = p; }
    void clearCounter() { counter_ = 0; }

protected:
    // Counts the tick; true when a step is due, with its interval converted
    // (a Stop in the plan when it is no number or below 1 second).
    bool due(Plan& plan, const QString& intervalText);
    // Wraps the position to the start when it has passed the end; the number
    // to step to, or nullopt after a Stop.
    std::optional<int> next(Plan& plan, const QString& endText, const QString& startText, const FieldName& endField,
                            const FieldName& startField);
    void stepped();

private:
    int position_ = 1;
    int counter_ = 0;
};

class MatrixBrowse : public Browse {
public:
    // "信号浏览" pressed while idle: the browse starts at the start input.
    // A plan with a Stop when the start is no number.
    Plan start(const QString& startInput);
    // One clock tick: an empty plan until a step is due. `noted` gets the output switched.
    Plan tick(const MatrixBrowseFields& fields, const matrix::SwitchContext& ctx,
              QList<matrix::OutputSwitch>* noted = nullptr);
};

class SceneBrowse : public Browse {
public:
    Plan start(const QString& startScene);
    Plan tick(const SceneBrowseFields& fields, const SceneInputs& in);
};

}  // namespace qv::scenes
