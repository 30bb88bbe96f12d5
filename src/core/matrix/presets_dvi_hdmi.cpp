/*
 * Holds the DVI and HDMI preset tables that the preset operations walk. Each row ties a list
 * position, or the DVI-04 list text, to a port, a save side, a recall side and a build function.
 * The short aliases keep each row on one line. A row whose save side is B and recall side is S
 * saves with the other-preset operation and recalls with the signal one. Rows ending in true are
 * also recalled by the scene cycle.
 */
#include "matrix/presetrow.h"

namespace qv::matrix {

namespace {

constexpr PresetSide B{Step::B};
constexpr PresetSide S{Step::S};
constexpr PresetSide None{Step::None};
constexpr PresetPort R = PresetPort::RgbDvi;
constexpr PresetPort RNet = PresetPort::RgbDviNet;

void saveCall(PresetWriter& w)
{
    // Saving scene 3 sends "SAVE3", and recalling it sends "CALL3".
    w.text(w.word("SAVE", "CALL") + w.nText());
}

void bracketed(PresetWriter& w)
{
    // Recalling scene 12 with ID "01" sends "[CALL,01,12]".
    w.text(w.word("[SAVE,", "[CALL,") + w.idText() + QStringLiteral(",") + w.nText() + QStringLiteral("]"));
}

const PresetRow kDvi[] = {
    {1, nullptr, RNet, B, S, [](PresetWriter& w) { presetFlowvia(w, "PD"); }, true},            // flowvia
    {2, nullptr, PresetPort::VideoNet, S, S, [](PresetWriter& w) { presetFlowvia(w, "PD"); }},  // flowvia-T
    {-1, "DVI-04", R, B, B,
     [](PresetWriter& w) { w.text(w.word("Save", "Recall") + w.nText() + QStringLiteral(".")); }},
    {9, nullptr, R, B, B, [](PresetWriter& w) { w.text(w.word("#103S", "#103C") + w.nn()); }},  // DVI-08
    {10, nullptr, R, B, B, bracketed},                                                          // DVI-09
    {15, nullptr, R, B, B, saveCall},                                                           // DJ
    {23, nullptr, PresetPort::VideoNet, S, S, [](PresetWriter& w) { presetFlowvia(w, "PV"); }},  // DVI-21
    {24, nullptr, R, B, B, [](PresetWriter& w) { presetF2(w, true); }},                          // SISO
    {26, nullptr, R, S, S,
     [](PresetWriter& w) {
         // Scene numbers above 9 go out as 0x01 in this frame, and no frame is sent when the ID
         // cannot be read.
         if (const auto id = w.id())
             w.bytes({0xFF, *id, w.marker(0x11, 0x21), w.n <= 9 ? w.n : 0x01, 0x00, 0xAA});
     }},  // DVI-22
    {28, nullptr, R, S, S, presetFF06},  // COOLCOLPR2
};

// HDMI flowvia-T has only a save command and FLW only a recall command, so each is sent by just
// one of the operations.
const PresetRow kHdmi[] = {
    {4, nullptr, RNet, B, S, [](PresetWriter& w) { presetFlowvia(w, "PH"); }, true},     // flowvia
    {5, nullptr, RNet, S, None, [](PresetWriter& w) { presetFlowvia(w, "PH"); }},  // flowvia-T
    {6, nullptr, R, B, B, bracketed},                                              // HDMI-05
    {11, nullptr, R, B, B, [](PresetWriter& w) { presetF2(w, true); }},            // HDMI-09
    {15, nullptr, RNet, B, S, [](PresetWriter& w) { presetFlowvia(w, "PV"); }, true},    // HDMI-13
    {16, nullptr, R, B, B,
     [](PresetWriter& w) { w.text(w.idText() + w.word("VSAVE", "VRETU") + w.nText()); }},  // HDMI-14
    {19, nullptr, R, B, B, saveCall},                                                   // coolcolor
    {35, nullptr, RNet, None, S, [](PresetWriter& w) { presetFlowvia(w, "PH"); }},     // FLW
};

}  // namespace

std::span<const PresetRow> dviPresetRows()
{
    return kDvi;
}

std::span<const PresetRow> hdmiPresetRows()
{
    return kHdmi;
}

}  // namespace qv::matrix
