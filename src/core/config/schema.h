#pragma once

// Every section and key of cfg.ini, with its type and default. Nothing else
// in the program spells a key: use these names.

#include <QString>

#include <limits>
#include <variant>
#include <vector>

namespace qv {

struct StringKey {
    QString section;
    QString name;
    QString fallback;
};
struct IntKey {
    QString section;
    QString name;
    int fallback = 0;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    // A value outside the key's range is taken as its default.
    int valid(int value) const { return value >= min && value <= max ? value : fallback; }
};
struct BoolKey {
    QString section;
    QString name;
    bool fallback = false;
};
using AnyKey = std::variant<StringKey, IntKey, BoolKey>;

namespace section {
inline const QString Config = QStringLiteral("config");
inline const QString Setting = QStringLiteral("setting");
inline const QString Zimu = QStringLiteral("zimu");
inline const QString Scene = QStringLiteral("scene");
inline const QString Schedule = QStringLiteral("schedule");
inline const QString Control = QStringLiteral("control");
inline const QString Web = QStringLiteral("web");
}  // namespace section

namespace keys {

// [config]
inline const IntKey Language{section::Config, QStringLiteral("language"), 0};
inline const StringKey Caption{section::Config, QStringLiteral("caption"), QStringLiteral("Quorvane ")};
inline const StringKey User{section::Config, QStringLiteral("USER"), QStringLiteral(" ")};
inline const StringKey Version{section::Config, QStringLiteral("Version"), QStringLiteral(" ")};
inline const StringKey Ip{section::Config, QStringLiteral("IP"), QStringLiteral(" ")};
inline const StringKey Com{section::Config, QStringLiteral("Com"), QStringLiteral(" ")};
inline const StringKey Name{section::Config, QStringLiteral("name"), QStringLiteral("LCD WALL")};
inline constexpr int kMaxWallSize = 15;  // rows and columns
inline const IntKey Row{section::Config, QStringLiteral("row"), 3, 1, kMaxWallSize};
inline const IntKey Col{section::Config, QStringLiteral("col"), 3, 1, kMaxWallSize};
inline const StringKey Password{section::Config, QStringLiteral("password"), QStringLiteral("580746")};
inline const StringKey SubtitlePassword{section::Config, QStringLiteral("zm_password"), QStringLiteral("qd")};
// The code that switches the subtitle controls off again.
inline const StringKey SubtitleOffPassword{section::Config, QStringLiteral("zm_off_password"), QStringLiteral("tjwq")};
inline const StringKey PagePassword{section::Config, QStringLiteral("z_htkz"), QStringLiteral("8152")};
inline const StringKey SuperAdministrator{section::Config, QStringLiteral("superadministrator"), QStringLiteral("WELTOP")};
inline const BoolKey ComLink{section::Config, QStringLiteral("COM连接"), true};
inline const BoolKey NetLink{section::Config, QStringLiteral("NET连接"), true};
inline const StringKey PictureName{section::Config, QStringLiteral("picturename"),
                                   QStringLiteral("C:\\Program Files\\QVX\\picture\\background.bmp")};
// The wall grid's access code into super-administrator mode. Empty: no access code.
inline const StringKey GridAccessRect{section::Config, QStringLiteral("grid access rect"), QString()};
inline const StringKey GridAccessKey{section::Config, QStringLiteral("grid access key"), QString()};
// The code that unlocks the units' general reset.
inline const StringKey GeneralResetPassword{section::Config, QStringLiteral("general reset password"),
                                            QStringLiteral("hnxo")};

// [setting]
inline const StringKey Model{section::Setting, QStringLiteral("model"), QStringLiteral("EBONY")};
inline const IntKey ComPort{section::Setting, QStringLiteral("com port"), 1};
inline const IntKey ComPortA{section::Setting, QStringLiteral("com port A"), 1};
inline const IntKey ComPortB{section::Setting, QStringLiteral("com port B"), 1};
inline const IntKey Com2Baud{section::Setting, QStringLiteral("com2Baute"), 1};
inline const IntKey Com3Baud{section::Setting, QStringLiteral("com3Baute"), 1};
inline const BoolKey AutoOpenPort{section::Setting, QStringLiteral("auto open port"), false};
inline const BoolKey AutoCloseScreen{section::Setting, QStringLiteral("auto close screen"), false};
inline const BoolKey AutoOpenPortA{section::Setting, QStringLiteral("auto open port A"), false};
inline const BoolKey AutoOpenPortB{section::Setting, QStringLiteral("auto open port B"), false};
inline const BoolKey FNutmeg{section::Setting, QStringLiteral("F_NUTMEG"), false};
inline const BoolKey FQuinceKalmia{section::Setting, QStringLiteral("F_QUINCE_KALMIA"), false};
inline const BoolKey FHazel{section::Setting, QStringLiteral("F_HAZEL"), false};
inline const BoolKey MatrixBrowse{section::Setting, QStringLiteral("Matrix browse"), false};
inline const BoolKey SceneBrowse{section::Setting, QStringLiteral("scene browse"), false};
inline const BoolKey MatrixLinkage{section::Setting, QStringLiteral("矩阵联动"), false};
inline const StringKey SignalType{section::Setting, QStringLiteral("信号类型"), QStringLiteral(" ")};
inline const StringKey MatrixModel{section::Setting, QStringLiteral("矩阵型号"), QStringLiteral(" ")};
inline const IntKey VideoMux{section::Setting, QStringLiteral("videomux"), 0};
inline const IntKey VgaMux{section::Setting, QStringLiteral("vgamux"), 0};
inline const IntKey DviMux{section::Setting, QStringLiteral("dvimux"), 0};
inline const IntKey HdmiMux{section::Setting, QStringLiteral("HDMImux"), 0};
inline const StringKey MuxOut0{section::Setting, QStringLiteral("mux_out0"), QStringLiteral("1")};
inline const StringKey MuxIn0{section::Setting, QStringLiteral("mux_in0"), QStringLiteral("1")};
inline const StringKey VideoId{section::Setting, QStringLiteral("video_id"), QStringLiteral("00")};
inline const StringKey UseId{section::Setting, QStringLiteral("use_id"), QStringLiteral("01")};
inline const StringKey VgaId{section::Setting, QStringLiteral("vga_id"), QStringLiteral("01")};
inline const StringKey DviId{section::Setting, QStringLiteral("dvi_id"), QStringLiteral("01")};
inline const StringKey HdmiId{section::Setting, QStringLiteral("HDMI_id"), QStringLiteral("01")};
inline const StringKey Temporary{section::Setting, QStringLiteral("临时"), QStringLiteral("01")};
inline const StringKey MuxDelay1{section::Setting, QStringLiteral("mux_delay1"), QStringLiteral("5")};
inline const StringKey MuxDelay2{section::Setting, QStringLiteral("mux_delay2"), QStringLiteral("20")};
inline const IntKey CommSendCfg{section::Setting, QStringLiteral("comm_send_cfg"), 0};
// A link that went away (not closed by the operator) is opened again on its own.
inline const BoolKey AutoReconnect{section::Setting, QStringLiteral("auto reconnect"), true};
// The daily power schedule's "开启", kept so that a restart does not drop the nightly power-off.
inline const BoolKey ScheduleOn{section::Setting, QStringLiteral("schedule on"), false};

// [zimu]
inline const BoolKey ZimuSettingsButton{section::Zimu, QStringLiteral("字幕设定"), false};
inline const BoolKey ZimuSyncButton{section::Zimu, QStringLiteral("字幕同步"), false};
inline const BoolKey ZimuMenuEntry{section::Zimu, QStringLiteral("字幕设置"), false};

// [scene]
StringKey sceneName(int n);  // scene1 ... scene16, default the key name itself
inline const StringKey Matrix1{section::Scene, QStringLiteral("Matrix 1"), QStringLiteral("01")};
inline const StringKey Matrix2{section::Scene, QStringLiteral("Matrix 2"), QStringLiteral("01")};
inline const StringKey Matrix3{section::Scene, QStringLiteral("Matrix 3"), QStringLiteral("01")};
inline const StringKey Matrix4{section::Scene, QStringLiteral("Matrix 4"), QStringLiteral("05")};
inline const StringKey TimeC{section::Scene, QStringLiteral("Time C"), QStringLiteral("10")};
inline const StringKey SceneA{section::Scene, QStringLiteral("scene A"), QStringLiteral("01")};
inline const StringKey SceneB{section::Scene, QStringLiteral("scene B"), QStringLiteral("05")};
inline const StringKey BootTime{section::Scene, QStringLiteral("BootTime"), QStringLiteral("22:21:15")};
inline const StringKey ShutdownTime{section::Scene, QStringLiteral("ShutdownTime"), QStringLiteral("10:21:15")};

// [schedule]
inline const IntKey MatrixStart{section::Schedule, QStringLiteral("MatrixStart"), 0};
inline const IntKey MatrixEnd{section::Schedule, QStringLiteral("MatrixEnd"), 0};
inline const IntKey PanelStart{section::Schedule, QStringLiteral("PanelStart"), 0};
inline const IntKey PanelEnd{section::Schedule, QStringLiteral("PanelEnd"), 0};
inline const IntKey Sec{section::Schedule, QStringLiteral("Sec"), 3};

// [control]: the remote control for room control systems. Off while listen is empty.
inline const StringKey ControlListen{section::Control, QStringLiteral("listen"), QString()};
inline const StringKey ControlToken{section::Control, QStringLiteral("token"), QString()};

// [web]: the operator panel for tablets and phones. Off while listen is empty;
// HTTPS when both PEM files are named.
inline const StringKey WebListen{section::Web, QStringLiteral("listen"), QString()};
inline const StringKey WebToken{section::Web, QStringLiteral("token"), QString()};
inline const StringKey WebCertificate{section::Web, QStringLiteral("certificate"), QString()};
inline const StringKey WebKey{section::Web, QStringLiteral("key"), QString()};

}  // namespace keys

// Channel names per signal type: key = zero-based channel position, value = name.
enum class ChannelNameSet { Video, Rgb, Dvi, Hdmi };
QString channelNameSection(ChannelNameSet set);  // Matrixinput, Matrixinput1, 2, 3
StringKey channelNameKey(ChannelNameSet set, int position);  // key = position, default no name
inline constexpr ChannelNameSet kChannelNameSets[] = {ChannelNameSet::Video, ChannelNameSet::Rgb,
                                                      ChannelNameSet::Dvi, ChannelNameSet::Hdmi};

// Output maps, in the order they are written at exit.
enum class MapId { Av, Vga, Dvi, Hdmi };
inline constexpr MapId kMapIds[] = {MapId::Av, MapId::Vga, MapId::Dvi, MapId::Hdmi};
inline constexpr int kMapEntries = 900;
QString mapSection(MapId map);  // AV-Matrix, VGA-Matrix, DVI-Matrix, HDMI-Matrix
BoolKey mapCustomerKey(MapId map);
IntKey mapEntryKey(MapId map, int k);  // k from 1 to 900, default k

// Every scalar key in file order of the table it comes from, for listings.
// Channel-name and map sections are not included: see the helpers above.
const std::vector<AnyKey>& schemaKeys();

bool isSecretKey(const QString& section, const QString& name);

}  // namespace qv
