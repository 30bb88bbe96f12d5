/*
 * Judges a request's Host and Origin headers. The host name is cut out of Host and checked against
 * loopback names when no token is set. Origin is compared with the scheme followed by the Host
 * header as sent.
 */
#include "requestrules.h"

#include <QHostAddress>

namespace qv::web {

namespace {

// The host name of a Host header, without its port or IPv6 brackets.
QString hostName(QByteArrayView host)
{
    const QString h = QString::fromLatin1(host).trimmed();
    if (h.startsWith(u'[')) {
        const qsizetype close = h.indexOf(u']');
        // "[::1]:8080" gives "::1". An opening bracket with no closing one gives an empty name,
        // which hostAllowed refuses.
        return close > 0 ? h.mid(1, close - 1) : QString();
    }
    const qsizetype colon = h.lastIndexOf(u':');
    return colon >= 0 ? h.left(colon) : h;
}

}  // namespace

bool hostAllowed(QByteArrayView host, bool tokenSet)
{
    const QString name = hostName(host);
    if (name.isEmpty())
        return false;
    if (tokenSet)
        return true;
    if (name.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    // A name that is not an address literal gives a null QHostAddress and is refused.
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

QString ownOrigin(QByteArrayView host, bool https)
{
    return (https ? QStringLiteral("https://") : QStringLiteral("http://")) + QString::fromLatin1(host).trimmed().toLower();
}

bool sameOrigin(QByteArrayView origin, QByteArrayView host, bool https)
{
    if (origin.isEmpty() || host.isEmpty())
        return false;
    return QString::fromLatin1(origin).trimmed().compare(ownOrigin(host, https), Qt::CaseInsensitive) == 0;
}

}  // namespace qv::web
