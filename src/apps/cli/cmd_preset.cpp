/*
 * Builds and prints the plan of one matrix preset operation for a scene. runPreset checks the
 * operation name, the scene number and the signal, then loads the matrix settings from the
 * configuration and lets --set and --list-text override them. It fills a SwitchContext and passes
 * it to matrix::buildPreset, and the resulting plan is printed.
 */
#include "commands.h"

#include "matrix/presets.h"

namespace qv::cli {

namespace {

using matrix::Family;
using matrix::PresetOp;

// Maps an operation name to its PresetOp by exact, case-sensitive comparison with the table, and
// returns nullopt for any other name.
std::optional<PresetOp> presetOp(const QString& name)
{
    static const struct {
        const char* name;
        PresetOp op;
    } ops[] = {
        {"video-save", PresetOp::VideoSave},   {"video-recall", PresetOp::VideoRecall},
        {"other-save", PresetOp::OtherSave},   {"other-recall", PresetOp::OtherRecall},
        {"signal-save", PresetOp::SignalSave}, {"signal-recall", PresetOp::SignalRecall},
        {"cycle-recall", PresetOp::CycleSignalRecall},
    };
    for (const auto& o : ops) {
        if (name == QLatin1String(o.name))
            return o.op;
    }
    return std::nullopt;
}

// Compares the name with familyName of each entry of kFamilies, ignoring case, and returns the
// first match. Any capitalisation of a family's name finds it.
std::optional<Family> familyNamed(const QString& name)
{
    for (Family f : matrix::kFamilies) {
        if (name.compare(matrix::familyName(f), Qt::CaseInsensitive) == 0)
            return f;
    }
    return std::nullopt;
}

int runPreset(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args,
                             {QStringLiteral("--scene"), QStringLiteral("--signal"), QStringLiteral("--set"),
                              QStringLiteral("--channel-pos"), QStringLiteral("--list-text")},
                             {QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "preset", a.error);
    // Exactly one positional argument, the operation, is allowed; the scene and the signal come
    // only from options.
    if (a.positional.size() != 1)
        return usageError(ctx, "preset", QStringLiteral("give one operation"));
    const auto op = presetOp(a.positional[0]);
    if (!op)
        return usageError(ctx, "preset", QStringLiteral("unknown operation %1").arg(a.positional[0]));
    const auto sceneText = a.value(QStringLiteral("--scene"));
    if (!sceneText)
        return usageError(ctx, "preset", QStringLiteral("--scene is required"));
    const auto scene = parseNumber(*sceneText);
    // Scenes 0 to 16 inclusive are accepted, and the check runs before any settings are loaded.
    if (!scene || *scene < 0 || *scene > 16)
        return usageError(ctx, "preset", QStringLiteral("bad scene '%1' (want 0 to 16)").arg(*sceneText));
    const auto signal = a.value(QStringLiteral("--signal"));
    if (!signal)
        return usageError(ctx, "preset", QStringLiteral("--signal is required"));

    matrix::SwitchContext sc;
    sc.settings = matrix::MatrixSettings::load(ctx.config);
    if (const QString error = applyMatrixSets(a, sc.settings); !error.isEmpty())
        return usageError(ctx, "preset", error);
    // --list-text may be repeated and entries apply in order, so a later entry for the same family
    // overwrites an earlier one. eq > 0 rejects a missing '=' (eq is -1) and an empty family
    // ("=TEXT", eq is 0). The text after '=' may be empty.
    for (const QString& kv : a.all(QStringLiteral("--list-text"))) {
        const qsizetype eq = kv.indexOf(u'=');
        const auto family = eq > 0 ? familyNamed(kv.left(eq)) : std::nullopt;
        if (!family)
            return usageError(ctx, "preset", QStringLiteral("bad list text '%1' (want FAMILY=TEXT)").arg(kv));
        // A typed text: the list box shows it with no row picked.
        sc.settings.pick(*family, -1);
        sc.settings.text[int(*family)] = kv.mid(eq + 1);
    }
    // The option is optional, and without it sc.channelPosition keeps its default. Accepted values
    // run from 0 to 0xFFFFFF (16777215), which fits in three bytes.
    if (const auto pos = a.value(QStringLiteral("--channel-pos"))) {
        const auto p = parseNumber(*pos);
        if (!p || *p < 0 || *p > 0xFFFFFF)
            return usageError(ctx, "preset", QStringLiteral("bad channel position '%1'").arg(*pos));
        sc.channelPosition = *p;
    }
    sc.signalName = *signal;
    // The wall link comes from the context and the parsed flags; this command declares --net and
    // --super-admin.
    sc.link = wallLinkFor(ctx, a);

    Plan plan;
    matrix::buildPreset(plan, sc, *op, *scene);
    printPlan(ctx, plan);
    return kExitOk;
}

}  // namespace

Command presetCommand()
{
    return {"preset",
            "OP --scene N --signal NAME [--set KEY=VALUE ...] [--list-text FAMILY=TEXT] [--net] "
            "[--channel-pos P] [--super-admin]",
            "the matrix preset commands of a scene; OP is video-save, video-recall, other-save, other-recall, "
            "signal-save, signal-recall or cycle-recall",
            runPreset};
}

}  // namespace qv::cli
