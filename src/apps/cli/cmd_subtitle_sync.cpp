/*
 * Prints the subtitle sync plan from buildSubtitleSync. It takes no positional arguments, and its
 * two flags are used only to choose the wall link.
 */
#include "commands.h"

#include "subtitles/subtitleframes.h"

namespace qv::cli {

namespace {

int runSubtitleSync(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {}, {QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "subtitle-sync", a.error);
    if (!a.positional.isEmpty())
        return usageError(ctx, "subtitle-sync", QStringLiteral("subtitle-sync takes no arguments"));
    Plan plan;
    subtitles::buildSubtitleSync(plan, wallLinkFor(ctx, a));
    printPlan(ctx, plan);
    return kExitOk;
}

}  // namespace

Command subtitleSyncCommand()
{
    return {"subtitle-sync", "[--net] [--super-admin]", "the subtitle sync frame the two sync buttons send", runSubtitleSync};
}

}  // namespace qv::cli
