#pragma once

#include "control/listenaddress.h"
#include "frontends/refusal.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace qv {
class ConfigStore;
}

namespace qv::web {

// Why the panel did not start, for stderr and for the operator's box.
using WebRefusal = frontends::Refusal;

struct WebSettings {
    control::ListenAddress address;
    QByteArray token;                       // empty: none (loopback only)
    std::optional<QSslConfiguration> tls;  // set: HTTPS
    QString devicesFile;                    // the paired devices; empty: kept in memory only
};

// cfg.ini's [web], with `--web` (the override) in place of its listen. None
// with an empty refusal when the panel is off; none with the reason when the
// settings cannot be used (a bad address, a missing or short token beyond
// this machine, a certificate or key that cannot be read).
std::optional<WebSettings> readWebSettings(const ConfigStore& config, const std::optional<QString>& listenOverride,
                                           WebRefusal* refusal);

// The PEM certificate (with its chain) and its private key, as a server's TLS
// configuration (TLS 1.2 or later, forward-secret suites only); none with the
// reason when either cannot be used.
std::optional<QSslConfiguration> loadTls(const QString& certificatePath, const QString& keyPath, WebRefusal* refusal);

}  // namespace qv::web
