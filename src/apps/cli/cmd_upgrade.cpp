/*
 * Defines the upgrade command. It checks the arguments, works out which units are addressed and
 * which wall model applies, then prints the firmware upgrade plan for them. It does not send
 * anything itself: the plan is built from the wall link, the addressing and the startup model
 * view.
 */
#include "commands.h"

#include "addressingargs.h"
#include "unitsettings/settingplans.h"

namespace qv::cli {

namespace {

int runUpgrade(Context& ctx, const QStringList& args)
{
    // --model and --select take a value; the addressing flags, --net and --super-admin stand
    // alone.
    const Args a = parseArgs(args, {QStringLiteral("--model"), QStringLiteral("--select")},
                             kAddressingFlags + QStringList{QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "upgrade", a.error);
    if (!a.positional.isEmpty())
        return usageError(ctx, "upgrade", QStringLiteral("unexpected argument '%1'").arg(a.positional.front()));
    Addressing addressing;
    if (const QString error = addressingFrom(a, false, addressing); !error.isEmpty())
        return usageError(ctx, "upgrade", error);
    // A --model given on the command line wins over the model stored in the configuration.
    const wall::ModelViews models =
        wall::ModelViews::fromStored(a.value(QStringLiteral("--model")).value_or(ctx.config.get(keys::Model)));
    printPlan(ctx, unitsettings::firmwareUpgradePlan(wallLinkFor(ctx, a), addressing, models.startup));
    return kExitOk;
}

}  // namespace

Command upgradeCommand()
{
    return {"upgrade", "[--model ID] [--select C1,R1:C2,R2] [--front-end] [--override] [--net] [--super-admin]",
            "the firmware upgrade of \"程序升级\" with the units' waits", runUpgrade};
}

}  // namespace qv::cli
