#include "control/listenaddress.h"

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
    QString hostText;
    QString portText;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(QStringLiteral("]:"));
        if (close < 0)
            return refuse();
        hostText = t.mid(1, close - 1);
        portText = t.mid(close + 2);
    } else {
        const qsizetype colon = t.lastIndexOf(u':');
        if (colon <= 0 || t.indexOf(u':') != colon)
            return refuse();
        hostText = t.left(colon);
        portText = t.mid(colon + 1);
    }
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    if (!ok || port > 65535 || portText.isEmpty() || !portText.front().isDigit())
        return refuse();
    ListenAddress a;
    a.port = quint16(port);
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
