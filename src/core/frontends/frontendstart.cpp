#include "frontends/frontendstart.h"

#include <cstdio>

namespace qv::frontends {

void printRefusal(const QString& name, const Refusal& why)
{
    std::fputs(qPrintable(QStringLiteral("quorvane: %1 not started: %2\n").arg(name, why.english)), stderr);
    std::fflush(stderr);
}

void printWhere(const QString& name, const QString& where)
{
    std::fputs(qPrintable(QStringLiteral("quorvane: %1 at %2\n").arg(name, where)), stdout);
    std::fflush(stdout);
}

}  // namespace qv::frontends
