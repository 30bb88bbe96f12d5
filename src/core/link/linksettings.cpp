/*
 * Builds the settings a link opens with from the stored configuration and a given port list, and
 * makes that port list from the system's serial ports plus extra names from the caller and an
 * environment variable.
 */
#include "link/linksettings.h"

#include "config/configstore.h"
#include "link/commsettings.h"

#include <QRegularExpression>
#include <QSerialPortInfo>

namespace qv {

qint32 baudAtPosition(int position)
{
    // Positions are 1-based, so with the four listed rates 1 gives 9600 and 4 gives 115200, while
    // 0 or 5 fall back to kDefaultBaud.
    if (position < 1 || position > int(std::size(kBaudRates)))
        return kDefaultBaud;
    return kBaudRates[position - 1];
}

LinkSettings linkSettingsFromConfig(const ConfigStore& config, const QStringList& portNames)
{
    CommSettings comm;
    comm.portNames = portNames;
    comm.load(config);
    return comm.toLinkSettings(config.get(keys::Language));
}

QStringList extraPortNamesFromEnvironment()
{
    const QString value = qEnvironmentVariable(kExtraPortsVariable);
    QStringList names;
    // Either separator splits, so "a,,b: c" gives a, b and c; empty and blank pieces are dropped.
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
    // The caller's names come before the environment's, and a name already listed, whether a
    // system port or an earlier extra, is skipped.
    for (const QString& extra : extraNames + extraPortNamesFromEnvironment()) {
        if (!extra.isEmpty() && !names.contains(extra))
            names << extra;
    }
    return names;
}

}  // namespace qv
