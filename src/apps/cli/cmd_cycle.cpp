/*
 * Builds and prints the plan of a cycle run in one of two modes: the matrix cycle over input and
 * output ranges, or the scene cycle recalling scenes between a start and an end. runCycle parses
 * every option once, checks the mode and the tick count, and hands the same Args to the mode's
 * function. Each function fills the scene inputs, takes the start plan and appends up to K
 * numbered ticks, stopping early once the plan reports it stopped.
 */
#include "commands.h"
#include "scenecli.h"

#include "scenes/cycle.h"

namespace qv::cli {

namespace {

int cycleMatrix(Context& ctx, const Args& a, int ticks)
{
    // An absent option is parsed as an empty string, so a missing range and a malformed one both
    // reach the check below.
    const auto inputs = parseRange(a.value(QStringLiteral("--inputs")).value_or(QString()));
    const auto outputs = parseRange(a.value(QStringLiteral("--outputs")).value_or(QString()));
    if (!inputs || !outputs)
        return usageError(ctx, "cycle", QStringLiteral("--inputs A-B and --outputs C-D are required"));
    scenes::SceneInputs in;
    if (const QString error = sceneInputsFor(ctx, a, in); !error.isEmpty())
        return usageError(ctx, "cycle", error);
    scenes::MatrixCycleSettings settings;
    // The range's first value becomes the start and its second the end, for inputs and outputs
    // alike.
    settings.matrixStart = inputs->first;
    settings.matrixEnd = inputs->second;
    settings.panelStart = outputs->first;
    settings.panelEnd = outputs->second;
    scenes::MatrixCycle cycle;
    Plan all = cycle.start(settings, in.matrix);
    for (int k = 1; k <= ticks && !all.stopped(); ++k)
        appendNumbered(all, "tick", k, cycle.tick(in.matrix));
    printPlan(ctx, all);
    return kExitOk;
}

int cycleScenes(Context& ctx, const Args& a, int ticks)
{
    const auto start = a.value(QStringLiteral("--start"));
    const auto end = a.value(QStringLiteral("--end"));
    if (!start || !end)
        return usageError(ctx, "cycle", QStringLiteral("--start and --end are required"));
    scenes::SceneInputs in;
    if (const QString error = sceneInputsFor(ctx, a, in); !error.isEmpty())
        return usageError(ctx, "cycle", error);
    const scenes::SceneCycleFields fields{*start, *end};
    scenes::SceneCycle cycle;
    // The counter starts at the start scene's number when that parses, and at 1 otherwise; for
    // example, --start 4 starts it at 4, and a valid --counter then overrides either value.
    cycle.setCounter(parseNumber(*start).value_or(1));
    if (const auto counter = a.value(QStringLiteral("--counter"))) {
        const auto c = parseNumber(*counter);
        if (!c)
            return usageError(ctx, "cycle", QStringLiteral("bad counter '%1'").arg(*counter));
        cycle.setCounter(*c);
    }
    // start is static and takes only the fields, so the counter set above affects only the ticks.
    const scenes::SceneCycle::Start started = scenes::SceneCycle::start(fields);
    Plan all = started.plan;
    // With the end not above the start the timer never runs: nothing is recalled.
    for (int k = 1; k <= ticks && started.runs && !all.stopped(); ++k) {
        const scenes::SceneCycle::Step step = cycle.tick(fields, in);
        appendNumbered(all, "tick", k, step.plan);
    }
    printPlan(ctx, all);
    return kExitOk;
}

int runCycle(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args,
                             sceneValueOptions() + QStringList{QStringLiteral("--inputs"), QStringLiteral("--outputs"),
                                                               QStringLiteral("--start"), QStringLiteral("--end"),
                                                               QStringLiteral("--counter"), QStringLiteral("--ticks")},
                             sceneFlagOptions());
    if (!a.error.isEmpty())
        return usageError(ctx, "cycle", a.error);
    if (a.positional.size() != 1 || (a.positional[0] != u"matrix" && a.positional[0] != u"scene"))
        return usageError(ctx, "cycle", QStringLiteral("give matrix or scene"));
    const auto ticks = parseCount(a.value(QStringLiteral("--ticks")));
    // A missing or unparsable --ticks ends here.
    if (!ticks)
        return usageError(ctx, "cycle", QStringLiteral("--ticks K is required (0 to 10000)"));
    return a.positional[0] == u"matrix" ? cycleMatrix(ctx, a, *ticks) : cycleScenes(ctx, a, *ticks);
}

}  // namespace

Command cycleCommand()
{
    return {"cycle",
            "matrix --inputs A-B --outputs C-D --ticks K | scene --start S --end E --ticks K [--counter C] "
            "[--matrix-first] [--linkage] [--video-linkage] [--rgb-linkage] [--signal NAME] [--set KEY=VALUE]... "
            "[--super-admin] [--net]",
            "the matrix cycle's start and ticks, or the scene cycle's ticks, each tick after a 'log tick N' line",
            runCycle};
}

}  // namespace qv::cli
