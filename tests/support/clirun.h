#pragma once

// Runs quorvane-cli's commands in this process and keeps what they print.

#include <QStringList>

namespace qv::test {

struct CliResult {
    int status = 0;
    QString out;
    QString err;
    QStringList outLines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
    QStringList errLines() const { return err.split(u'\n', Qt::SkipEmptyParts); }
};

CliResult runCli(const QStringList& args);

// Runs a command that prints a plan: no error, status 0, these lines.
void comparePlan(const QStringList& args, const QStringList& expected);
// Runs a command line that is wrong: status 2, nothing on standard output,
// the message first and the usage after it on standard error.
void compareUsageError(const QStringList& args, const QString& message);

}  // namespace qv::test
