/*
 * Runs the CLI on the arguments after the program name.
 */
#include "cli.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-cli"));
    return qv::cli::run(app.arguments().mid(1));
}
