#pragma once

// What every answer of the panel carries, whoever writes it: the HTTP
// server's replies and the connection guard's own refusals.

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace qv::web {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// No caching, no sniffing, no framing, no referrer, nothing from elsewhere;
// under HTTPS, HTTPS only from now on.
HeaderList securityHeaders(bool https);

// A whole answer with a JSON error body that closes the connection, for
// those who answer without the HTTP server.
QByteArray closingErrorReply(int status, const QByteArray& reason, const QString& error, bool https);

}  // namespace qv::web
