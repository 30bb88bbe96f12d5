#pragma once

// Runs quorvane-cli's commands in this process and keeps what they print.

#include "config/configlocation.h"

#include <QStringList>

namespace qv::test {

struct CliResult {
    int status = 0;
    QString out;
    QString err;
    // Standard output without the comment lines (`settings` names its file in one).
    QStringList outLines() const;
    QStringList errLines() const { return err.split(u'\n', Qt::SkipEmptyParts); }
};

// A program folder that holds no cfg.ini and cannot be written, and no home:
// without --config every command sees the defaults, whatever lies beside the
// test's own executable.
ConfigEnvironment emptyConfigEnvironment();

CliResult runCli(const QStringList& args, const ConfigEnvironment& env = emptyConfigEnvironment());

// Runs a command that prints a plan: no error, status 0, these lines.
void comparePlan(const QStringList& args, const QStringList& expected);
// Runs a command line that is wrong: status 2, nothing on standard output,
// the message first and the usage after it on standard error.
void compareUsageError(const QStringList& args, const QString& message);

}  // namespace qv::test
