/*
 * Holds the protocol names each family's list box shows, one function-local static list per
 * family, and hands them out by Family. A protocol is identified by its position, not its text:
 * the row tables and the preset table read by position, so a list and its tables must keep the
 * same order. Each list is built once on first use and returned by reference. designText gives the
 * text shown before a pick.
 */
#include "matrix/protocollists.h"

namespace qv::matrix {

namespace {

// ComboBox3, 78 rows, position = protocol index
const QStringList& videoList()
{
    // Positions matter more than texts here: TMX appears twice, at 43 and 54, so a lookup by text
    // would only ever find the first. A new protocol belongs at the end, because inserting one
    // shifts every later position out of step with the tables; presets_video.cpp, for one, gives
    // AV-21 as 52 and SISO as 77.
    static const QStringList list{
        QStringLiteral("VINET"), QStringLiteral("PELCO"), QStringLiteral("ACV"), QStringLiteral("Infinova"),
        QStringLiteral("Samplex"), QStringLiteral("shenshiyin"), QStringLiteral("AV01"),
        QStringLiteral("AV02"), QStringLiteral("AV03"), QStringLiteral("AV04"), QStringLiteral("PEARMAIN"),
        QStringLiteral("BAXALL"), QStringLiteral("TIANDY"), QStringLiteral("JC-AV"), QStringLiteral("AV05"),
        QStringLiteral("GALAXY"), QStringLiteral("BR"), QStringLiteral("TTAV"), QStringLiteral("baxall2"),
        QStringLiteral("MK"), QStringLiteral("QVM"), QStringLiteral("Zhaoke"), QStringLiteral("FTE"),
        QStringLiteral("GE"), QStringLiteral("PanGu"), QStringLiteral("ZUL"), QStringLiteral("flowvia"),
        QStringLiteral("flowvia-T"), QStringLiteral("Creator"), QStringLiteral("TIDE-AV"),
        QStringLiteral("AV-07"), QStringLiteral("AV-08"), QStringLiteral("AV-09"), QStringLiteral("ADT"),
        QStringLiteral("MatrixVII"), QStringLiteral("AV-10"), QStringLiteral("AV-11"),
        QStringLiteral("AV-12"), QStringLiteral("AV-13"), QStringLiteral("AV-14"), QStringLiteral("SYYT"),
        QStringLiteral("AV-15"), QStringLiteral("VAX"), QStringLiteral("TMX"), QStringLiteral("Av-jincan"),
        QStringLiteral("ACV-NEW"), QStringLiteral("AV-17"), QStringLiteral("ANT-AV"), QStringLiteral("AV-18"),
        QStringLiteral("ZUL-AV"), QStringLiteral("AV-19"), QStringLiteral("AV-20"), QStringLiteral("AV-21"),
        QStringLiteral("AV-22"), QStringLiteral("TMX"), QStringLiteral("DJ"), QStringLiteral("Andy"),
        QStringLiteral("AV-24"), QStringLiteral("AV-25"), QStringLiteral("AV-26"), QStringLiteral("AV-BK"),
        QStringLiteral("AV-BKV"), QStringLiteral("AV-27"), QStringLiteral("AV-28"), QStringLiteral("AV-29"),
        QStringLiteral("AV-30"), QStringLiteral("AV-31"), QStringLiteral("AV-32"), QStringLiteral("AV-33"),
        QStringLiteral("AV-34"), QStringLiteral("AV-35"), QStringLiteral("AV-36"), QStringLiteral("AV-XY"),
        QStringLiteral("AV-37"), QStringLiteral("老3000"), QStringLiteral("BNC"), QStringLiteral("COOLCOLPR2"),
        QStringLiteral("SISO"),
    };
    return list;
}

// ComboBox4, 69 rows, position = protocol index
const QStringList& vgaList()
{
    // Spellings vary (VGA_16 beside VGA-22, "34" as a name); they are display text, and the table
    // row at the same position decides what is sent.
    static const QStringList list{
        QStringLiteral("CREATEK"), QStringLiteral("Samplex"), QStringLiteral("VGA01"),
        QStringLiteral("VGA02"), QStringLiteral("Triolion"), QStringLiteral("ZUL-VGA"),
        QStringLiteral("VGA03"), QStringLiteral("VGA04"), QStringLiteral("JC-VGA"), QStringLiteral("VGA05"),
        QStringLiteral("BR"), QStringLiteral("TTAV"), QStringLiteral("baxall2"), QStringLiteral("MK-S"),
        QStringLiteral("Zhaoke"), QStringLiteral("PanGu"), QStringLiteral("FTE"), QStringLiteral("MS-VGA"),
        QStringLiteral("34"), QStringLiteral("HLT"), QStringLiteral("flowvia"), QStringLiteral("flowvia-T"),
        QStringLiteral("Creator"), QStringLiteral("VGA06"), QStringLiteral("TIDE-VGA"),
        QStringLiteral("VGA-08"), QStringLiteral("MatrixVII"), QStringLiteral("ADT"),
        QStringLiteral("VGA-09"), QStringLiteral("RGB-01"), QStringLiteral("VGA-10"), QStringLiteral("VX"),
        QStringLiteral("VGA-11"), QStringLiteral("VGA-12"), QStringLiteral("ZUL-VGA02"),
        QStringLiteral("VGA-13"), QStringLiteral("VGA-14"), QStringLiteral("VGA-15"),
        QStringLiteral("tuochuang"), QStringLiteral("VGA_16"), QStringLiteral("TMX"),
        QStringLiteral("VGA_17"), QStringLiteral("VGA_18"), QStringLiteral("VGA_19"),
        QStringLiteral("VGA_20"), QStringLiteral("VGA_21"), QStringLiteral("VGA-22"),
        QStringLiteral("VGA-BK"), QStringLiteral("VGA-BKV"), QStringLiteral("VGA-23"),
        QStringLiteral("VGA-24"), QStringLiteral("VGA-25"), QStringLiteral("VGA-26"),
        QStringLiteral("VGA-27"), QStringLiteral("VGA_FLW_A"), QStringLiteral("VGA-28"),
        QStringLiteral("VGA-29"), QStringLiteral("VGA-30"), QStringLiteral("coolcolor"),
        QStringLiteral("VGA-ALX"), QStringLiteral("VGA-31"), QStringLiteral("VGA-32"),
        QStringLiteral("VGA-XY"), QStringLiteral("VGA-RZ"), QStringLiteral("VGA-33"),
        QStringLiteral("VM0808"), QStringLiteral("COOLCOLPR2"), QStringLiteral("VGA-34"),
        QStringLiteral("SISO"),
    };
    return list;
}

// ComboBox5, 30 rows, position = protocol index
const QStringList& dviList()
{
    // DVI-BK keeps its two trailing spaces; the DVI row table repeats the text with them so the
    // two can be read side by side.
    static const QStringList list{
        QStringLiteral("DVI-01"), QStringLiteral("flowvia"), QStringLiteral("flowvia-T"),
        QStringLiteral("DVI-03"), QStringLiteral("DVI-04"), QStringLiteral("DVI-05"),
        QStringLiteral("ANT-DVI"), QStringLiteral("DVI-06"), QStringLiteral("DVI-07"),
        QStringLiteral("DVI-08"), QStringLiteral("DVI-09"), QStringLiteral("DVI-10"),
        QStringLiteral("JC-DVI"), QStringLiteral("DVI-12"), QStringLiteral("DVI-13"), QStringLiteral("DJ"),
        QStringLiteral("DVI-BK  "), QStringLiteral("DVI-15"), QStringLiteral("DVI-16"),
        QStringLiteral("DVI-17"), QStringLiteral("DVI-18"), QStringLiteral("DVI-19"),
        QStringLiteral("DVI-20"), QStringLiteral("DVI-21"), QStringLiteral("SISO"), QStringLiteral("DVI-XY"),
        QStringLiteral("DVI-22"), QStringLiteral("UHAN-LH"), QStringLiteral("COOLCOLPR2"),
        QStringLiteral("TIDE-DVI"),
    };
    return list;
}

// ComboBox6, 36 rows, position = protocol index
const QStringList& hdmiList()
{
    // TIDE-HDMI comes first, which is also the HDMI designText.
    static const QStringList list{
        QStringLiteral("TIDE-HDMI"), QStringLiteral("HDMI-02"), QStringLiteral("HDMI-03"),
        QStringLiteral("HDMI-04"), QStringLiteral("flowvia"), QStringLiteral("flowvia-T"),
        QStringLiteral("HDMI-05"), QStringLiteral("JC-HDMI"), QStringLiteral("HDMI-BK"),
        QStringLiteral("HDMI-07"), QStringLiteral("HDMI-08"), QStringLiteral("HDMI-09"),
        QStringLiteral("HDMI-10"), QStringLiteral("HDMI-11"), QStringLiteral("HDMI-12"),
        QStringLiteral("HDMI-13"), QStringLiteral("HDMI-14"), QStringLiteral("xta"),
        QStringLiteral("HDMI-15"), QStringLiteral("coolcolor"), QStringLiteral("HDMI-16"),
        QStringLiteral("HDMI-17"), QStringLiteral("HDMI-18"), QStringLiteral("HDMI-19"),
        QStringLiteral("HDMI-20"), QStringLiteral("HDMI-21"), QStringLiteral("HDMI-22"),
        QStringLiteral("HDMI-23"), QStringLiteral("HDMI-XY"), QStringLiteral("coolcolor2"),
        QStringLiteral("SISO"), QStringLiteral("HDMI-24"), QStringLiteral("UHAN-LH"),
        QStringLiteral("GTC003"), QStringLiteral("COOLCOLPR2"), QStringLiteral("FLW"),
    };
    return list;
}

// ComboBox7, 2 rows, position = protocol index
const QStringList& sdiList()
{
    // Only two SDI protocols; the placeholder designText shows is ANDY, the second entry, while
    // every other family's placeholder is its list's first entry.
    static const QStringList list{
        QStringLiteral("SDI-01"), QStringLiteral("ANDY"),
    };
    return list;
}

}  // namespace

// The switch names every Family value without a default, so a compiler can warn when a family is
// added; values outside the enum fall through to the empty list as well.
const QStringList& protocolList(Family family)
{
    // A static empty list, since the function returns a reference and a temporary would dangle
    // once the call returns.
    static const QStringList none;
    switch (family) {
    // Each case returns that family's static, built on its first request; later calls do no work.
    case Family::Video: return videoList();
    case Family::Vga: return vgaList();
    case Family::Dvi: return dviList();
    case Family::Hdmi: return hdmiList();
    case Family::Sdi: return sdiList();
    // None has no list: callers get an empty list, not a failure.
    case Family::None: break;
    }
    return none;
}

// Returns an empty string for None and for any value outside the enum, matching protocolList's
// empty list.
QString designText(Family family)
{
    // These texts are literal copies, not read from the lists, so changing a list's entries leaves
    // this text unchanged.
    switch (family) {
    case Family::Video: return QStringLiteral("VINET");
    case Family::Vga: return QStringLiteral("CREATEK");
    case Family::Dvi: return QStringLiteral("DVI-01");
    case Family::Hdmi: return QStringLiteral("TIDE-HDMI");
    case Family::Sdi: return QStringLiteral("ANDY");
    case Family::None: break;
    }
    return {};
}

}  // namespace qv::matrix
