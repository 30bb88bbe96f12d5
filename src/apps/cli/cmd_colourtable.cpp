/*
 * Prints the plan for one colour-table action on a selected block of units: either picking a
 * swatch at column I, row J or applying a direction. The selection is checked first, then exactly
 * one of the two modes. The wall link comes from the options, and the plan is built by the
 * unit-settings helpers and printed.
 */
#include "commands.h"

#include "unitsettings/imageadjust.h"

namespace qv::cli {

namespace {

int runColourTable(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {QStringLiteral("--select"), QStringLiteral("--swatch"), QStringLiteral("--direction")},
                             {QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "colour-table", a.error);
    if (!a.positional.isEmpty())
        return usageError(ctx, "colour-table", QStringLiteral("unexpected argument '%1'").arg(a.positional.front()));
    const auto selectText = a.value(QStringLiteral("--select"));
    if (!selectText)
        return usageError(ctx, "colour-table", QStringLiteral("--select is required"));
    const auto selection = parseSelection(*selectText);
    if (!selection)
        return usageError(ctx, "colour-table",
                          QStringLiteral("bad selection '%1' (want C1,R1:C2,R2 from 1 to 15)").arg(*selectText));
    const auto swatch = a.value(QStringLiteral("--swatch"));
    const auto direction = a.value(QStringLiteral("--direction"));
    // Equal presence means both or neither were given, and exactly one is allowed.
    if (swatch.has_value() == direction.has_value())
        return usageError(ctx, "colour-table", QStringLiteral("give either --swatch I,J or --direction 0|1"));
    const WallLink link = wallLinkFor(ctx, a);
    if (direction) {
        // Only the literal texts "0" and "1" pass, so toInt below never sees anything else.
        if (*direction != u"0" && *direction != u"1")
            return usageError(ctx, "colour-table",
                              QStringLiteral("--direction is 0 (正调) or 1 (反调), not '%1'").arg(*direction));
        printPlan(ctx, unitsettings::colourDirectionPlan(link, *selection, direction->toInt()));
        return kExitOk;
    }
    const QStringList ij = swatch->split(u',');
    // Anything other than exactly two comma-separated parts leaves both indices empty, so "3" or
    // "1,2,3" fail the check below.
    const auto i = ij.size() == 2 ? parseNumber(ij[0]) : std::nullopt;
    const auto j = ij.size() == 2 ? parseNumber(ij[1]) : std::nullopt;
    // Both indices are zero-based and must stay below the swatch grid's column and row counts.
    if (!i || !j || *i < 0 || *i >= unitsettings::kSwatchColumns || *j < 0 || *j >= unitsettings::kSwatchRows)
        return usageError(ctx, "colour-table",
                          QStringLiteral("bad swatch '%1' (want I,J with I from 0 to 31 and J from 0 to 6)").arg(*swatch));
    printPlan(ctx, unitsettings::swatchPlan(link, *selection, *i, *j));
    return kExitOk;
}

}  // namespace

Command colourTableCommand()
{
    return {"colour-table", "--select C1,R1:C2,R2 (--swatch I,J | --direction 0|1) [--net] [--super-admin]",
            "the C6 frame of a colour-table swatch or of its \"应用\"", runColourTable};
}

}  // namespace qv::cli
