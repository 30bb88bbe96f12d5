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

}  // namespace qv::test
