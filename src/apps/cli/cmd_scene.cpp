/*
 * Prints the plan of a save, recall or show operation for one scene number. Options are parsed
 * with the shared scene option lists, and sceneInputsFor turns them and the context into
 * SceneInputs. The scenes builder that matches the operation makes the plan, and printPlan writes
 * it out.
 */
#include "commands.h"
#include "scenecli.h"

namespace qv::cli {

namespace {

int runScene(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, sceneValueOptions(), sceneFlagOptions());
    if (!a.error.isEmpty())
        return usageError(ctx, "scene", a.error);
    if (a.positional.size() != 2)
        return usageError(ctx, "scene", QStringLiteral("give the operation and the scene"));
    const QString op = a.positional[0];
    if (op != u"save" && op != u"recall" && op != u"show")
        return usageError(ctx, "scene", QStringLiteral("unknown operation %1 (want save, recall or show)").arg(op));
    const auto scene = parseNumber(a.positional[1]);
    // Scenes 0 through scenes::kSceneCount inclusive are accepted; the bound is checked before any
    // inputs are gathered.
    if (!scene || *scene < 0 || *scene > scenes::kSceneCount)
        return usageError(ctx, "scene", QStringLiteral("bad scene '%1' (want 0 to 16)").arg(a.positional[1]));
    scenes::SceneInputs in;
    if (const QString error = sceneInputsFor(ctx, a, in); !error.isEmpty())
        return usageError(ctx, "scene", error);
    // Any operation that reaches this point and is neither save nor recall is show, because the
    // check above lets only those three through.
    const Plan plan = op == u"save"     ? scenes::buildSave(in, *scene)
                      : op == u"recall" ? scenes::buildRecall(in, *scene)
                                        : scenes::buildShow(in, *scene);
    printPlan(ctx, plan);
    return kExitOk;
}

}  // namespace

Command sceneCommand()
{
    return {"scene",
            "save|recall|show N [--matrix-first] [--linkage] [--video-linkage] [--rgb-linkage] [--signal NAME] "
            "[--set KEY=VALUE]... [--super-admin] [--net]",
            "the plan of one scene operation: the unit command, the matrix presets and their pauses", runScene};
}

}  // namespace qv::cli
