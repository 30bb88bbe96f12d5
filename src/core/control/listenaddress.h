#pragma once

#include "frontends/refusal.h"

#include <QByteArrayView>
#include <QHostAddress>
#include <QString>

#include <optional>

namespace qv::control {

// Where the remote control listens: `127.0.0.1:7400`, `[::1]:7400`,
// `localhost:7400` (127.0.0.1), `0.0.0.0:7400`. Port 0 takes any free port.
struct ListenAddress {
    QHostAddress host;
    quint16 port = 0;

    bool isLoopback() const { return host.isLoopback(); }
    QString toString() const;  // as it was meant: 127.0.0.1:7400, [::1]:7400
};

// Host names other than localhost are refused: nothing is looked up at start.
std::optional<ListenAddress> parseListenAddress(const QString& text, QString* error);

// Anything beyond this machine needs a token long enough not to be guessed
// in a minute's tries: the remote control's and the web panel's alike.
inline constexpr int kMinRemoteTokenLength = 16;

using ListenRefusal = frontends::Refusal;

// Why the remote control must not listen on `address` with `token` (empty:
// none), for the operator; none when it may.
std::optional<ListenRefusal> listenRefusal(const ListenAddress& address, QByteArrayView token);

inline bool mayListen(const ListenAddress& address, QByteArrayView token)
{
    return !listenRefusal(address, token);
}

}  // namespace qv::control
