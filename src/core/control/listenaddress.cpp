#include "control/listenaddress.h"

#include "link/hostport.h"

namespace qv::control {

QString ListenAddress::toString() const
{
    const QString h = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                        : host.toString();
    return QStringLiteral("%1:%2").arg(h).arg(port);
}

std::optional<ListenAddress> parseListenAddress(const QString& text, QString* error)
{
    const QString t = text.trimmed();
    auto refuse = [&] {
        if (error)
            *error = QStringLiteral("'%1' is no listen address (want ADDRESS:PORT, [IPv6]:PORT or localhost:PORT)").arg(t);
        return std::nullopt;
    };
    // The shared HOST:PORT split; what may stand as the host is narrower here.
    const auto split = parseHostPort(t, nullptr);
    if (!split || split->host.isEmpty())
        return refuse();
    const QString& hostText = split->host;
    ListenAddress a;
    a.port = split->port;
    if (hostText.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        a.host = QHostAddress(QHostAddress::LocalHost);
        return a;
    }
    const bool bracketed = t.startsWith(u'[');
    if (!a.host.setAddress(hostText)
        || a.host.protocol() != (bracketed ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol)
        || (!bracketed && hostText.count(u'.') != 3))
        return refuse();
    return a;
}

}  // namespace qv::control
