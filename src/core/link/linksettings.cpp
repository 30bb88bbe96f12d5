#include "link/linksettings.h"

#include "config/configstore.h"

#include <QRegularExpression>
#include <QSerialPortInfo>

namespace qv {

qint32 baudAtPosition(int position)
{
    if (position < 1 || position > int(std::size(kBaudRates)))
        return kDefaultBaud;
    return kBaudRates[position - 1];
}

LinkSettings linkSettingsFromConfig(const ConfigStore& config, const QStringList& portNames)
{
    LinkSettings s;
    // The settings window starts on the serial choice; the network key, when
    // set, moves the choice there whatever the serial key says.
    s.mode = config.get(keys::NetLink) ? LinkMode::Network : LinkMode::Serial;
    s.portNames = portNames;
    auto position = [&](const IntKey& key) {
        const int p = config.get(key) - 1;
        return p >= 0 && p < portNames.size() ? p : -1;
    };
    s.wallPort = position(keys::ComPort);
    s.videoPort = position(keys::ComPortA);
    s.rgbDviPort = position(keys::ComPortB);
    s.wallBaud = kDefaultBaud;
    s.videoBaud = baudAtPosition(config.get(keys::Com2Baud));
    s.rgbDviBaud = baudAtPosition(config.get(keys::Com3Baud));
    s.videoLinkage = config.get(keys::AutoOpenPortA);
    s.rgbDviLinkage = config.get(keys::AutoOpenPortB);
    s.host = config.get(keys::Ip);
    s.portText = config.get(keys::Com);
    s.language = config.get(keys::Language);
    return s;
}

QStringList extraPortNamesFromEnvironment()
{
    const QString value = qEnvironmentVariable(kExtraPortsVariable);
    QStringList names;
    for (const QString& part : value.split(QRegularExpression(QStringLiteral("[:,]")), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QStringList serialPortNames(const QStringList& extraNames)
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    for (const QString& extra : extraNames + extraPortNamesFromEnvironment()) {
        if (!extra.isEmpty() && !names.contains(extra))
            names << extra;
    }
    return names;
}

}  // namespace qv
