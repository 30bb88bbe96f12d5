/*
 * Parses and builds HOST:PORT texts. joinHostPort brackets any host that contains a colon, so its
 * output reads back through parseHostPort to the same host and port.
 */
#include "link/hostport.h"

namespace qv {

std::optional<HostPort> parseHostPort(const QString& text, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("'%1' is not HOST:PORT: %2").arg(text, why);
        return std::nullopt;
    };
    HostPort r;
    QString portText;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0 || text.mid(close + 1, 1) != u":")
            return fail(QStringLiteral("an address in brackets wants ]:PORT after it"));
        r.host = text.mid(1, close - 1);
        // "[::1]:4001" gives host ::1 and port 4001, while "[name]:80" is refused because its host
        // has no colon.
        if (!r.host.contains(u':'))
            return fail(QStringLiteral("brackets are for IPv6 addresses"));
        portText = text.mid(close + 2);
    } else {
        // Splitting at the last colon leaves any earlier colon in the host, and that is how an
        // unbracketed IPv6 address is caught.
        const qsizetype colon = text.lastIndexOf(u':');
        if (colon < 0)
            return fail(QStringLiteral("no port"));
        r.host = text.left(colon);
        if (r.host.contains(u':'))
            return fail(QStringLiteral("put an IPv6 address in brackets, [::1]:4001"));
        portText = text.mid(colon + 1);
    }
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    // An empty port text fails toUInt. The first-character test also refuses port text that toUInt
    // accepts but that does not begin with a digit.
    if (!ok || port > 65535 || !portText.front().isDigit())
        return fail(QStringLiteral("the port is a number from 0 to 65535"));
    r.port = quint16(port);
    return r;
}

QString joinHostPort(const QString& host, quint16 port)
{
    return (host.contains(u':') ? u'[' + host + u']' : host) + u':' + QString::number(port);
}

}  // namespace qv
