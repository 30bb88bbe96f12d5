/*
 * Builds and prints the plan for a single unit command in two ways. frame sends CMD and VALUE to a
 * selected block through the selection sender, and raw sends six given bytes through the six-byte
 * sender. Both take their link from wallLinkFor.
 */
#include "commands.h"

#include "link/senders.h"

namespace qv::cli {

namespace {

int runFrame(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {QStringLiteral("--select")},
                             {QStringLiteral("--front-end"), QStringLiteral("--override"), QStringLiteral("--net"),
                              QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "frame", a.error);
    const auto selectText = a.value(QStringLiteral("--select"));
    if (!selectText)
        return usageError(ctx, "frame", QStringLiteral("--select is required"));
    const auto selection = parseSelection(*selectText);
    if (!selection)
        return usageError(ctx, "frame", QStringLiteral("bad selection '%1' (want C1,R1:C2,R2 from 1 to 15)").arg(*selectText));
    if (a.positional.size() != 2)
        return usageError(ctx, "frame", QStringLiteral("give CMD and VALUE"));
    const auto command = parseNumber(a.positional[0]);
    const auto value = parseNumber(a.positional[1]);
    if (!command || !value)
        return usageError(ctx, "frame", QStringLiteral("CMD and VALUE must be numbers (decimal or 0x..)"));

    Addressing addressing;
    addressing.selection = *selection;
    // Back-end addressing is the default; --front-end turns it off.
    addressing.backEnd = !a.has(QStringLiteral("--front-end"));
    addressing.overrideFlag = a.has(QStringLiteral("--override"));
    Plan plan;
    sendToSelection(plan, wallLinkFor(ctx, a), addressing, *command, *value);
    printPlan(ctx, plan);
    return kExitOk;
}

int runRaw(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {}, {QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "raw", a.error);
    // Exactly six positional numbers are needed, one per frame byte in order.
    if (a.positional.size() != 6)
        return usageError(ctx, "raw", QStringLiteral("give exactly six bytes"));
    // The frame is value-initialized, so every byte starts at zero before the loop fills all six.
    UnitFrame frame{};
    for (int k = 0; k < 6; ++k) {
        const auto v = parseNumber(a.positional[k]);
        if (!v)
            return usageError(ctx, "raw", QStringLiteral("'%1' is not a number").arg(a.positional[k]));
        frame[k] = *v;
    }
    Plan plan;
    sendSixBytes(plan, wallLinkFor(ctx, a), frame);
    printPlan(ctx, plan);
    return kExitOk;
}

}  // namespace

Command frameCommand()
{
    return {"frame", "--select C1,R1:C2,R2 [--front-end] [--override] [--net] [--super-admin] CMD VALUE",
            "the selection sender's plan for one unit command", runFrame};
}

Command rawCommand()
{
    return {"raw", "[--net] [--super-admin] B1 B2 B3 B4 B5 B6", "the 6-byte sender's plan for six bytes", runRaw};
}

}  // namespace qv::cli
