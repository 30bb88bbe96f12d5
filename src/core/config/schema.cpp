/*
 * Builds the cfg.ini keys that are computed rather than declared: the numbered scene names, the
 * channel-name and output-map keys of each set, the listing of all scalar keys and the check for
 * keys that hold a secret. Section and key names come from the declarations in schema.h.
 */
#include "config/schema.h"

namespace qv {

namespace keys {
// sceneName(3) gives key "scene3" in [scene] with default "scene3"; n is not checked against 1 to
// 16.
StringKey sceneName(int n)
{
    const QString name = QStringLiteral("scene%1").arg(n);
    return {section::Scene, name, name};
}
}  // namespace keys

QString channelNameSection(ChannelNameSet set)
{
    switch (set) {
    case ChannelNameSet::Video: return QStringLiteral("Matrixinput");
    case ChannelNameSet::Rgb: return QStringLiteral("Matrixinput1");
    case ChannelNameSet::Dvi: return QStringLiteral("Matrixinput2");
    case ChannelNameSet::Hdmi: return QStringLiteral("Matrixinput3");
    }
    // Reached only for a value outside the four enumerators, which gives an empty section name.
    return {};
}

StringKey channelNameKey(ChannelNameSet set, int position)
{
    // The key is the position in decimal, so position 0 is key "0"; the default is an empty name.
    return {channelNameSection(set), QString::number(position), QString()};
}

QString mapSection(MapId map)
{
    switch (map) {
    case MapId::Av: return QStringLiteral("AV-Matrix");
    case MapId::Vga: return QStringLiteral("VGA-Matrix");
    case MapId::Dvi: return QStringLiteral("DVI-Matrix");
    case MapId::Hdmi: return QStringLiteral("HDMI-Matrix");
    }
    return {};
}

BoolKey mapCustomerKey(MapId map)
{
    return {mapSection(map), QStringLiteral("Customer"), false};
}

IntKey mapEntryKey(MapId map, int k)
{
    // mapEntryKey(MapId::Av, 7) is key "7" in [AV-Matrix] with default 7. min and max keep the
    // full int range, so valid() takes any integer.
    return {mapSection(map), QString::number(k), k};
}

const std::vector<AnyKey>& schemaKeys()
{
    using namespace keys;
    // Built once, on the first call. The order is the table's, then scene1 to scene16, then the
    // other scene keys, schedule, control and web.
    static const std::vector<AnyKey> all = [] {
        std::vector<AnyKey> v{
            Language, Caption, User, Version, Ip, Com, Name, Row, Col,
            Password, SubtitlePassword, SubtitleOffPassword, PagePassword, SuperAdministrator,
            ComLink, NetLink, PictureName, GridAccessRect, GridAccessKey, GeneralResetPassword,
            Model, ComPort, ComPortA, ComPortB, Com2Baud, Com3Baud,
            AutoOpenPort, AutoCloseScreen, AutoOpenPortA, AutoOpenPortB,
            FNutmeg, FQuinceKalmia, FHazel, MatrixBrowse, SceneBrowse,
            MatrixLinkage, SignalType, MatrixModel,
            VideoMux, VgaMux, DviMux, HdmiMux, MuxOut0, MuxIn0,
            VideoId, UseId, VgaId, DviId, HdmiId, Temporary,
            MuxDelay1, MuxDelay2, CommSendCfg, AutoReconnect, ScheduleOn,
            ZimuSettingsButton, ZimuSyncButton, ZimuMenuEntry,
        };
        for (int n = 1; n <= 16; ++n)
            v.push_back(sceneName(n));
        for (const auto& k : {Matrix1, Matrix2, Matrix3, Matrix4, TimeC, SceneA, SceneB, BootTime, ShutdownTime})
            v.push_back(k);
        for (const auto& k : {MatrixStart, MatrixEnd, PanelStart, PanelEnd, Sec})
            v.push_back(k);
        v.push_back(ControlListen);
        v.push_back(ControlToken);
        for (const auto& k : {WebListen, WebToken, WebCertificate, WebKey})
            v.push_back(k);
        return v;
    }();
    return all;
}

// The section name is compared without case. In [control] and [web] only the token counts; in
// [config] the eight listed keys do. Any other section or name gives false.
bool isSecretKey(const QString& sectionName, const QString& name)
{
    using namespace keys;
    if (sectionName.compare(section::Control, Qt::CaseInsensitive) == 0)
        return name.compare(ControlToken.name, Qt::CaseInsensitive) == 0;
    if (sectionName.compare(section::Web, Qt::CaseInsensitive) == 0)
        return name.compare(WebToken.name, Qt::CaseInsensitive) == 0;
    if (sectionName.compare(section::Config, Qt::CaseInsensitive) != 0)
        return false;
    for (const StringKey* k : {&Password, &SubtitlePassword, &SubtitleOffPassword, &PagePassword, &SuperAdministrator,
                               &GridAccessRect, &GridAccessKey, &GeneralResetPassword}) {
        if (k->name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace qv
