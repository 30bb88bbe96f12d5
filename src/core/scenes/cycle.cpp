/*
 * Works out the matrix cycle's output range and rotating inputs, and the scene cycle's counter.
 * MatrixCycle::start feeds every output in the range once and leaves input_ at the last input
 * used. Each tick() then carries on from there, starting again at the first output, until the
 * inputs run past the end. SceneCycle keeps only its counter and reads its start and end texts
 * again at every tick.
 */
#include "scenes/cycle.h"

#include "config/configstore.h"
#include "scenes/bounded.h"

#include <algorithm>
#include <limits>

namespace qv::scenes {

MatrixCycleSettings MatrixCycleSettings::fromTexts(const std::array<QString, 5>& t)
{
    const auto n = [](const QString& text) { return parseInteger(text).value_or(0); };
    return MatrixCycleSettings{n(t[0]), n(t[1]), n(t[2]), n(t[3]), n(t[4])}.held();
}

MatrixCycleSettings MatrixCycleSettings::held() const
{
    return {bounded(matrixStart), bounded(matrixEnd), bounded(panelStart), bounded(panelEnd), seconds};
}

int MatrixCycle::lastOutput() const
{
    // Done in 64 bits so a start near the limit cannot overflow. For example, outputs 1 to 5000
    // stop at 900.
    const qint64 capped = qint64(settings_.panelStart) + kMaxOutputs - 1;
    return int(std::min<qint64>(settings_.panelEnd, capped));
}

int MatrixCycle::intervalMs() const
{
    // Like a timer given a zero interval, a cycle of 0 seconds never ticks.
    if (settings_.seconds <= 0)
        return 0;
    // For example, 3 seconds give 3000 ms. The product is capped at the int maximum.
    return int(std::min<qint64>(qint64(settings_.seconds) * 1000, std::numeric_limits<int>::max()));
}

void MatrixCycle::setSettings(const MatrixCycleSettings& s)
{
    settings_ = s.held();
}

Plan MatrixCycle::start(const MatrixCycleSettings& settings, const matrix::SwitchContext& ctx,
                        QList<matrix::OutputSwitch>* noted)
{
    settings_ = settings.held();
    Plan plan;
    // Example: inputs 1 to 3 over outputs 1 to 5 feed 1, 2, 3, 1, 2 and leave input_ at 2.
    input_ = settings_.matrixStart - 1;
    for (int o = settings_.panelStart; o <= lastOutput() && !plan.stopped(); ++o) {
        ++input_;
        if (input_ > settings_.matrixEnd)
            input_ = settings_.matrixStart;
        matrix::buildSwitch(plan, ctx, o - 1, input_, noted);
    }
    return plan;
}

Plan MatrixCycle::tick(const matrix::SwitchContext& ctx, QList<matrix::OutputSwitch>* noted)
{
    Plan plan;
    for (int o = settings_.panelStart; o <= lastOutput() && !plan.stopped(); ++o) {
        ++input_;
        if (input_ > settings_.matrixEnd) {
            // Continuing that example, the next tick sends input 3 to output 1 and stops at output
            // 2, and the tick after that starts again with input 1 on output 1. When the end is
            // below the start, every tick ends here at once.
            input_ = settings_.matrixStart - 1;
            break;
        }
        matrix::buildSwitch(plan, ctx, o - 1, input_, noted);
    }
    return plan;
}

void SceneCycle::setCounter(int c)
{
    counter_ = bounded(c);
}

Plan SceneCycle::restartAt(const QString& startText)
{
    Plan plan;
    if (const auto s = boundedNumber(plan, startText, field::startScene()))
        counter_ = *s;
    return plan;
}

SceneCycle::Start SceneCycle::start(const SceneCycleFields& f)
{
    Start r;
    const auto s = boundedNumber(r.plan, f.start, field::startScene());
    if (!s)
        return r;
    // The list entry is one below the scene number.
    r.selection = *s - 1;
    const auto e = boundedNumber(r.plan, f.end, field::endScene());
    if (!e)
        return r;
    // The timer runs only when the end is above the start. When the start is no number, the
    // selection stays -1 and the timer does not run.
    r.runs = *e > *s;
    return r;
}

SceneCycle::Step SceneCycle::tick(const SceneCycleFields& f, const SceneInputs& in)
{
    Step step;
    const auto s = boundedNumber(step.plan, f.start, field::startScene());
    if (!s)
        return step;
    const auto e = boundedNumber(step.plan, f.end, field::endScene());
    if (!e)
        return step;
    // The end lowered below the counter: start the round again rather than
    // count on for ever.
    if (counter_ > *e)
        counter_ = *s;
    // Example: start 1, end 3, counter 1: the ticks recall scenes 1, 2 and 3 while the counter
    // goes to 2, to 3, and then back to 1.
    if (counter_ == *e) {
        step.scene = *e;
        counter_ = *s;
    } else {
        ++counter_;
        step.scene = counter_ - 1;
    }
    step.selection = step.scene - 1;
    step.plan = buildCycleRecall(in, step.scene);
    return step;
}

}  // namespace qv::scenes
