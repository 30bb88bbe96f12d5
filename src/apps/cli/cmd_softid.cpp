/*
 * Prints the soft-address plan that unitsettings::softIdPlan builds for the wall link from four
 * positional fields: ID1, ID2, ROW and COL.
 */
#include "commands.h"

#include "unitsettings/settingplans.h"

namespace qv::cli {

namespace {

int runSoftId(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {}, {QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "softid", a.error);
    if (a.positional.size() != 4)
        return usageError(ctx, "softid", QStringLiteral("give ID1, ID2, ROW and COL"));
    // The fields are taken as typed: one that is no number ends the plan.
    const unitsettings::SoftIdFields fields{a.positional[0], a.positional[1], a.positional[2], a.positional[3]};
    printPlan(ctx, unitsettings::softIdPlan(wallLinkFor(ctx, a), fields));
    return kExitOk;
}

}  // namespace

Command softIdCommand()
{
    return {"softid", "ID1 ID2 ROW COL [--net] [--super-admin]",
            "the soft-address frame of \"软ID设定\" (row or column 0 switches it off)", runSoftId};
}

}  // namespace qv::cli
