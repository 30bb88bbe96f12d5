#pragma once

#include <QString>

#include <optional>

namespace qv {

// HOST:PORT as the command-line tools take it: a host name, an IPv4 address
// or an IPv6 address in brackets ("[::1]:4001"), then a port from 0 to 65535.
// An IPv6 address without brackets is refused: its last group would read as
// the port.
struct HostPort {
    QString host;  // without the brackets; empty when the text starts with ':'
    quint16 port = 0;
};
std::optional<HostPort> parseHostPort(const QString& text, QString* error);

// host:port, with an IPv6 address in brackets.
QString joinHostPort(const QString& host, quint16 port);

}  // namespace qv
