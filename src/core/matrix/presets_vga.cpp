/*
 * Holds the VGA preset table. Each row ties a list position, or the CREATEK list text, to a port,
 * a save side, a recall side and a build function. Rows with a BAny side send under any signal
 * type, while the other VGA rows need "RGB". Video rows write to the video matrix port, and
 * VideoNet rows do the same on a serial wall link but use the network otherwise.
 */
#include "matrix/presetrow.h"

namespace qv::matrix {

namespace {

constexpr PresetSide B{Step::B};
constexpr PresetSide S{Step::S};
constexpr PresetSide BAny{Step::B, When::Any};
constexpr PresetPort R = PresetPort::RgbDvi;

void bank96(PresetWriter& w)
{
    // Uses the 96 frame with k fixed at 0x03.
    preset96(w, 0x03);
}

// CREATEK saving scene 5 sends "Save05.". VGA-24 uses k 0x03 for scenes up to 9 and 0x04 above.
// The flowvia rows still need "RGB" even though they send on the video side.
const PresetRow kRows[] = {
    {-1, "CREATEK", R, B, B,
     [](PresetWriter& w) { w.text(w.word("Save", "Recall") + w.nn() + QStringLiteral(".")); }},
    {2, nullptr, R, B, B, bank96},   // VGA01
    {3, nullptr, R, B, B, bank96},   // VGA02
    {25, nullptr, R, B, B, bank96},  // VGA-08
    {8, nullptr, R, B, B,
     [](PresetWriter& w) { w.text(w.idText() + w.word("PS", "PL") + w.nText() + QStringLiteral("!")); }},  // JC-VGA
    {13, nullptr, R, B, B,
     [](PresetWriter& w) {
         // Save and recall differ only in the marker byte, and nothing is sent when the ID cannot
         // be read.
         if (const auto id = w.id())
             w.bytes({0xBB, 0x03, *id, w.marker(0x06, 0x04), w.n, 0x55});
     }},  // MK-S
    {30, nullptr, R, B, B,
     [](PresetWriter& w) { w.text(QStringLiteral("<%1,%2>").arg(w.nText(), w.word("S", "R"))); }},  // VGA-10
    {34, nullptr, R, BAny, B, presetFF06},  // ZUL-VGA02
    {36, nullptr, R, BAny, B,
     [](PresetWriter& w) { w.text(w.word("*PS", "*PL") + w.nText() + QStringLiteral("!")); }},  // VGA-14
    {38, nullptr, R, B, B, [](PresetWriter& w) { w.text(w.nn() + w.word("K", "P")); }},        // tuochuang
    {39, nullptr, R, B, B, presetBB06},                                                        // VGA_16
    {42, nullptr, R, BAny, BAny,
     [](PresetWriter& w) { w.text(w.idText() + w.word("VSAVE", "VRETU") + w.nText()); }},  // VGA_18
    {50, nullptr, R, B, B, [](PresetWriter& w) { preset96(w, w.n <= 9 ? 0x03 : 0x04); }},  // VGA-24
    {55, nullptr, R, B, B,
     [](PresetWriter& w) { w.text(w.word("^SAV", "^MOD") + w.nnn() + QStringLiteral("$")); }},  // VGA-28
    {58, nullptr, R, B, B, [](PresetWriter& w) { w.text(w.word("SAVE", "CALL") + w.nText()); }},  // coolcolor
    {60, nullptr, PresetPort::Video, B, B, presetChannel},                                     // VGA-31
    {20, nullptr, PresetPort::VideoNet, S, S, [](PresetWriter& w) { presetFlowvia(w, "PV"); }, true},  // flowvia
    {21, nullptr, PresetPort::VideoNet, S, S, [](PresetWriter& w) { presetFlowvia(w, "PV"); }},  // flowvia-T
    {66, nullptr, PresetPort::Video, S, S, presetFF06},  // COOLCOLPR2
};

}  // namespace

std::span<const PresetRow> vgaPresetRows()
{
    return kRows;
}

}  // namespace qv::matrix
