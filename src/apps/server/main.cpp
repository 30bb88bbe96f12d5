// quorvane-server: the wall without a window, for the equipment rack.

#include "posix/stopsignals.h"
#include "server.h"
#include "serveroptions.h"
#include "version.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(qv::kProgramVersion));
    const qv::server::ParsedCommandLine parsed = qv::server::parseCommandLine(QCoreApplication::arguments());
    if (!parsed.options)
        return parsed.exitStatus;

    // Before anything can take long: a stop asked for during start-up still runs the closing sequence.
    qv::posix::StopSignals signals;
    if (!signals.isActive()) {
        std::fprintf(stderr, "quorvane-server: cannot handle signals: %s\n", qPrintable(signals.errorString()));
        return 1;
    }
    qv::server::Server server(*parsed.options);
    QObject::connect(&signals, &qv::posix::StopSignals::stopRequested, &server, &qv::server::Server::stop);
    QObject::connect(&signals, &qv::posix::StopSignals::reloadRequested, &server, &qv::server::Server::reload);
    QObject::connect(&server, &qv::server::Server::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    server.start();
    return app.exec();
}
