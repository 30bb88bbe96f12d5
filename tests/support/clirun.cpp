#include "clirun.h"

#include "cli.h"

#include <QTextStream>

namespace qv::test {

CliResult runCli(const QStringList& args)
{
    CliResult r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = cli::run(args, out, err);
    return r;
}

}  // namespace qv::test
