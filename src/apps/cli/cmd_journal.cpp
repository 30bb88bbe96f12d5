/*
 * Prints the last lines of the action journal that sits beside the configuration file, after a
 * header line naming its path. --tail chooses how many lines, 50 by default. A missing journal is
 * reported on standard error with the failure code.
 */
#include "commands.h"

#include "actions/actionjournal.h"

#include <QFileInfo>

namespace qv::cli {

namespace {

constexpr int kDefaultTail = 50;

int runJournal(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {QStringLiteral("--tail")}, {});
    if (!a.error.isEmpty())
        return usageError(ctx, "journal", a.error);
    if (!a.positional.isEmpty())
        return usageError(ctx, "journal", QStringLiteral("journal takes no arguments besides --tail N"));
    int tail = kDefaultTail;
    if (const auto text = a.value(QStringLiteral("--tail"))) {
        const auto n = parseNumber(*text);
        // Any count from 1 upward is taken; 0, negatives and non-numbers are rejected.
        if (!n || *n < 1)
            return usageError(ctx, "journal", QStringLiteral("--tail wants a number of lines from 1"));
        tail = *n;
    }
    const QString path = actions::ActionJournal::pathBeside(ctx.config.path());
    // When the path is empty, the message leaves out the " at PATH" part.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ctx.err << "no action journal" << (path.isEmpty() ? QString() : QStringLiteral(" at ") + path) << '\n';
        return kExitFailure;
    }
    ctx.out << "# journal: " << path << '\n';
    for (const QString& line : actions::ActionJournal::readTailLines(path, tail))
        ctx.out << line << '\n';
    return kExitOk;
}

}  // namespace

Command journalCommand()
{
    return {"journal", "[--tail N]",
            "the last N lines (50 by default) of the action journal beside cfg.ini: "
            "time, origin, action, outcome, plan, client",
            runJournal};
}

}  // namespace qv::cli
