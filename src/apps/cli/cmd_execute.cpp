/*
 * Builds and prints the full plan of one execute action from a wall::ExecuteSnapshot, filled the
 * way the main window would be after start-up. runExecute checks the options, loads the matrix
 * settings and maps from the configuration, lets --set override the settings and the wall size,
 * and checks the selection against that size. It then sets the model and the optional quad texts,
 * fills the signal and channel boxes through fillBoxes, and adds the send-order flag, the linkage
 * flags and the wall link. Finally it hands the snapshot to wall::buildExecute.
 */
#include "commands.h"

#include "wall/channelnames.h"
#include "wall/execute.h"

namespace qv::cli {

namespace {

using wall::ExecuteSnapshot;

// This is the highest channel number the toolbar box accepts; a typed number n from 1 up to it
// maps to position n - 1.
constexpr int kToolbarChannels = 999;

struct WallSize {
    int rows = 0;
    int columns = 0;
};

// --set takes the matrix settings' keys and, for the dry run, the wall size.
QString applySets(const Args& a, ExecuteSnapshot& s, WallSize& size)
{
    // The callback claims only the Row and Col keys (case-insensitive) and stores them in size; it
    // returns false for every other key.
    const QString error = applyMatrixSets(a, s.settings, [&](const QString& key, const QString& value) {
        int* dimension = key.compare(keys::Row.name, Qt::CaseInsensitive) == 0   ? &size.rows
                         : key.compare(keys::Col.name, Qt::CaseInsensitive) == 0 ? &size.columns
                                                                                 : nullptr;
        if (dimension)
            *dimension = parseNumber(value).value_or(0);
        return dimension != nullptr;
    });
    if (!error.isEmpty())
        return error;
    // The check runs after all sets, so a wall size taken from the configuration must also lie
    // within 1..15 even without --set.
    if (size.rows < 1 || size.rows > 15 || size.columns < 1 || size.columns > 15)
        return QStringLiteral("the wall must have 1 to 15 rows and columns, not %1 x %2 (row, col)")
            .arg(size.rows)
            .arg(size.columns);
    return {};
}

// The main window as start-up leaves it, with the signal-type and channel
// boxes showing what the options say.
void fillBoxes(Context& ctx, const Args& a, ExecuteSnapshot& s, const QString& signal, const QString& channel)
{
    // The models must already be set, because the signal list comes from the selected model.
    const QStringList signalList = wall::applyModel(s.models.selected).signalList;
    const bool toolbar = a.has(QStringLiteral("--toolbar"));
    // In toolbar mode --signal becomes the toolbar caption and --channel the toolbar channel text.
    // The main signal box keeps the configured signal type, and the main channel box shows its
    // first entry.
    if (toolbar) {
        s.origin = wall::ExecuteOrigin::Toolbar;
        s.toolbarCaption = signal;
        s.toolbarChannelText = channel;
        const int n = parseNumber(channel).value_or(0);
        // The position is n - 1 only when the text equals the number printed back: "12" gives 11,
        // while "012", "0" or "1000" give -1.
        s.toolbarChannelPosition = n >= 1 && n <= kToolbarChannels && channel == QString::number(n) ? n - 1 : -1;
        s.signalText = ctx.config.get(keys::SignalType);
    } else {
        s.signalText = signal;
    }
    // indexOf gives -1 when the text is not in the model's signal list.
    s.signalPosition = int(signalList.indexOf(s.signalText));
    const wall::ChannelBoxes boxes = wall::refillChannelBoxes({}, s.signalText, ctx.config);
    s.channelText = toolbar ? boxes.main.value(0) : channel;
    s.channelPosition = int(boxes.main.indexOf(s.channelText));
    // The normal texts start out equal to the box texts just set.
    s.normalSignalText = s.signalText;
    s.normalChannelText = s.channelText;
}

int runExecute(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args,
                             {QStringLiteral("--select"), QStringLiteral("--signal"), QStringLiteral("--channel"),
                              QStringLiteral("--model"), QStringLiteral("--quad"), QStringLiteral("--set")},
                             {QStringLiteral("--matrix-first"), QStringLiteral("--linkage"),
                              QStringLiteral("--video-linkage"), QStringLiteral("--rgb-linkage"),
                              QStringLiteral("--toolbar"), QStringLiteral("--super-admin"), QStringLiteral("--net")});
    if (!a.error.isEmpty())
        return usageError(ctx, "execute", a.error);
    if (!a.positional.isEmpty())
        return usageError(ctx, "execute", QStringLiteral("unexpected argument '%1'").arg(a.positional.front()));
    const auto selectText = a.value(QStringLiteral("--select"));
    const auto signal = a.value(QStringLiteral("--signal"));
    const auto channel = a.value(QStringLiteral("--channel"));
    if (!selectText || !signal || !channel)
        return usageError(ctx, "execute", QStringLiteral("--select, --signal and --channel are required"));
    const auto selection = parseSelection(*selectText);
    if (!selection)
        return usageError(ctx, "execute",
                          QStringLiteral("bad selection '%1' (want C1,R1:C2,R2 from 1 to 15)").arg(*selectText));

    ExecuteSnapshot s;
    s.settings = matrix::MatrixSettings::load(ctx.config);
    s.maps.load(ctx.config);
    // The size starts from the configured rows and columns, and applySets may replace either.
    WallSize size{ctx.config.get(keys::Row), ctx.config.get(keys::Col)};
    if (const QString error = applySets(a, s, size); !error.isEmpty())
        return usageError(ctx, "execute", error);
    // Only the right and bottom edges are compared with the wall. For example, on a 2 x 3 wall
    // (rows x columns), a selection reaching column 4 or row 3 is rejected.
    if (selection->right > size.columns || selection->bottom > size.rows)
        return usageError(ctx, "execute",
                          QStringLiteral("selection '%1' lies outside the %2 x %3 wall (rows x columns)")
                              .arg(*selectText)
                              .arg(size.rows)
                              .arg(size.columns));
    s.selection = *selection;
    s.wallColumns = size.columns;
    // --model wins over the configured model; either stored text is turned into the model views.
    s.models = wall::ModelViews::fromStored(a.value(QStringLiteral("--model")).value_or(ctx.config.get(keys::Model)));
    if (const auto quad = a.value(QStringLiteral("--quad"))) {
        const QStringList texts = quad->split(u',');
        // Exactly three comma-separated texts are needed, empty ones included, so "a,,c" passes.
        if (texts.size() != 3)
            return usageError(ctx, "execute", QStringLiteral("--quad wants three texts V2,V3,V4, not '%1'").arg(*quad));
        s.v2Text = texts[0];
        s.v3Text = texts[1];
        s.v4Text = texts[2];
    }
    fillBoxes(ctx, a, s, *signal, *channel);
    if (a.has(QStringLiteral("--matrix-first")))
        s.settings.sendOrder = 1;
    s.linkage = a.has(QStringLiteral("--linkage"));
    s.videoLinkage = a.has(QStringLiteral("--video-linkage"));
    s.rgbDviLinkage = a.has(QStringLiteral("--rgb-linkage"));
    s.link = wallLinkFor(ctx, a);

    printPlan(ctx, wall::buildExecute(s).plan);
    return kExitOk;
}

}  // namespace

Command executeCommand()
{
    return {"execute",
            "--select C1,R1:C2,R2 --signal NAME --channel TEXT [--model ID] [--matrix-first] [--linkage] "
            "[--video-linkage] [--rgb-linkage] [--quad V2,V3,V4] [--toolbar] [--set KEY=VALUE]... [--super-admin] "
            "[--net]",
            "the whole plan of one execute: unit frames, matrix commands, pauses and log lines", runExecute};
}

}  // namespace qv::cli
