/*
 * Builds and prints matrix-switch plans and matrix batch frames, and lists the protocol entries of
 * every matrix family. Both plan commands share readCommonOptions, which loads settings from the
 * configuration, applies --set, and fills a SwitchContext's signal name, channel position and
 * channel text. The switch command then adds its own overrides before matrix::buildSwitch, and the
 * batch command passes its output indices to matrix::buildBatch.
 */
#include "commands.h"

#include "matrix/batch.h"
#include "matrix/protocollists.h"

namespace qv::cli {

namespace {

using matrix::Family;
using matrix::SwitchContext;

// Inputs, output indices and channel positions stay within 24 bits (the widest
// field any row takes from them), which keeps every row's arithmetic in range.
constexpr int kMaxNumber = 0xFFFFFF;

// An output index from -1 (a unit mapped to no output) or an input from 0.
std::optional<int> numberFrom(const QString& text, int lowest)
{
    // For example, "-1" passes for an output (lowest -1) but not for an input (lowest 0), and
    // anything above 0xFFFFFF or unparsable gives nothing.
    const auto n = parseNumber(text);
    if (!n || *n < lowest || *n > kMaxNumber)
        return std::nullopt;
    return n;
}

// The options both matrix commands read: settings from --config with --set on
// top, the signal name, the matrix input box and the echo flag. Returns an
// error message, empty when all were well formed.
QString readCommonOptions(Context& ctx, const Args& a, SwitchContext& sc)
{
    sc.settings = matrix::MatrixSettings::load(ctx.config);
    if (const QString error = applyMatrixSets(a, sc.settings); !error.isEmpty())
        return error;
    sc.signalName = a.value(QStringLiteral("--signal")).value_or(QString());
    // Only the super-admin flag is set here; the switch command later replaces the whole link,
    // while the batch command keeps this one.
    sc.link.superAdmin = a.has(QStringLiteral("--super-admin"));
    if (const auto p = a.value(QStringLiteral("--channel-pos"))) {
        const auto position = numberFrom(*p, 0);
        if (!position)
            return QStringLiteral("--channel-pos wants a position from 0 to %1, not '%2'").arg(kMaxNumber).arg(*p);
        sc.channelPosition = *position;
    }
    // The channel text defaults to the one-based channel: position 0 gives "1", and position 4
    // gives "5".
    sc.channelText = QString::number(sc.channelPosition + 1);
    return {};
}

int runMatrixSwitch(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args,
                             {QStringLiteral("--signal"), QStringLiteral("--set"), QStringLiteral("--sdi"),
                              QStringLiteral("--channel-pos"), QStringLiteral("--channel-text")},
                             {QStringLiteral("--last-unit"), QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "matrix-switch", a.error);
    // Only the switch command requires --signal; the batch command leaves the name empty when it
    // is absent.
    if (!a.value(QStringLiteral("--signal")))
        return usageError(ctx, "matrix-switch", QStringLiteral("--signal is required"));
    SwitchContext sc;
    if (const QString error = readCommonOptions(ctx, a, sc); !error.isEmpty())
        return usageError(ctx, "matrix-switch", error);
    // --channel-text replaces the text derived from the position but leaves the position itself
    // unchanged.
    if (const auto text = a.value(QStringLiteral("--channel-text")))
        sc.channelText = *text;
    if (const auto n = a.value(QStringLiteral("--sdi"))) {
        const auto position = parseNumber(*n);
        if (!position)
            return usageError(ctx, "matrix-switch", QStringLiteral("--sdi wants a list position, not '%1'").arg(*n));
        // This runs after the configuration and --set have been applied, so this pick is the last
        // one made for the SDI family.
        sc.settings.pick(Family::Sdi, *position);
    }
    sc.lastUnit = a.has(QStringLiteral("--last-unit"));
    sc.link = wallLinkFor(ctx, a);
    // Positional arguments are checked only after every option, so option errors are reported
    // first.
    if (a.positional.size() != 2)
        return usageError(ctx, "matrix-switch", QStringLiteral("give OUT_INDEX and INPUT"));
    const auto o = numberFrom(a.positional[0], -1);
    const auto i = numberFrom(a.positional[1], 0);
    if (!o || !i)
        return usageError(ctx, "matrix-switch",
                          QStringLiteral("OUT_INDEX must be a number from -1 and INPUT one from 0, both up to %1")
                              .arg(kMaxNumber));

    Plan plan;
    matrix::buildSwitch(plan, sc, *o, *i);
    printPlan(ctx, plan);
    return kExitOk;
}

int runMatrixBatch(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {QStringLiteral("--signal"), QStringLiteral("--set"), QStringLiteral("--channel-pos")},
                             {QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return usageError(ctx, "matrix-batch", a.error);
    SwitchContext sc;
    if (const QString error = readCommonOptions(ctx, a, sc); !error.isEmpty())
        return usageError(ctx, "matrix-batch", error);
    if (a.positional.isEmpty())
        return usageError(ctx, "matrix-batch", QStringLiteral("give the output index of at least one unit"));
    QList<int> outputs;
    // Output indices keep their given order, and repeats are kept.
    for (const QString& text : a.positional) {
        const auto o = numberFrom(text, -1);
        if (!o)
            return usageError(ctx, "matrix-batch",
                              QStringLiteral("'%1' is not an output index (-1 to %2)").arg(text).arg(kMaxNumber));
        outputs << *o;
    }
    Plan plan;
    matrix::buildBatch(plan, sc, outputs);
    printPlan(ctx, plan);
    return kExitOk;
}

int runProtocols(Context& ctx, const QStringList& args)
{
    if (!args.isEmpty())
        return usageError(ctx, "protocols", QStringLiteral("protocols takes no arguments"));
    // Positions are zero-based list indices, one output line per entry.
    for (Family f : matrix::kFamilies) {
        const QStringList& list = matrix::protocolList(f);
        for (qsizetype k = 0; k < list.size(); ++k)
            ctx.out << matrix::familyName(f) << '\t' << k << '\t' << list[k] << '\n';
    }
    ctx.out.flush();
    return kExitOk;
}

}  // namespace

Command matrixSwitchCommand()
{
    return {"matrix-switch",
            "--signal NAME [--set KEY=VALUE]... [--sdi N] [--last-unit] [--net] [--super-admin] "
            "[--channel-pos P] [--channel-text T] OUT_INDEX INPUT",
            "the matrix switch command that connects INPUT (from 1) to output index OUT_INDEX (from 0)",
            runMatrixSwitch};
}

Command matrixBatchCommand()
{
    return {"matrix-batch", "[--signal NAME] [--set KEY=VALUE]... [--channel-pos P] [--super-admin] OUT_INDEX...",
            "the batch frame(s) for the selected units' output indices, or nothing when no batch protocol is picked",
            runMatrixBatch};
}

Command protocolsCommand()
{
    return {"protocols", "", "every protocol list: family, position, list text (tab-separated)", runProtocols};
}

}  // namespace qv::cli
