#pragma once

#include "link/senders.h"

#include <QStringList>

namespace qv {

class ConfigStore;

// The baud-rate list of the communication settings, by position.
inline constexpr qint32 kBaudRates[] = {9600, 19200, 38400, 115200};
inline constexpr qint32 kDefaultBaud = 9600;
// 1-based list position to rate; a position outside the list gives 9600.
qint32 baudAtPosition(int position);

// What the link needs from the communication settings when it opens: the
// port list and the three chosen positions (0-based, -1 for none), the
// rates, the matrix linkage switches and the network fields.
struct LinkSettings {
    LinkMode mode = LinkMode::Serial;
    QStringList portNames;
    int wallPort = -1;
    int videoPort = -1;
    int rgbDviPort = -1;
    qint32 wallBaud = kDefaultBaud;
    qint32 videoBaud = kDefaultBaud;
    qint32 rgbDviBaud = kDefaultBaud;
    bool videoLinkage = false;
    bool rgbDviLinkage = false;
    QString host;
    QString portText;  // the port field, converted when the link opens
    // The window's link makes no attempt for a host of 7 characters or fewer
    // (its documented rule); quorvane-cli send connects to any host ("::1").
    bool anyHost = false;
    int language = 0;  // 0 Chinese texts, anything else English

    QString wallPortName() const { return portNames.value(wallPort); }
    QString videoPortName() const { return portNames.value(videoPort); }
    QString rgbDviPortName() const { return portNames.value(rgbDviPort); }
};

// The settings as the program starts with them from cfg.ini: the link choice
// (network wins when both keys are set), the stored 1-based positions into
// portNames (a position past the list selects nothing), the stored matrix
// rates, the wall at 9600 (never stored), the linkage switches, host, port
// field and language.
LinkSettings linkSettingsFromConfig(const ConfigStore& config, const QStringList& portNames);

// The serial ports the system reports, in its order, then the extra names
// (from --port options and QUORVANE_EXTRA_PORTS, ':' or ',' separated) that
// are not already listed. Extra names let pseudo-terminals and adapters the
// system does not list be chosen.
QStringList serialPortNames(const QStringList& extraNames = {});
inline constexpr const char* kExtraPortsVariable = "QUORVANE_EXTRA_PORTS";
QStringList extraPortNamesFromEnvironment();

}  // namespace qv
