/*
 * Builds preset commands for protocols of the video list. Each table row names a protocol, a port,
 * two PresetSide values and a builder that writes bytes or text through a PresetWriter. Builders
 * read the writer's n, its converted ID and its two-way choices (marker, word), then append
 * checksums with the shared sum helper. videoPresetRows hands out the table as a span.
 */
#include "matrix/presetrow.h"

namespace qv::matrix {

namespace {

constexpr PresetSide B{Step::B};
constexpr PresetSide S{Step::S};

// One upper-case hexadecimal digit as its character code.
int hexChar(int v)
{
    // Only the low four bits count, so hexChar(0x3A) reads digit A and gives 0x41.
    return int(uchar("0123456789ABCDEF"[v & 0xF]));
}

void acv(PresetWriter& w)
{
    const auto id = w.id();
    if (!id)
        return;
    Bytes b{0xF2, *id, w.marker(0x13, 0x14), w.n, 0x00, 0x00};
    // The check byte is the sum of bytes 2 to 6, header excluded; with ID 1, marker 0x13 and n 5
    // it is 0x19.
    w.bytes(b << sum(b, 2, 6));
}

void av21(PresetWriter& w)
{
    // n goes out as two hex digits, high then low: n 0x3A gives 0x33 and 0x41.
    const int h = hexChar(w.n >> 4);
    const int l = hexChar(w.n);
    w.bytes({0x02, 0x30, 0x32, 0x77, 0x31, 0x35, 0x30, 0x45, h, l, 0x03});
    w.pause(200);
    w.bytes({0x02, 0x30, 0x32, 0x6B, 0x32, w.marker(0x39, 0x41), 0x30, 0x36, h, l, 0x03});
}

void andy(PresetWriter& w)
{
    // A fixed 0x01 sits in the ID place, so no setting is converted and nothing here can stop the
    // plan.
    Bytes b{0xF2, 0x01, w.marker(0x13, 0x14), w.n, 0x00, 0x00};
    w.bytes(b << (sum(b, 2, 6) ^ 0x4D) << 0x00);
}

void av35(PresetWriter& w)
{
    const auto id = w.id();
    if (!id)
        return;
    Bytes b{0xA5, w.cl(), w.ch(), w.marker(0x16, 0x17), w.n, 0x00, *id};
    w.bytes(b << sum(b, 2, 7));
}

void jc(PresetWriter& w)
{
    w.text(w.idText() + w.word("PS", "PL") + w.nText() + QStringLiteral("!"));
}

void starP(PresetWriter& w)
{
    w.text(w.word("*PS", "*PL") + w.nText() + QStringLiteral("!"));
}

void flowvia(PresetWriter& w)
{
    presetFlowvia(w, "PA");
}

constexpr PresetPort V = PresetPort::Video;

// The numbers are positions in the video protocol list (52 is AV-21, 77 is SISO); the Creator row
// gives -1 and names its list text instead.
const PresetRow kRows[] = {
    {2, nullptr, V, B, B, acv},                                       // ACV
    {6, nullptr, V, B, B, [](PresetWriter& w) { preset96(w, 0x03); }},  // AV01
    {13, nullptr, V, B, B, jc},                                       // JC-AV
    {18, nullptr, V, B, B, [](PresetWriter& w) { presetF2(w, false); }},  // baxall2
    {77, nullptr, V, B, B, [](PresetWriter& w) { presetF2(w, false); }},  // SISO
    {-1, "Creator", V, B, B,
     [](PresetWriter& w) { w.text(w.word("Save", "Recall") + w.nText() + QStringLiteral(".")); }},
    {31, nullptr, V, B, B, presetBB06},  // AV-08
    {48, nullptr, V, B, B, starP},       // AV-18
    {49, nullptr, V, B, B, presetFF06},  // ZUL-AV
    {52, nullptr, V, B, B, av21},        // AV-21
    {55, nullptr, PresetPort::RgbDvi, B, B,
     [](PresetWriter& w) { w.text(w.word("SAVE", "CALL") + w.nText()); }},  // DJ
    {56, nullptr, V, B, B, andy},           // Andy
    {70, nullptr, V, B, B, av35},           // AV-35
    {71, nullptr, V, B, B, presetChannel},  // AV-36
    {26, nullptr, PresetPort::VideoNet, S, S, flowvia, true},  // flowvia
    {27, nullptr, PresetPort::VideoNet, S, S, flowvia},     // flowvia-T
    {76, nullptr, PresetPort::RgbDvi, S, S, presetFF06},    // COOLCOLPR2
};

}  // namespace

std::span<const PresetRow> videoPresetRows()
{
    return kRows;
}

}  // namespace qv::matrix
