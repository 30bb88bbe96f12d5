/*
 * Holds the option parsing that the scene, cycle and browse commands share: their option lists,
 * filling the scene inputs from the configuration and the options, and small number parsers.
 */
#include "scenecli.h"

namespace qv::cli {

QStringList sceneValueOptions()
{
    return {QStringLiteral("--signal"), QStringLiteral("--set")};
}

QStringList sceneFlagOptions()
{
    return {QStringLiteral("--matrix-first"), QStringLiteral("--linkage"), QStringLiteral("--video-linkage"),
            QStringLiteral("--rgb-linkage"), QStringLiteral("--super-admin"), QStringLiteral("--net")};
}

// Starts from the stored matrix settings and then applies each --set. On the first bad --set it
// returns that error with `in` only partly filled.
QString sceneInputsFor(const Context& ctx, const Args& a, scenes::SceneInputs& in)
{
    in.matrix.settings = matrix::MatrixSettings::load(ctx.config);
    if (const QString error = applyMatrixSets(a, in.matrix.settings); !error.isEmpty())
        return error;
    if (a.has(QStringLiteral("--matrix-first")))
        in.matrix.settings.sendOrder = 1;
    in.matrix.signalName = a.value(QStringLiteral("--signal")).value_or(ctx.config.get(keys::SignalType));
    in.matrix.link = wallLinkFor(ctx, a);
    in.mainLinkage = a.has(QStringLiteral("--linkage"));
    in.videoLinkage = a.has(QStringLiteral("--video-linkage"));
    in.rgbDviLinkage = a.has(QStringLiteral("--rgb-linkage"));
    return {};
}

std::optional<std::pair<int, int>> parseRange(const QString& text)
{
    // The search starts at index 1 so that a first-character '-' is never taken as the separator.
    // "3-5" gives (3, 5), "5" has no dash and gives nullopt, and the order of the two numbers is
    // not checked.
    const qsizetype dash = text.indexOf(u'-', 1);
    if (dash < 0)
        return std::nullopt;
    const auto from = parseNumber(text.left(dash));
    const auto to = parseNumber(text.mid(dash + 1));
    if (!from || !to)
        return std::nullopt;
    return std::pair{*from, *to};
}

std::optional<int> parseCount(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const auto n = parseNumber(*text);
    // An absent text, a non-number and anything outside 0..10000 all give nullopt: "0" and "10000"
    // pass, "10001" does not.
    if (!n || *n < 0 || *n > 10000)
        return std::nullopt;
    return n;
}

void appendNumbered(Plan& all, const char* word, int n, const Plan& step)
{
    // With word "tick" and n 3, the log line is "tick 3".
    all.log(QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(n));
    all.append(step);
}

}  // namespace qv::cli
