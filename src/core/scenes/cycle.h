#pragma once

#include "scenes/sceneplans.h"

#include <array>

namespace qv::scenes {

// The matrix cycle's settings, as its edit boxes are read when it starts
// and as section `schedule` stores them.
struct MatrixCycleSettings {
    int matrixStart = 0;
    int matrixEnd = 0;
    int panelStart = 0;
    int panelEnd = 0;
    int seconds = 3;

    // The five edit texts in the order above; text that is no number counts as 0.
    static MatrixCycleSettings fromTexts(const std::array<QString, 5>& texts);
    std::array<int, 5> values() const { return {matrixStart, matrixEnd, panelStart, panelEnd, seconds}; }
    // The ports held within the numbers any matrix can mean.
    MatrixCycleSettings held() const;
};

// A range of matrix outputs fed with a rotating range of inputs.
class MatrixCycle {
public:
    // At most this many outputs are switched in one step: a mistyped end
    // must not build a plan the window needs minutes to play.
    static constexpr int kMaxOutputs = 900;

    // "开始": takes the settings and switches every output once. `noted`
    // gets the outputs switched, here and in tick().
    Plan start(const MatrixCycleSettings& settings, const matrix::SwitchContext& ctx,
               QList<matrix::OutputSwitch>* noted = nullptr);
    // One timer tick: the outputs from the first on, until the inputs wrap.
    Plan tick(const matrix::SwitchContext& ctx, QList<matrix::OutputSwitch>* noted = nullptr);

    const MatrixCycleSettings& settings() const { return settings_; }
    void setSettings(const MatrixCycleSettings& s);
    int input() const { return input_; }
    // Milliseconds between ticks; 0: the timer does not run.
    int intervalMs() const;

private:
    int lastOutput() const;

    MatrixCycleSettings settings_;
    int input_ = 0;
};

// The edit texts of the scene cycle, read at every use.
struct SceneCycleFields {
    QString start;  // "起始预案"
    QString end;    // "终止预案"
};

// The scenes of a range recalled in turn, one per timer tick.
class SceneCycle {
public:
    static constexpr int kKeepSelection = -2;
    struct Step {
        Plan plan;
        // The scene list's entry that shows the scene recalled, once it is on the wall.
        int selection = kKeepSelection;
        int scene = 0;  // the scene recalled
    };

    // Where the counter starts: the start value at every show of the main window.
    void setCounter(int c);
    // The same from the text of "起始预案"; a Stop in the plan when it is no number.
    Plan restartAt(const QString& startText);
    int counter() const { return counter_; }

    // "调入": the entry to select and whether the timer runs (end above start);
    // a Stop in the plan when a value is no number.
    struct Start {
        Plan plan;
        int selection = -1;
        bool runs = false;
    };
    static Start start(const SceneCycleFields& fields);

    // One tick.
    Step tick(const SceneCycleFields& fields, const SceneInputs& in);

private:
    int counter_ = 1;
};

}  // namespace qv::scenes
