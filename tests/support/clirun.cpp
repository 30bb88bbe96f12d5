/*
 * Runs the command-line tool's entry point in this process, with its standard output and error
 * written through QTextStreams into strings. comparePlan and compareUsageError both call runCli
 * with the empty environment, then check the status and the captured text with QTest macros, which
 * return from the helper at the first failed check.
 */
#include "clirun.h"

#include "cli.h"

#include <QTest>
#include <QTextStream>

namespace qv::test {

QStringList CliResult::outLines() const
{
    QStringList lines;
    // Splits on newlines, drops empty lines, then keeps only lines that do not start with '#': "#
    // file\nA\n\nB" gives A, B.
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

ConfigEnvironment emptyConfigEnvironment()
{
    ConfigEnvironment env;
    env.executableDir = QStringLiteral("/nonexistent/quorvane-test");
    // Both callbacks answer false for every path, so every candidate file looks absent and
    // unwritable.
    env.exists = [](const QString&) { return false; };
    env.writable = [](const QString&) { return false; };
    return env;
}

CliResult runCli(const QStringList& args, const ConfigEnvironment& env)
{
    CliResult r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    // The status is whatever cli::run returns; nothing here maps or checks it.
    r.status = cli::run(args, out, err, env);
    return r;
}

void comparePlan(const QStringList& args, const QStringList& expected)
{
    const CliResult r = runCli(args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.outLines(), expected);
}

void compareUsageError(const QStringList& args, const QString& message)
{
    const CliResult r = runCli(args);
    QCOMPARE(r.status, 2);
    QVERIFY(r.out.isEmpty());
    // value(0) gives an empty string when err is empty, so the check fails instead of indexing out
    // of range; err is printed as the failure message.
    QVERIFY2(r.errLines().value(0).startsWith(QStringLiteral("quorvane-cli: ") + message), qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("usage: quorvane-cli")));
}

}  // namespace qv::test
