#include "link/commsettings.h"

#include "config/configstore.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace qv {

const QStringList& baudRates()
{
    static const QStringList rates = [] {
        QStringList list;
        for (qint32 rate : kBaudRates)
            list << QString::number(rate);
        return list;
    }();
    return rates;
}

namespace {
// A list box asked to select a position it does not have selects nothing.
// Stored positions count from 1.
int select(int stored, qsizetype count)
{
    return stored >= 1 && stored <= count ? stored - 1 : -1;
}
}  // namespace

void CommSettings::takePortList(const QStringList& names)
{
    portNames = names;
    const int first = names.isEmpty() ? -1 : 0;
    wallPort = videoPort = rgbDviPort = first;
    mode = LinkMode::Serial;
}

void CommSettings::load(const ConfigStore& c)
{
    host = c.get(keys::Ip);
    portText = c.get(keys::Com);
    wallPort = select(c.get(keys::ComPort), portNames.size());
    videoPort = select(c.get(keys::ComPortA), portNames.size());
    rgbDviPort = select(c.get(keys::ComPortB), portNames.size());
    videoBaud = select(c.get(keys::Com2Baud), baudRates().size());
    rgbDviBaud = select(c.get(keys::Com3Baud), baudRates().size());
    autoOpen = c.get(keys::AutoOpenPort);
    autoClose = c.get(keys::AutoCloseScreen);
    videoLinkage = c.get(keys::AutoOpenPortA);
    rgbDviLinkage = c.get(keys::AutoOpenPortB);
    // The serial choice first, then the network choice, which wins when both are set.
    if (c.get(keys::ComLink))
        mode = LinkMode::Serial;
    if (c.get(keys::NetLink))
        mode = LinkMode::Network;
}

void CommSettings::saveSettings(ConfigStore& c) const
{
    ConfigStore::Batch batch(c);
    c.set(keys::ComPort, wallPort + 1);
    c.set(keys::AutoOpenPort, autoOpen);
    c.set(keys::AutoCloseScreen, autoClose);
    c.set(keys::AutoOpenPortA, videoLinkage);
    c.set(keys::AutoOpenPortB, rgbDviLinkage);
    c.set(keys::ComPortA, videoPort + 1);
    c.set(keys::ComPortB, rgbDviPort + 1);
    c.set(keys::Com2Baud, videoBaud + 1);
    c.set(keys::Com3Baud, rgbDviBaud + 1);
}

void CommSettings::saveAtExit(ConfigStore& c) const
{
    c.set(keys::Ip, host);
    c.set(keys::Com, portText);
    const bool serial = mode == LinkMode::Serial;
    c.set(keys::ComLink, serial);
    c.set(keys::NetLink, !serial);
}

namespace {

// An IPv4 or IPv6 address, or a host name of letters, digits and hyphens in
// dot-separated labels. Digits and dots alone must make a whole IPv4 address:
// "192.168.1" is a typing slip, not a host name.
bool wellFormedHost(const QString& host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    static const QRegularExpression digitsAndDots(QStringLiteral("^[0-9.]+$"));
    static const QRegularExpression ipv4(QStringLiteral("^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
                                                        "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$"));
    if (digitsAndDots.match(host).hasMatch())
        return ipv4.match(host).hasMatch();
    if (host.contains(u':')) {
        const QHostAddress address(host);
        return address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    static const QRegularExpression name(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return name.match(host).hasMatch();
}

}  // namespace

std::optional<CommSettings::FieldProblem> CommSettings::networkFieldProblem(bool english) const
{
    const auto port = parseInteger(portText);
    static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]+\\s*$"));
    if (!port && digits.match(portText).hasMatch())
        return FieldProblem{FieldProblem::Port,
                            english ? QStringLiteral("Port %1 is outside 1 to 65535.").arg(portText.trimmed())
                                    : QStringLiteral("端口 %1 不在 1 到 65535 之间。").arg(portText.trimmed())};
    if (!port)
        return FieldProblem{FieldProblem::Port,
                            english ? QStringLiteral("Port '%1' is not a number: enter a port from 1 to 65535.").arg(portText)
                                    : QStringLiteral("端口“%1”不是数字：请输入 1 到 65535 之间的端口号。").arg(portText)};
    if (*port < 1 || *port > 65535)
        return FieldProblem{FieldProblem::Port,
                            english ? QStringLiteral("Port %1 is outside 1 to 65535.").arg(*port)
                                    : QStringLiteral("端口 %1 不在 1 到 65535 之间。").arg(*port)};
    if (!wellFormedHost(host))
        return FieldProblem{FieldProblem::Host,
                            english ? QStringLiteral("IP address '%1' is no IPv4 or IPv6 address and no host name.").arg(host)
                                    : QStringLiteral("IP地址“%1”不是有效的 IPv4、IPv6 地址或主机名。").arg(host)};
    if (host.size() <= 7)
        return FieldProblem{FieldProblem::Host,
                            english ? QStringLiteral("IP address '%1' is too short: the network link needs more than 7 characters.").arg(host)
                                    : QStringLiteral("IP地址“%1”太短：网络连接需要 7 个以上的字符。").arg(host)};
    return std::nullopt;
}

LinkSettings CommSettings::toLinkSettings(int language) const
{
    LinkSettings s;
    s.mode = mode;
    s.portNames = portNames;
    s.wallPort = wallPort;
    s.videoPort = videoPort;
    s.rgbDviPort = rgbDviPort;
    s.wallBaud = baudOf(wallBaud);
    s.videoBaud = baudOf(videoBaud);
    s.rgbDviBaud = baudOf(rgbDviBaud);
    s.videoLinkage = videoLinkage;
    s.rgbDviLinkage = rgbDviLinkage;
    s.host = host;
    s.portText = portText;
    s.language = language;
    return s;
}

}  // namespace qv
