/*
 * Builds the headers every panel answer carries. It also builds, for code that writes to the
 * socket itself, a complete HTTP/1.1 error reply: a compact JSON body with one "error" member,
 * followed by a request to close the connection.
 */
#include "replyheaders.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qv::web {

HeaderList securityHeaders(bool https)
{
    HeaderList h{
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"X-Frame-Options", "DENY"},
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
         "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'"},
    };
    // This is the only header that depends on the scheme.
    if (https)
        h.append(std::make_pair(QByteArray("Strict-Transport-Security"), QByteArray("max-age=31536000")));
    return h;
}

QByteArray closingErrorReply(int status, const QByteArray& reason, const QString& error, bool https)
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact);
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    // Content-Length is the compact body's byte size, so the peer knows where the body ends before
    // the close.
    reply += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto& [name, value] : securityHeaders(https))
        reply += name + ": " + value + "\r\n";
    reply += "Connection: close\r\n\r\n" + body;
    return reply;
}

}  // namespace qv::web
