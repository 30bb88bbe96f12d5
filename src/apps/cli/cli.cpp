/*
 * Runs the quorvane-cli command line: run() takes the global options up to the first other word,
 * looks that word up in the command table, checks an explicit config path, then hands the
 * remaining words and a Context to the command's own run function. The helpers below are what
 * commands share: option parsing, --set assignments, choosing the link, usage errors, and printing
 * or capturing a plan.
 */
#include "cli.h"

#include "version.h"

#include <cstdio>

namespace qv::cli {

namespace {

// Every command in table order, its synopsis and summary, then the notes on where cfg.ini is
// found.
void printUsage(QTextStream& s)
{
    s << "usage: quorvane-cli [--config PATH] [--port NAME]... COMMAND ...\n"
         "       quorvane-cli --help | --version\n\ncommands:\n";
    for (const Command& c : commands())
        s << "  " << c.name << ' ' << c.synopsis << "\n      " << c.summary << '\n';
    s << "\nWithout --config, cfg.ini is the program's: beside the executable in a copied program\n"
         "folder, else $XDG_CONFIG_HOME/quorvane/cfg.ini (~/.config/quorvane); without a file every\n"
         "setting takes its default. The file is never written. --port adds a serial port name the\n"
         "system does not list (also QUORVANE_EXTRA_PORTS, names separated by ':' or ',').\n";
}

}  // namespace

// Exact, case-sensitive match on the name; nullptr when no entry matches.
const Command* findCommand(const QString& name)
{
    for (const Command& c : commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// The last occurrence wins: "--x a --x b" gives "b"; nullopt when the option never appeared.
std::optional<QString> Args::value(const QString& option) const
{
    const QStringList v = values.value(option);
    if (v.isEmpty())
        return std::nullopt;
    return v.back();
}

// Stops at the first bad word and returns what was gathered so far with error set; words without a
// leading "--", including "-h", are positional.
Args parseArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions)
{
    Args result;
    bool onlyPositional = false;
    for (int k = 0; k < args.size(); ++k) {
        const QString& a = args[k];
        if (onlyPositional || !a.startsWith(QLatin1String("--"))) {
            result.positional << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            onlyPositional = true;
            continue;
        }
        QString name = a;
        std::optional<QString> inlineValue;
        // Split at the first '=', so "--set=a=b" gives name "--set" and value "a=b".
        if (const qsizetype eq = a.indexOf(u'='); eq > 0) {
            name = a.left(eq);
            inlineValue = a.mid(eq + 1);
        }
        if (valueOptions.contains(name)) {
            if (inlineValue) {
                result.values[name] << *inlineValue;
            } else if (k + 1 < args.size()) {
                // The next word is taken as the value even when it starts with "--": "--select
                // --override" gives select "--override".
                result.values[name] << args[++k];
            } else {
                result.error = QStringLiteral("option %1 needs a value").arg(name);
                return result;
            }
        } else if (flagOptions.contains(a)) {
            result.flags.insert(a);
        } else {
            result.error = QStringLiteral("unknown option %1").arg(a);
            return result;
        }
    }
    return result;
}

// A link in the Context wins over --net; without either the WallLink keeps its defaults.
// --super-admin is set in every case, replacing the captured link's own value.
WallLink wallLinkFor(const Context& ctx, const Args& args)
{
    WallLink link;
    if (ctx.link) {
        link = *ctx.link;
    } else if (args.has(QStringLiteral("--net"))) {
        link.mode = LinkMode::Network;
        link.networkClient = true;  // a dry run assumes the network link was opened
    }
    link.superAdmin = args.has(QStringLiteral("--super-admin"));
    return link;
}

// Assignments apply in the order given and stop at the first failure, so earlier ones stay
// applied. The settings are tried before `other`; "a=b=c" gives key "a" and value "b=c", while
// "=x" or a word without '=' is refused.
QString applyMatrixSets(const Args& args, matrix::MatrixSettings& settings,
                        const std::function<bool(const QString& key, const QString& value)>& other)
{
    for (const QString& assignment : args.all(QStringLiteral("--set"))) {
        const qsizetype eq = assignment.indexOf(u'=');
        if (eq <= 0)
            return QStringLiteral("--set wants KEY=VALUE, not '%1'").arg(assignment);
        const QString key = assignment.left(eq);
        const QString value = assignment.mid(eq + 1);
        if (!settings.setKey(key, value) && !(other && other(key, value)))
            return QStringLiteral("cannot set '%1' to '%2' (unknown key, or a list position that is not a number)")
                .arg(key, value);
    }
    return {};
}

std::optional<int> parseNumber(const QString& text)
{
    return parseInteger(text);
}

std::optional<Selection> parseSelection(const QString& text)
{
    return parseSelectionText(text);
}

// A null or unknown commandName falls back to the full usage listing.
int usageError(Context& ctx, const char* commandName, const QString& message)
{
    ctx.err << "quorvane-cli: " << message << '\n';
    if (const Command* c = commandName ? findCommand(QLatin1String(commandName)) : nullptr)
        ctx.err << "usage: quorvane-cli [--config PATH] " << c->name << ' ' << c->synopsis << '\n';
    else
        printUsage(ctx.err);
    ctx.err.flush();
    return kExitUsage;
}

// A capturing caller gets the plan and nothing is printed.
void printPlan(Context& ctx, const Plan& plan)
{
    if (ctx.capture) {
        ctx.capture->append(plan);
        return;
    }
    for (const QString& line : plan.toLines())
        ctx.out << line << '\n';
    ctx.out.flush();
}

// Global options count only before the command name; the same words after it go to the command.
int run(const QStringList& args, QTextStream& out, QTextStream& err, const ConfigEnvironment& env)
{
    QString configPath;
    QStringList extraPorts;
    int k = 0;
    for (; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--config")) {
            if (k + 1 >= args.size()) {
                err << "quorvane-cli: option --config needs a value\n";
                printUsage(err);
                return kExitUsage;
            }
            configPath = args[++k];
        } else if (args[k].startsWith(QLatin1String("--config="))) {
            // mid(9) drops the nine characters of "--config="; mid(7) below drops "--port=".
            configPath = args[k].mid(9);
        } else if (args[k] == QLatin1String("--port")) {
            if (k + 1 >= args.size()) {
                err << "quorvane-cli: option --port needs a value\n";
                printUsage(err);
                return kExitUsage;
            }
            extraPorts << args[++k];
        } else if (args[k].startsWith(QLatin1String("--port="))) {
            extraPorts << args[k].mid(7);
        } else if (args[k] == QLatin1String("--help") || args[k] == QLatin1String("-h")
                   || args[k] == QLatin1String("help")) {
            printUsage(out);
            return kExitOk;
        } else if (args[k] == QLatin1String("--version")) {
            out << "quorvane-cli " << kProgramVersion << '\n';
            return kExitOk;
        } else {
            // The first word not handled above ends the global options, even one starting with
            // "--", which is then reported as an unknown command.
            break;
        }
    }
    if (k >= args.size()) {
        err << "quorvane-cli: no command given\n";
        printUsage(err);
        return kExitUsage;
    }
    const Command* command = findCommand(args[k]);
    if (!command) {
        err << "quorvane-cli: unknown command " << args[k] << '\n';
        printUsage(err);
        return kExitUsage;
    }
    const ConfigLocation location = locateConfig(configPath, env);
    // Only an explicit --config is checked: a missing file just warns and the defaults are used, a
    // folder or an unreadable file is a usage error.
    if (!configPath.isEmpty()) {
        const ConfigFileCheck check = checkConfigFile(location.path);
        switch (check.state) {
        case ConfigFileState::Readable:
            break;
        case ConfigFileState::Missing:
            err << "quorvane-cli: warning: --config " << location.path << " does not exist; the defaults are used\n";
            err.flush();
            break;
        case ConfigFileState::Folder:
            err << "quorvane-cli: --config " << location.path << " is a folder, not a file\n";
            printUsage(err);
            return kExitUsage;
        case ConfigFileState::Unreadable:
            err << "quorvane-cli: --config " << location.path << " cannot be read: " << check.reason << '\n';
            printUsage(err);
            return kExitUsage;
        }
    }
    ConfigStore config(location.path);
    Context ctx{config, out, err};
    ctx.extraPorts = extraPorts;
    // The command sees only the words after its own name.
    const int status = command->run(ctx, args.mid(k + 1));
    out.flush();
    err.flush();
    return status;
}

// The same run on stdout, stderr and the process's own config environment.
int run(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(args, out, err, processConfigEnvironment());
}

}  // namespace qv::cli
