/*
 * Lists the DVI family's protocol rows in the order of the DVI list, each with its list text, its
 * echo flag and a builder that turns the Row's output and input into one command. Most builders
 * write to the RGB/DVI port; the flowvia rows go through the RGB/DVI-or-network writer. Builders
 * that need the DVI ID convert it first and send nothing when that stops the plan.
 */
#include "matrix/row_shapes.h"
#include "matrix/shared_frames.h"

namespace qv::matrix {

namespace {

constexpr PortId kRgb = kRgbDvi;

// The flowvia rows of this list address the matrix by the HDMI ID.
void flowvia(Row& r, const char* command)
{
    // The command is PD, the HDMI ID and the command word, then IN and OUT from the start ports
    // and NT; nothing goes out when a start port stops the plan.
    if (const auto t = portPairText(r, lit("PD") + r.field(Field::HdmiId) + lit(command)))
        r.textRgbDviNet(*t);
}

void jcText(Row& r)
{
    r.text(kRgb, idOutInText(r.idText(), r.out, r.i, "<"));
}

void idInOut(Row& r, int command)
{
    if (const auto id = r.id())
        r.bytes(kRgb, {0xFF, *id, command, r.i, r.out, 0xAA});
}

// Each row's text must equal the DVI list entry at the same position, DVI-BK's two trailing spaces
// included; flowvia sends WS for the last unit and WW otherwise.
const ProtocolRow kRows[] = {
    {"DVI-01", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1,%2,V").arg(dec(r.i - 1), dec(r.o))); }},
    {"flowvia", true, [](Row& r) { flowvia(r, r.ctx.lastUnit ? "WS" : "WW"); }},
    {"flowvia-T", true, [](Row& r) { flowvia(r, "SW"); }},
    {"DVI-03", false, [](Row& r) { r.bytes(kRgb, {0xBB, 0x00, r.i - 1, r.o}); }},
    {"DVI-04", false,
     [](Row& r) {
         // decByte reduces each number mod 256: i 257 and out 2 give "1V2.".
         r.text(kVideo, QStringLiteral("%1V%2.").arg(decByte(r.i), decByte(r.out)));
     }},
    {"DVI-05", false, [](Row& r) { sendAv17Frames(r, kRgb, Field::DviId); }},
    {"ANT-DVI", false,
     [](Row& r) { r.text(kRgb, QStringLiteral("!%1:D%2*%3~").arg(r.idText(), dec(r.i), dec(r.out))); }},
    {"DVI-06", false,
     [](Row& r) {
         r.text(kRgb, QStringLiteral("*%1D%2#").arg(decBytePad(r.i, 2), decBytePad(r.out, 2)));
     }},
    {"DVI-07", false,
     [](Row& r) {
         if (const auto id = r.id())
             r.bytes(kRgb, {0x23, *id, 0x00, 0x03, 0x04, r.o, r.i - 1, 0x56, 0xFF});
     }},
    {"DVI-08", false, [](Row& r) { r.text(kRgb, QStringLiteral("#105V00") + decBytePad(r.i, 2)); }},
    {"DVI-09", false,
     [](Row& r) { r.text(kRgb, QStringLiteral("<SWCH,%1,%2,0,%3>").arg(r.idText(), dec(r.i), dec(r.out))); }},
    {"DVI-10", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1X%2.").arg(decByte(r.i), decByte(r.out))); }},
    {"JC-DVI", false, jcText},
    {"DVI-12", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1,%2,V").arg(dec(r.i), dec(r.out))); }},
    {"DVI-13", false,
     [](Row& r) {
         r.text(kRgb, QStringLiteral("@%1,%2V%3!").arg(r.idText(), decBytePad(r.i, 2), decBytePad(r.out, 2)));
     }},
    {"DJ", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1*%2%").arg(decByte(r.i), decByte(r.out))); }},
    {"DVI-BK  ", false, jcText},
    {"DVI-15", false, [](Row& r) { r.bytes(kRgb, {0xC8, 0xA5, 0x00, 0x01, r.i, r.out, 0x55, 0xAA}); }},
    {"DVI-16", false, [](Row& r) { r.bytes(kRgb, wrvxFrame("WRV", r.o, r.i, CheckForm::Hex)); }},
    {"DVI-17", false, [](Row& r) { r.text(kRgb, QStringLiteral("<swit,%1,%2>").arg(decByte(r.out), decByte(r.i))); }},
    {"DVI-18", false,
     [](Row& r) {
         // Output and input each go as a high then a low byte, so numbers up to 65535 keep their
         // value: out 300 gives 01 2C.
         if (const auto id = r.id())
             r.bytes(kRgb, {0xFA, 0xFA, 0x0C, 0x81, 0xC0, highByte(r.out), lowByte(r.out), highByte(r.i),
                            lowByte(r.i), *id, 0xFD, 0xFD});
     }},
    {"DVI-19", false,
     [](Row& r) {
         if (const auto id = r.id())
             r.bytes(kRgb, {0xF6, *id, 0x01, 0x04, 0xA1, r.o, r.i - 1, 0x00});
     }},
    {"DVI-20", false,
     [](Row& r) {
         // Output before input, two digits each: out 3 and i 12 give "0312C".
         r.text(kRgb, QStringLiteral("%1%2C").arg(decBytePad(r.out, 2), decBytePad(r.i, 2)));
     }},
    {"DVI-21", true,
     [](Row& r) {
         // Echoed whoever is logged in, like the flowvia rows.
         if (const auto t = portPairText(r, lit("PV") + r.idText() + lit("SW")))
             r.text(kRgb, *t);
     }},
    {"SISO", false, [](Row& r) { sendBaxall2Frame(r, kRgb); }},
    {"DVI-XY", false, [](Row& r) { sendXyFrames(r, kRgb); }},
    {"DVI-22", false, [](Row& r) { idInOut(r, 0x31); }},
    {"UHAN-LH", false,
     [](Row& r) {
         if (const auto id = r.id())
             r.bytes(kRgb, {0xBB, 0x04, *id, 0x02, r.i, r.out, 0x00, 0x55});
     }},
    {"COOLCOLPR2", false, [](Row& r) { idInOut(r, 0x05); }},
    {"TIDE-DVI", false,
     [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         Bytes b{0xBA, *id, 0x01, 0x04, 0xA5, r.o, r.i - 1};
         // Unlike most sums here, the check covers the header BA too, bytes 1 to 7.
         r.bytes(kRgb, b << sum(b, 1, 7));
     }},
};

}  // namespace

// The DVI list, one row per protocol in list order.
std::span<const ProtocolRow> dviRows()
{
    return kRows;
}

}  // namespace qv::matrix
