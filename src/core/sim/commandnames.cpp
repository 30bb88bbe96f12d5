/*
 * Turns command bytes and signal codes into the English names used when frames are shown to
 * people. commandName looks a byte up in one fixed table that is built on the first call. A byte
 * with no entry gives an empty string, and callers such as the frame decoder and the wall state
 * test that emptiness to tell a known command from an unknown one. sourceName first settles the
 * four codes whose name depends on the unit model, then reads the rest from a fixed array, and
 * answers "?" for any code outside it.
 */
#include "sim/commandnames.h"

#include <QHash>

namespace qv::sim {

QString commandName(int command)
{
    // A function-local static, so the table is built once, on the first call, and shared by every
    // later call; C++ guarantees that construction happens once even if several threads call at
    // the same moment. A command byte missing here is treated as unknown everywhere: decodeFrame
    // then takes a soft-address-shaped frame using it as a soft address, and reports show it only
    // as a hex byte.
    static const QHash<int, QString> names{
        {0x10, QStringLiteral("power")},
        {0x20, QStringLiteral("source")},
        {0x21, QStringLiteral("unit display")},
        {0x22, QStringLiteral("loop-through show")},
        {0x23, QStringLiteral("loop-through source")},
        {0x30, QStringLiteral("contrast step")},
        {0x31, QStringLiteral("brightness step")},
        {0x32, QStringLiteral("saturation step")},
        {0x34, QStringLiteral("sharpness step")},
        {0x35, QStringLiteral("red gain step")},
        {0x36, QStringLiteral("green gain step")},
        {0x37, QStringLiteral("blue gain step")},
        {0x3A, QStringLiteral("red offset step")},
        {0x3B, QStringLiteral("green offset step")},
        {0x3C, QStringLiteral("blue offset step")},
        {0x3D, QStringLiteral("colour-table cell")},
        {0x3E, QStringLiteral("colour-table direction")},
        {0x40, QStringLiteral("analogue contrast step")},
        {0x41, QStringLiteral("analogue brightness step")},
        {0x46, QStringLiteral("colour temperature red step")},
        {0x47, QStringLiteral("colour temperature green step")},
        {0x48, QStringLiteral("colour temperature blue / front-end brightness red step")},
        {0x49, QStringLiteral("front-end brightness green step")},
        {0x4A, QStringLiteral("front-end brightness blue step")},
        {0x4B, QStringLiteral("front-end contrast red step")},
        {0x4C, QStringLiteral("front-end contrast green step")},
        {0x4D, QStringLiteral("front-end contrast blue step")},
        {0x4E, QStringLiteral("automatic position")},
        {0x4F, QStringLiteral("horizontal position step")},
        {0x50, QStringLiteral("vertical position step")},
        {0x51, QStringLiteral("automatic colour")},
        {0x52, QStringLiteral("clock step")},
        {0x53, QStringLiteral("phase step")},
        {0x54, QStringLiteral("play mode")},
        {0x59, QStringLiteral("frame compensation view")},
        {0x5A, QStringLiteral("frame horizontal size")},
        {0x5B, QStringLiteral("frame vertical size")},
        {0x5C, QStringLiteral("freeze")},
        {0x60, QStringLiteral("unit reset")},
        {0x61, QStringLiteral("subtitle switch")},
        {0x62, QStringLiteral("subtitle size")},
        {0x63, QStringLiteral("subtitle position")},
        {0x64, QStringLiteral("subtitle colour")},
        {0x65, QStringLiteral("subtitle background")},
        {0x66, QStringLiteral("subtitle display mode")},
        {0x67, QStringLiteral("panel resolution")},
        {0x70, QStringLiteral("save settings")},
        {0x76, QStringLiteral("fan mode")},
        {0x77, QStringLiteral("fan run temperature")},
        {0x78, QStringLiteral("fan stop temperature")},
        {0x80, QStringLiteral("TI mode")},
        {0x82, QStringLiteral("version information")},
        {0x85, QStringLiteral("no-signal logo")},
        {0x88, QStringLiteral("menu language")},
        {0x90, QStringLiteral("backlight step")},
        {0x91, QStringLiteral("back-end contrast step")},
        {0x92, QStringLiteral("back-end brightness step")},
        {0x93, QStringLiteral("back-end red step")},
        {0x94, QStringLiteral("back-end green step")},
        {0x95, QStringLiteral("back-end blue step")},
        {0x96, QStringLiteral("back-end automatic position")},
        {0x97, QStringLiteral("back-end horizontal position step")},
        {0x98, QStringLiteral("back-end vertical position step")},
        {0xA0, QStringLiteral("save scene")},
        {0xA1, QStringLiteral("recall scene")},
        {0xA2, QStringLiteral("show scene")},
        {0xA5, QStringLiteral("AB mode")},
        {0xB8, QStringLiteral("overscan horizontal size")},
        {0xB9, QStringLiteral("overscan vertical size")},
        {0xBA, QStringLiteral("overscan horizontal start")},
        {0xBB, QStringLiteral("overscan vertical start")},
        {0xBC, QStringLiteral("overscan reset")},
        {0xC0, QStringLiteral("firmware upgrade")},
        {0xC5, QStringLiteral("HDMI type")},
        {0xC7, QStringLiteral("boot logo")},
        {0xC8, QStringLiteral("logo splice 1")},
        {0xD0, QStringLiteral("single-screen mode")},
        {0xD2, QStringLiteral("dynamic dimming")},
        {0xDD, QStringLiteral("burn-in mode")},
        {0xE2, QStringLiteral("PWM frequency step")},
        {0xE3, QStringLiteral("LVDS polarity")},
        {0xE4, QStringLiteral("LVDS bit depth")},
        {0xEF, QStringLiteral("general reset")},
        {0xF6, QStringLiteral("180 degree flip")},
        {0xF8, QStringLiteral("logo splice 2")},
        {0xFB, QStringLiteral("information")},
        {0xFC, QStringLiteral("display mode")},
        {0xFE, QStringLiteral("usage-time query")},
    };
    // QHash::value returns a default-constructed QString for a missing key, so an unknown byte
    // such as 0x11 yields an empty string rather than failing; that emptiness is the "never sent"
    // answer.
    return names.value(command);
}

// The model comparisons below are exact and case-sensitive, so "ebony" in lower case would get the
// default names; WallState upper-cases its model before calling.
QString sourceName(int code, const QString& model)
{
    switch (code) {
    // Codes 5 to 8 are decided here by model; e.g. code 5 is "ExtDVI" on KALMIA, "FLW_LINK" on
    // LARCH and "HDMI" on any other model.
    case 5:
        return model == QLatin1String("KALMIA") ? QStringLiteral("ExtDVI")
             : model == QLatin1String("LARCH")  ? QStringLiteral("FLW_LINK")
                                                : QStringLiteral("HDMI");
    case 6:
        return model == QLatin1String("FIR") || model == QLatin1String("KALMIA") ? QStringLiteral("YUV")
                                                                                 : QStringLiteral("YPBPR");
    case 7:
        return model == QLatin1String("GORSE") ? QStringLiteral("AV2") : QStringLiteral("V2");
    case 8:
        return model == QLatin1String("EBONY") ? QStringLiteral("SDI") : QStringLiteral("V3");
    default:
        break;
    }
    // Indexed by code: 0 is "V1", 2 "RGB", 9 "V4" and 10 "SV". Slots 5 to 8 are never read,
    // because the switch above returns for those codes; they only keep the later entries at their
    // code's index.
    static const char* const fixed[] = {"V1", "4IN1", "RGB", "DVI", "RGBHV", "", "", "", "", "V4", "SV"};
    // A received source byte of 11 or more, e.g. 0x20, or a negative code gives "?" instead of
    // reading past the array.
    if (code < 0 || code >= int(std::size(fixed)))
        return QStringLiteral("?");
    return QString::fromLatin1(fixed[code]);
}

}  // namespace qv::sim
