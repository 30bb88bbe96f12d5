#pragma once

#include "link/linksettings.h"

#include <QStringList>

#include <optional>

namespace qv {

class ConfigStore;

// The baud rates the port boxes offer, in list order, as text.
const QStringList& baudRates();

// The values of the communication settings window. List positions are
// 0-based; -1 means nothing is selected (a stored position beyond the list).
struct CommSettings {
    // The window turns the serial choice on when it is made; the stored choice follows at start-up.
    LinkMode mode = LinkMode::Serial;
    QStringList portNames;  // what the three port lists hold
    int wallPort = -1;
    int videoPort = -1;
    int rgbDviPort = -1;
    int wallBaud = 0;  // not stored; the list starts at "9600"
    int videoBaud = 0;
    int rgbDviBaud = 0;
    bool autoOpen = false;       // 打开软件时自动点亮大屏
    bool autoClose = false;      // 关闭软件时自动关闭大屏
    bool videoLinkage = false;   // 视频矩阵控制端口 矩阵联动
    bool rgbDviLinkage = false;  // RGB/DVI矩阵控制端口 矩阵联动
    QString host;                // edt1
    QString portText;            // edt2

    QString portName(int position) const { return portNames.value(position); }
    // The rate at a 0-based list position; nothing selected gives the list's first rate.
    static qint32 baudOf(int position) { return baudAtPosition(position + 1); }

    // "刷新端口": the serial choice on, the three port lists replaced by these
    // names with their first entries chosen. It is also the settings window's
    // first step, which the program takes at start whether the window is
    // made then or later.
    void takePortList(const QStringList& names);

    // The start-up load: network fields, port and baud positions, switches, link choice.
    void load(const ConfigStore& config);
    // "确定": the nine `setting` keys in their order (positions from 1).
    void saveSettings(ConfigStore& config) const;
    // At exit: IP and Com, then COM连接 and NET连接 from the link choice.
    void saveAtExit(ConfigStore& config) const;

    // What "确定" refuses while the network link is chosen: a port that is no
    // number or outside 1 to 65535, and an address that is no IPv4 or IPv6
    // address or host name, or too short for the link to try (7 characters
    // or fewer). The message names the field and what was typed.
    struct FieldProblem {
        enum Field { Host, Port } field;
        QString message;
    };
    std::optional<FieldProblem> networkFieldProblem(bool english) const;

    // What the link is handed: names and rates of the three lists, the
    // linkage switches and the network fields.
    LinkSettings toLinkSettings(int language) const;
};

}  // namespace qv
