/*
 * Prints the subtitle text frames for one text argument. memoText normalises the text and
 * memoLength measures it in bytes. A text over kMemoLimitBytes is refused; otherwise
 * buildSubtitleText fills the plan for the wall link.
 */
#include "commands.h"

#include "subtitles/subtitleframes.h"

namespace qv::cli {

namespace {

int runSubtitle(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {}, {QStringLiteral("--net")});
    if (!a.error.isEmpty())
        return usageError(ctx, "subtitle", a.error);
    if (a.positional.size() != 1)
        return usageError(ctx, "subtitle", QStringLiteral("give the text as one argument"));
    const QString text = subtitles::memoText(a.positional[0]);
    const int length = subtitles::memoLength(text);
    // The limit is checked on the text returned by memoText, not on the raw argument.
    if (length > subtitles::kMemoLimitBytes)
        return usageError(ctx, "subtitle",
                          QStringLiteral("text is %1 bytes in GBK; the subtitle box holds %2 (a Chinese character "
                                         "and a line break count 2)")
                              .arg(length)
                              .arg(subtitles::kMemoLimitBytes));
    const WallLink link = wallLinkFor(ctx, a);
    Plan plan;
    subtitles::buildSubtitleText(plan, link, text);
    printPlan(ctx, plan);
    return kExitOk;
}

}  // namespace

Command subtitleCommand()
{
    return {"subtitle", "[--net] TEXT",
            "the subtitle text frames for TEXT (each line break becomes CR LF; at most 60 GBK bytes)",
            runSubtitle};
}

}  // namespace qv::cli
