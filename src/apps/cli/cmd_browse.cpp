/*
 * Builds and prints the plan of a browse run: either one matrix output stepped through a range of
 * inputs, or the wall stepped through a range of scenes. runBrowse parses and checks the
 * arguments, then fills the shared scene inputs from the configuration and options. A browse
 * object's start plan is then extended by up to K numbered steps, each made by one tick, and the
 * whole plan is printed.
 */
#include "commands.h"
#include "scenecli.h"

#include "scenes/browse.h"

namespace qv::cli {

namespace {

// The browses step every `interval` clock ticks; here every tick is a step.
const QString kEverySecond = QStringLiteral("1");

int runBrowse(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args,
                             sceneValueOptions() + QStringList{QStringLiteral("--start"), QStringLiteral("--end"),
                                                               QStringLiteral("--output"), QStringLiteral("--steps")},
                             sceneFlagOptions());
    if (!a.error.isEmpty())
        return usageError(ctx, "browse", a.error);
    // Exactly one positional word is accepted, and it picks the mode; anything else, including an
    // extra word, is a usage error.
    if (a.positional.size() != 1 || (a.positional[0] != u"matrix" && a.positional[0] != u"scene"))
        return usageError(ctx, "browse", QStringLiteral("give matrix or scene"));
    const bool matrix = a.positional[0] == u"matrix";
    const auto steps = parseCount(a.value(QStringLiteral("--steps")));
    const auto start = a.value(QStringLiteral("--start"));
    const auto end = a.value(QStringLiteral("--end"));
    const auto output = a.value(QStringLiteral("--output"));
    // --output is needed only in matrix mode, so scene mode never asks for it.
    if (!steps || !start || !end || (matrix && !output))
        return usageError(ctx, "browse",
                          matrix ? QStringLiteral("--start, --end, --output and --steps are required")
                                 : QStringLiteral("--start, --end and --steps are required"));
    scenes::SceneInputs in;
    if (const QString error = sceneInputsFor(ctx, a, in); !error.isEmpty())
        return usageError(ctx, "browse", error);

    Plan all;
    if (matrix) {
        scenes::MatrixBrowse browse;
        all = browse.start(*start);
        // Steps are numbered from 1, and the loop ends early once the plan reports it stopped, so
        // no later tick is appended; with --steps 0 only the start plan is printed.
        for (int k = 1; k <= *steps && !all.stopped(); ++k)
            appendNumbered(all, "step", k, browse.tick({*start, *end, *output, kEverySecond}, in.matrix));
    } else {
        scenes::SceneBrowse browse;
        all = browse.start(*start);
        for (int k = 1; k <= *steps && !all.stopped(); ++k)
            appendNumbered(all, "step", k, browse.tick({*start, *end, kEverySecond}, in));
    }
    printPlan(ctx, all);
    return kExitOk;
}

}  // namespace

Command browseCommand()
{
    return {"browse",
            "matrix --start A --end B --output O --steps K | scene --start S --end E --steps K [--signal NAME] "
            "[--set KEY=VALUE]... [--super-admin] [--net]",
            "browse steps: one matrix output through a range of inputs, or the wall through a range of scenes",
            runBrowse};
}

}  // namespace qv::cli
