/*
 * Steps a position through a typed range of matrix inputs or scenes, one step each time enough
 * clock ticks have passed. At each tick, due() counts the tick, then next() wraps the position,
 * and then the subclass builds a switch or recall plan. Only a plan without a Stop calls
 * stepped(), which clears the counter and moves the position on. A Stop leaves the counter where
 * it was, so the same position is tried again at the next tick.
 */
#include "scenes/browse.h"

#include "scenes/bounded.h"

namespace qv::scenes {

bool Browse::due(Plan& plan, const QString& intervalText)
{
    // Counted before the interval text is checked, so a tick that ends in a Stop still adds to it.
    ++counter_;
    const auto interval = boundedNumber(plan, intervalText, field::interval());
    if (!interval)
        return false;
    // Below a second the browse would step at every tick: it ends instead.
    if (*interval < 1) {
        const FieldName f = field::interval();
        plan.stop(QStringLiteral("'%1' 太短：%2至少为 1 秒").arg(intervalText, f.chinese),
                  QStringLiteral("'%1' is too short: %2 must be at least 1 second").arg(intervalText, f.english));
        return false;
    }
    // An interval lowered below the count so far steps at once instead of never.
    return counter_ >= *interval;
}

std::optional<int> Browse::next(Plan& plan, const QString& endText, const QString& startText,
                                const FieldName& endField, const FieldName& startField)
{
    const auto end = boundedNumber(plan, endText, endField);
    if (!end)
        return std::nullopt;
    // Example: start 5, end 7: positions 5, 6 and 7 are used, then stepped() makes 8, which is
    // past 7 and wraps back to 5. The start box is read only when the position wraps.
    if (*end < position_) {
        const auto start = boundedNumber(plan, startText, startField);
        if (!start)
            return std::nullopt;
        position_ = *start;
    }
    return position_;
}

void Browse::stepped()
{
    counter_ = 0;
    ++position_;
}

Plan MatrixBrowse::start(const QString& startInput)
{
    Plan plan;
    if (const auto s = boundedNumber(plan, startInput, field::matrixStart()))
        setPosition(*s);
    return plan;
}

Plan MatrixBrowse::tick(const MatrixBrowseFields& f, const matrix::SwitchContext& ctx, QList<matrix::OutputSwitch>* noted)
{
    Plan plan;
    if (!due(plan, f.interval))
        return plan;
    const auto input = next(plan, f.endInput, f.startInput, field::matrixEnd(), field::matrixStart());
    if (!input)
        return plan;
    const auto output = boundedNumber(plan, f.output, field::matrixOutput());
    if (!output)
        return plan;
    // Outputs are typed from 1, and the switch takes them one lower.
    matrix::buildSwitch(plan, ctx, *output - 1, *input, noted);
    if (!plan.stopped())
        stepped();
    return plan;
}

Plan SceneBrowse::start(const QString& startScene)
{
    Plan plan;
    if (const auto s = boundedNumber(plan, startScene, field::startScene()))
        setPosition(*s);
    return plan;
}

Plan SceneBrowse::tick(const SceneBrowseFields& f, const SceneInputs& in)
{
    Plan plan;
    if (!due(plan, f.interval))
        return plan;
    const auto scene = next(plan, f.endScene, f.startScene, field::endScene(), field::startScene());
    if (!scene)
        return plan;
    // The recall's plan takes the place of the plan used for the checks above.
    plan = buildBrowseRecall(in, *scene);
    if (!plan.stopped())
        stepped();
    return plan;
}

}  // namespace qv::scenes
