#pragma once

#include "config/configlocation.h"
#include "config/configstore.h"
#include "link/frames.h"
#include "link/senders.h"
#include "matrix/matrixsettings.h"
#include "plan/plan.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>
#include <vector>

namespace qv::cli {

struct Context {
    ConfigStore& config;
    QTextStream& out;
    QTextStream& err;
    // When set, printPlan hands the plan here instead of printing it: this is
    // how `send` plays the plan of any other command.
    Plan* capture = nullptr;
    // The link the plan will really be played on (set by `send`); commands
    // build for it instead of for their --net flag. See wallLinkFor().
    std::optional<WallLink> link{};
    // Serial port names the system does not list (--port NAME, repeatable).
    QStringList extraPorts{};
};

struct Command {
    const char* name;
    const char* synopsis;  // what follows the command name in the usage line
    const char* summary;
    int (*run)(Context& ctx, const QStringList& args);
};

// The command table: one line per command in commands.cpp, one file per command.
const std::vector<Command>& commands();

// quorvane-cli [--config PATH] COMMAND ...; returns the exit status. Without
// --config, cfg.ini is where `env` puts it (the window's rule).
int run(const QStringList& args);
int run(const QStringList& args, QTextStream& out, QTextStream& err, const ConfigEnvironment& env);

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Prints the one-line message and the command's usage to stderr; returns 2.
int usageError(Context& ctx, const char* commandName, const QString& message);

// Every plan command ends with this: it prints the plan, one step per line,
// or hands it to the capturing caller.
void printPlan(Context& ctx, const Plan& plan);
const Command* findCommand(const QString& name);

// Options of one command: those that take a value (repeatable) and plain flags.
struct Args {
    QHash<QString, QStringList> values;
    QSet<QString> flags;
    QStringList positional;
    QString error;  // empty when the arguments were well formed

    bool has(const QString& flag) const { return flags.contains(flag); }
    std::optional<QString> value(const QString& option) const;
    QStringList all(const QString& option) const { return values.value(option); }
};
Args parseArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions);

// The link a plan command builds for: the real one under `send`, else the
// serial link, or the network link with --net; --super-admin adds the echo.
WallLink wallLinkFor(const Context& ctx, const Args& args);

// Every --set KEY=VALUE onto the matrix settings. A key the settings do not
// have goes to `other` when given (true: it took the key). Returns an error
// message, empty when every assignment was taken.
QString applyMatrixSets(const Args& args, matrix::MatrixSettings& settings,
                        const std::function<bool(const QString& key, const QString& value)>& other = {});

// "C1,R1:C2,R2" (columns and rows from 1 to 15), in any corner order.
std::optional<Selection> parseSelection(const QString& text);
// Decimal or 0x.. hexadecimal.
std::optional<int> parseNumber(const QString& text);

}  // namespace qv::cli
