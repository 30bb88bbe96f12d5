#pragma once

#include <QStringList>

#include <optional>

namespace qv::server {

struct ServerOptions {
    QString configPath;      // cfg.ini, found as the window finds it
    QStringList extraPorts;  // serial port names the system does not list
    // --control and --web: unset, cfg.ini's; empty, off.
    std::optional<QString> controlListen;
    std::optional<QString> webListen;
};

// The command line read: either options to run with, or an exit status with
// what was already printed (help, version, a wrong option or --config).
struct ParsedCommandLine {
    std::optional<ServerOptions> options;
    int exitStatus = 0;
};

ParsedCommandLine parseCommandLine(const QStringList& arguments);

}  // namespace qv::server
