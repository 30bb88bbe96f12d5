/*
 * Lists the serial ports the CLI works with, numbered from 1, and shows which of them the
 * configuration's wall, video matrix and RGB/DVI matrix positions point at. The numbered list
 * comes from serialPortNames over the extra ports. Any name that QSerialPortInfo does not report
 * is tagged "(extra)".
 */
#include "commands.h"

#include "link/linksettings.h"

#include <QSerialPortInfo>

namespace qv::cli {

namespace {

int runPorts(Context& ctx, const QStringList& args)
{
    if (!args.isEmpty())
        return usageError(ctx, "ports", QStringLiteral("ports takes no arguments"));
    QStringList system;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        system << info.portName();
    const QStringList names = serialPortNames(ctx.extraPorts);
    const LinkSettings s = linkSettingsFromConfig(ctx.config, names);
    if (names.isEmpty())
        ctx.out << "no serial port\n";
    // k is the zero-based position compared with the LinkSettings ports, while the printed number
    // is k + 1. One port can carry several roles: if wall and video both hold 0, the first line
    // reads "1 NAME  <- wall, video matrix".
    for (int k = 0; k < names.size(); ++k) {
        QStringList roles;
        if (k == s.wallPort)
            roles << QStringLiteral("wall");
        if (k == s.videoPort)
            roles << QStringLiteral("video matrix");
        if (k == s.rgbDviPort)
            roles << QStringLiteral("RGB/DVI matrix");
        ctx.out << k + 1 << ' ' << names[k];
        if (!system.contains(names[k]))
            ctx.out << " (extra)";
        if (!roles.isEmpty())
            ctx.out << "  <- " << roles.join(QStringLiteral(", "));
        ctx.out << '\n';
    }
    ctx.out.flush();
    return kExitOk;
}

}  // namespace

Command portsCommand()
{
    return {"ports", "", "the serial port list with the positions cfg.ini's com port keys refer to", runPorts};
}

}  // namespace qv::cli
