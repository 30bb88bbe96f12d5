#include "link/commsettings.h"

#include "config/configstore.h"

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
