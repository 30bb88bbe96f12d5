#include "scenes/browse.h"

#include "scenes/bounded.h"

namespace qv::scenes {

namespace {

std::optional<int> number(Plan& plan, const QString& text, const char* field)
{
    const auto n = toIntOrStop(plan, text, QString::fromUtf8(field));
    return n ? std::optional<int>(bounded(*n)) : std::nullopt;
}

}  // namespace

bool Browse::due(Plan& plan, const QString& intervalText)
{
    ++counter_;
    const auto interval = number(plan, intervalText, "切换间隔时间（S）");
    // An interval lowered below the count so far steps at once instead of never.
    return interval && counter_ >= *interval;
}

std::optional<int> Browse::next(Plan& plan, const QString& endText, const QString& startText, const char* endField,
                                const char* startField)
{
    const auto end = number(plan, endText, endField);
    if (!end)
        return std::nullopt;
    if (*end < position_) {
        const auto start = number(plan, startText, startField);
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
    if (const auto s = number(plan, startInput, "矩阵输入起始端口"))
        setPosition(*s);
    return plan;
}

Plan MatrixBrowse::tick(const MatrixBrowseFields& f, const matrix::SwitchContext& ctx)
{
    Plan plan;
    if (!due(plan, f.interval))
        return plan;
    const auto input = next(plan, f.endInput, f.startInput, "矩阵输入终止端口", "矩阵输入起始端口");
    if (!input)
        return plan;
    const auto output = number(plan, f.output, "矩阵输出端口");
    if (!output)
        return plan;
    matrix::buildSwitch(plan, ctx, *output - 1, *input);
    if (!plan.stopped())
        stepped();
    return plan;
}

Plan SceneBrowse::start(const QString& startScene)
{
    Plan plan;
    if (const auto s = number(plan, startScene, "起始预案"))
        setPosition(*s);
    return plan;
}

Plan SceneBrowse::tick(const SceneBrowseFields& f, const SceneInputs& in)
{
    Plan plan;
    if (!due(plan, f.interval))
        return plan;
    const auto scene = next(plan, f.endScene, f.startScene, "终止预案", "起始预案");
    if (!scene)
        return plan;
    plan = buildBrowseRecall(in, *scene);
    if (!plan.stopped())
        stepped();
    return plan;
}

}  // namespace qv::scenes
