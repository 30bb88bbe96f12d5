#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace qv {

// A unit frame as the callers build it: integers, of which the wire carries
// the low eight bits while the echo shows the full value.
using UnitFrame = std::array<int, 6>;

inline constexpr int kUnitHeader = 0xD5;
inline constexpr int kColourHeader = 0xC6;
inline constexpr int kTrailer = 0xAA;

// Wall command bytes.
namespace cmd {
inline constexpr int Power = 0x10;
inline constexpr int SwitchSource = 0x20;
inline constexpr int UnitDisplay = 0x21;
inline constexpr int LoopThroughShow = 0x22;
inline constexpr int LoopThroughPick = 0x23;
inline constexpr int Contrast = 0x30, Brightness = 0x31, Saturation = 0x32, Sharpness = 0x34;
inline constexpr int RedGain = 0x35, GreenGain = 0x36, BlueGain = 0x37;
inline constexpr int RedOffset = 0x3A, GreenOffset = 0x3B, BlueOffset = 0x3C;
inline constexpr int ColourTableCell = 0x3D, ColourTableDirection = 0x3E;
inline constexpr int AnalogueContrast = 0x40, AnalogueBrightness = 0x41;
inline constexpr int ColourTempRed = 0x46, ColourTempGreen = 0x47, ColourTempBlue = 0x48;
inline constexpr int FrontBrightnessRed = 0x48, FrontBrightnessGreen = 0x49, FrontBrightnessBlue = 0x4A;
inline constexpr int FrontContrastRed = 0x4B, FrontContrastGreen = 0x4C, FrontContrastBlue = 0x4D;
inline constexpr int AutoPosition = 0x4E, AutoColour = 0x51;
inline constexpr int HorizontalPosition = 0x4F, VerticalPosition = 0x50, Clock = 0x52, Phase = 0x53;
inline constexpr int PlayMode = 0x54;
inline constexpr int FrameView = 0x59, FrameHorizontal = 0x5A, FrameVertical = 0x5B;
inline constexpr int Freeze = 0x5C;
inline constexpr int UnitReset = 0x60;
inline constexpr int SubtitleSwitch = 0x61, SubtitleSize = 0x62, SubtitlePosition = 0x63;
inline constexpr int SubtitleColour = 0x64, SubtitleBackground = 0x65, SubtitleMode = 0x66;
inline constexpr int PanelResolution = 0x67;
inline constexpr int LocalSave = 0x70;
inline constexpr int FanMode = 0x76, FanRunTemperature = 0x77, FanStopTemperature = 0x78;
inline constexpr int TiMode = 0x80, VersionInfo = 0x82;
inline constexpr int NoSignalLogo = 0x85;
inline constexpr int MenuLanguage = 0x88;
inline constexpr int Backlight = 0x90, PwmFrequency = 0xE2;
inline constexpr int BackEndContrast = 0x91, BackEndBrightness = 0x92, BackEndRed = 0x93, BackEndGreen = 0x94,
                     BackEndBlue = 0x95, BackEndAutoPosition = 0x96, BackEndHorizontal = 0x97, BackEndVertical = 0x98;
inline constexpr int SceneSave = 0xA0, SceneRecall = 0xA1, SceneShow = 0xA2;
inline constexpr int AbMode = 0xA5;
inline constexpr int OverscanHSize = 0xB8, OverscanVSize = 0xB9, OverscanHStart = 0xBA, OverscanVStart = 0xBB,
                     OverscanReset = 0xBC;
inline constexpr int FirmwareUpgrade = 0xC0;
inline constexpr int HdmiType = 0xC5;
inline constexpr int BootLogo = 0xC7;
inline constexpr int LogoSplice1 = 0xC8, LogoSplice2 = 0xF8;
inline constexpr int SingleScreenMode = 0xD0;
inline constexpr int DynamicDimming = 0xD2;
inline constexpr int BurnIn = 0xDD;
inline constexpr int LvdsPolarity = 0xE3, LvdsBitDepth = 0xE4;
inline constexpr int GeneralReset = 0xEF;
inline constexpr int Flip180 = 0xF6;
inline constexpr int Information = 0xFB, DisplayMode = 0xFC;
inline constexpr int UsageTime = 0xFE;
}  // namespace cmd

// Values of the identification-code frame D5 55 55 55 v 55.
namespace idcode {
inline constexpr int Generate = 0x55;
inline constexpr int View = 0xAA;
inline constexpr int CloseMenu = 0xFF;  // also the subtitle sync
}  // namespace idcode

// The block of units the operator selected, in grid coordinates (from 1).
struct Selection {
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;
    bool operator==(const Selection&) const = default;
};

// The wall's size in units.
struct WallSize {
    int rows = 0;
    int columns = 0;
    bool operator==(const WallSize&) const = default;
};

struct AddressRange {
    int start = 0;
    int end = 0;
};

// "C1,R1:C2,R2": columns and rows from 1 to 15, corners in any order.
std::optional<Selection> parseSelectionText(const QString& text);

inline constexpr AddressRange kWholeWall{0x11, 0xFF};
inline constexpr AddressRange kFrontEnd{0xEE, 0xFF};

// column × 16 + row
int unitAddress(int column, int row);
AddressRange selectionRange(const Selection& s);

UnitFrame unitFrame(AddressRange range, int command, int value);
UnitFrame colourTableFrame(const Selection& s, int command, int value);
UnitFrame identificationCodeFrame(int value);  // D5 55 55 55 v 55
UnitFrame softAddressFrame(int id1, int id2, int row, int column);

QByteArray frameBytes(const UnitFrame& frame);  // low eight bits of each
// "D5,11,FF,10,01,AA": at least two upper-case digits, values beyond 255 in full.
QString frameEcho(const UnitFrame& frame);

}  // namespace qv
