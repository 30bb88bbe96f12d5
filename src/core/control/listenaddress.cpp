/*
 * Turns the operator's listen text into an address and decides whether it may be listened on with
 * the given token. Parsing takes the shared HOST:PORT split, then allows only localhost, a dotted
 * IPv4 literal or a bracketed IPv6 literal. A refusal is needed only for addresses beyond
 * loopback, and each reason is given in English and in Chinese.
 */
#include "control/listenaddress.h"

#include "link/hostport.h"

namespace qv::control {

QString ListenAddress::toString() const
{
    // IPv6 goes in brackets so its colons are not confused with the one before the port.
    const QString h = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                        : host.toString();
    return QStringLiteral("%1:%2").arg(h).arg(port);
}

std::optional<ListenAddress> parseListenAddress(const QString& text, QString* error)
{
    const QString t = text.trimmed();
    // The error names the trimmed text and is written only when the caller passed somewhere to put
    // it.
    auto refuse = [&] {
        if (error)
            *error = QStringLiteral("'%1' is no listen address (want ADDRESS:PORT, [IPv6]:PORT or localhost:PORT)").arg(t);
        return std::nullopt;
    };
    // The shared HOST:PORT split; what may stand as the host is narrower here.
    const auto split = parseHostPort(t, nullptr);
    // A missing host, as in ":7400", is refused.
    if (!split || split->host.isEmpty())
        return refuse();
    const QString& hostText = split->host;
    ListenAddress a;
    a.port = split->port;
    if (hostText.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        a.host = QHostAddress(QHostAddress::LocalHost);
        return a;
    }
    // Brackets decide the family: "[::1]" must parse as IPv6, and a bare host must be IPv4 written
    // with three dots, so short forms like "127.1" are refused whatever setAddress makes of them.
    const bool bracketed = t.startsWith(u'[');
    if (!a.host.setAddress(hostText)
        || a.host.protocol() != (bracketed ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol)
        || (!bracketed && hostText.count(u'.') != 3))
        return refuse();
    return a;
}

std::optional<ListenRefusal> listenRefusal(const ListenAddress& address, QByteArrayView token)
{
    // A loopback address is reachable only from this machine, so any token, even none, is allowed.
    if (address.isLoopback())
        return std::nullopt;
    const QString where = address.toString();
    if (token.isEmpty())
        return ListenRefusal{
            QStringLiteral("%1 can be reached from other machines, so cfg.ini must set a token "
                           "([control] token=...), or listen on 127.0.0.1")
                .arg(where),
            QStringLiteral("%1 可从其他计算机访问，必须在 cfg.ini 的 [control] 中设置 token，或改为监听 127.0.0.1").arg(where)};
    // Length is counted in UTF-16 units of the decoded token rather than in bytes, so sixteen
    // two-byte UTF-8 characters count as 16, not 32.
    const qsizetype length = QString::fromUtf8(token).size();
    if (length < kMinRemoteTokenLength)
        return ListenRefusal{
            QStringLiteral("%1 can be reached from other machines, so the token must have at least %2 characters "
                           "(it has %3), or listen on 127.0.0.1")
                .arg(where)
                .arg(kMinRemoteTokenLength)
                .arg(length),
            QStringLiteral("%1 可从其他计算机访问，token 至少需要 %2 个字符（现为 %3 个），或改为监听 127.0.0.1")
                .arg(where)
                .arg(kMinRemoteTokenLength)
                .arg(length)};
    return std::nullopt;
}

}  // namespace qv::control
