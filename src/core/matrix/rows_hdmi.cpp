/*
 * Builds the HDMI protocol table, where each ProtocolRow pairs a protocol name and a flag with a
 * function that turns one crosspoint into bytes or text on a port. The crosspoint comes from the
 * Row: input r.i, output index r.o and output number r.out. Most frames send the input as r.i - 1,
 * counting from zero. Rows that need a matrix ID read it through r.id() or a named field and send
 * nothing when it is absent. Local helpers and shared_frames build the shapes that several rows
 * reuse. hdmiRows hands the table out in list order.
 */
#include "matrix/row_shapes.h"
#include "matrix/shared_frames.h"

namespace qv::matrix {

namespace {

// Rows that name kRgb send on the RGB/DVI port. The others pick kVideo or the RGB/DVI/net calls.
constexpr PortId kRgb = kRgbDvi;

// H(n): one upper-case hexadecimal digit as a character code.
int hexDigit(int n)
{
    // The n & 0xF mask keeps the index inside the sixteen digits, so any n is accepted. For
    // example, 26 gives index 10, which is 'A'.
    return int(uchar("0123456789ABCDEF"[n & 0xF]));
}

// head ID word IN OUT "NT", on RGB/DVI/net.
void ioTextNet(Row& r, const char* head, const char* word)
{
    // The command text is head, the ID text, then word. When portPairText returns nothing, nothing
    // is sent.
    if (const auto t = portPairText(r, lit(head) + r.idText() + lit(word)))
        r.textRgbDviNet(*t);
}

// idPosition counts from 1, so idPosition 2 overwrites b[1] with the ID. Without an ID the whole
// frame is dropped.
void idBytes(Row& r, PortId port, Bytes b, int idPosition)
{
    const auto id = r.id();
    if (!id)
        return;
    b[idPosition - 1] = *id;
    r.bytes(port, b);
}

// Both coolcolor2 and COOLCOLPR2 point here, so the two names send the same frame.
void coolcolor2(Row& r)
{
    idBytes(r, kRgb, {0xFF, 0, 0x05, r.i, r.out, 0xAA}, 2);
}

// The rows built for a 4 x 4 matrix define nothing outside it.
bool inFourByFour(const Row& r)
{
    // r.o counts from 0 and r.i from 1. This guard is what keeps the kCrosspoint lookup and the
    // index 4 o + i - 1 inside their 16 entries.
    return r.o >= 0 && r.o <= 3 && r.i >= 1 && r.i <= 4;
}

// HDMI-20 to 22 address output o, input i of a 4 x 4 matrix as 8 o + (i - 1).
QString cirDigits(const Row& r)
{
    // Output 2, input 3 give 8 * 2 + 2 = 18, which hex2 then formats in lower case after "cir ".
    return QStringLiteral("cir ") + hex2(8 * r.o + r.i - 1).toLower();
}

// The crosspoint codes of the 4 x 4 matrix, by output then input.
constexpr int kCrosspoint[4][4] = {
    {0x09, 0x1D, 0x1F, 0x0D},
    {0x17, 0x12, 0x59, 0x08},
    {0x5E, 0x06, 0x05, 0x03},
    {0x18, 0x44, 0x0F, 0x51},
};

const ProtocolRow kRows[] = {
    {"TIDE-HDMI", false,
     [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // The input goes out zero-based, after the output index.
         Bytes b{0xBA, *id, 0x01, 0x04, 0xA6, r.o, r.i - 1};
         // The sum(b, 1, 7) check is appended after the seven frame bytes.
         r.bytes(kRgb, b << sum(b, 1, 7));
     }},
    {"HDMI-02", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1V%2.").arg(decByte(r.i), decByte(r.out))); }},
    {"HDMI-03", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1X%2.").arg(decByte(r.i), decByte(r.out))); }},
    {"HDMI-04", false, [](Row& r) { r.bytes(kRgb, wrvxFrame("WRV", r.o, r.i, CheckForm::Raw)); }},
    {"flowvia", true, [](Row& r) { ioTextNet(r, "PH", r.ctx.lastUnit ? "WS" : "WW"); }},
    {"flowvia-T", true, [](Row& r) { ioTextNet(r, "PH", "SW"); }},
    {"HDMI-05", false,
     [](Row& r) { r.text(kRgb, QStringLiteral("<SWCH,%1,%2,0,%3>").arg(r.idText(), dec(r.i), dec(r.out))); }},
    {"JC-HDMI", false, [](Row& r) { r.text(kRgb, idOutInText(r.idText(), r.out, r.i, "<")); }},
    {"HDMI-BK", false, [](Row& r) { r.text(kRgb, idOutInText(r.idText(), r.out, r.i, "[")); }},
    {"HDMI-07", false, [](Row& r) { r.bytes(kRgb, {0x7E, 0x06, 0x3F, 0x01, 0xFF, 0x30, (r.i - 1) * 16 + r.o, 0x7F}); }},
    {"HDMI-08", false, [](Row& r) { r.text(kVideo, QStringLiteral("%1V%2").arg(decByte(r.i), decByte(r.out))); }},
    {"HDMI-09", false, [](Row& r) { sendBaxall2Frame(r, kRgb); }},
    {"HDMI-10", false, [](Row& r) { idBytes(r, kRgb, {0xFF, 0, 0x03, r.i, r.out, 0xAA}, 2); }},
    {"HDMI-11", false, [](Row& r) { idBytes(r, kRgb, {0x23, 0, 0x00, 0x03, 0x04, r.o, r.i - 1, 0x56, 0xFF}, 2); }},
    {"HDMI-12", false, [](Row& r) { r.bytes(kRgb, {0x30 + r.i % 10, 0x56, 0x30 + r.out % 10, 0x2E, 0x0D, 0x0A}); }},
    {"HDMI-13", true,
     [](Row& r) {
         if (const auto t = portPairText(r, lit("PV") + r.idText() + lit("SW")))
             r.text(kRgb, *t);
     }},
    {"HDMI-14", false,
     [](Row& r) {
         r.text(kRgb, QStringLiteral("%1V%2V%3").arg(r.idText(), decBytePad(r.i, 2), decBytePad(r.out, 2)));
     }},
    {"xta", false,
     [](Row& r) {
         // xta accepts an 8 x 8 matrix, and any other number sends nothing. Output 2, input 3 give
         // a carriage return, "cir 22", then a carriage return.
         if (r.o < 0 || r.o > 7 || r.i < 1 || r.i > 8)
             return;
         r.rawText(kRgb, QStringLiteral("\rcir %1%2\r").arg(r.o).arg(r.i - 1).toLatin1());
     }},
    {"HDMI-15", false,
     [](Row& r) {
         // The index 4 o + i - 1 picks one lower-case digit. Output 2, input 3 give index 10, so
         // the third byte is 'a'.
         if (inFourByFour(r))
             r.bytes(kRgb, {0x30, 0x30, int(uchar("0123456789abcdef"[4 * r.o + r.i - 1]))});
     }},
    {"coolcolor", false, [](Row& r) { r.text(kVideo, QStringLiteral("%1*%2%").arg(decByte(r.i), decByte(r.out))); }},
    {"HDMI-16", false,
     [](Row& r) {
         // Input and output each go out as a highByte, lowByte pair, with the sum7 check after the
         // seventh byte.
         Bytes b{0xF8, 0x01, highByte(r.i), lowByte(r.i), highByte(r.out), lowByte(r.out), 0x00};
         r.bytes(kVideo, b << sum7(b, 1, 7));
     }},
    {"HDMI-17", false, [](Row& r) { r.bytes(kRgb, wrvxFrame("WNN", r.o, r.i, CheckForm::None)); }},
    {"HDMI-18", false,
     [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // The ID becomes hex2 text, and its first two characters are sent as bytes.
         const QByteArray idHex = hex2(*id).toLatin1();
         // The input is sent from zero, matching the other frames that use r.i - 1.
         const int in = r.i - 1;
         r.bytes(kRgb, {0x01, idHex[0], idHex[1], 'W', 'N', 'N', hexDigit(r.o / 16), hexDigit(r.o / 16),
                        hexDigit(r.o % 16), hexDigit(in / 16), hexDigit(in / 16), hexDigit(in % 16), 0x04});
     }},
    {"HDMI-19", false,
     [](Row& r) {
         // kCrosspoint is indexed by output index and zero-based input, so output 1, input 2 read
         // row 1, column 1.
         if (inFourByFour(r))
             r.bytes(kVideo, {0x05, 0x55, 0x19, kCrosspoint[r.o][r.i - 1], 0x77});
     }},
    {"HDMI-20", false,
     [](Row& r) {
         // HDMI-20, 21 and 22 send the same cirDigits text and differ only in the line ends around
         // it.
         if (inFourByFour(r))
             r.rawText(kVideo, (cirDigits(r) + QStringLiteral("\r\n")).toLatin1());
     }},
    {"HDMI-21", false,
     [](Row& r) {
         if (inFourByFour(r))
             r.rawText(kVideo, (cirDigits(r) + QStringLiteral("\r")).toLatin1());
     }},
    {"HDMI-22", false,
     [](Row& r) {
         if (inFourByFour(r))
             r.rawText(kVideo, (QStringLiteral("\r") + cirDigits(r) + QStringLiteral("\r")).toLatin1());
     }},
    {"HDMI-23", false,
     [](Row& r) {
         const auto id = r.id();
         // Temporary is read only once an ID exists. Both values are needed, and a missing one
         // sends nothing.
         const auto t = id ? r.number(Field::Temporary) : std::nullopt;
         if (!t)
             return;
         Bytes b{0xA5, 0x00, *id, 0x01, r.out, r.i, *t};
         r.bytesRgbDviNet(b << sum(b, 1, 7));
     }},
    {"HDMI-XY", false, [](Row& r) { sendXyFrames(r, kVideo); }},
    {"coolcolor2", false, coolcolor2},
    {"SISO", false,
     [](Row& r) {
         Bytes b{0xF3, highByte(r.i), lowByte(r.i), 0x22, r.out, 0x00, 0x00};
         // The check sums from position 2, so the 0xF3 lead byte is left out of it.
         r.bytes(kRgb, b << sum(b, 2, 7));
     }},
    {"HDMI-24", false, [](Row& r) { r.bytes(kRgb, {0xFF, 0xAA, 0x05, r.i - 1, r.o, 0x3C}); }},
    {"UHAN-LH", false, [](Row& r) { idBytes(r, kVideo, {0xBB, 0x04, 0, 0x02, r.i, r.out, 0x00, 0x55}, 3); }},
    {"GTC003", false,
     [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // This is the TIDE-HDMI shape with a 0x96 lead instead of 0xBA.
         Bytes b{0x96, *id, 0x01, 0x04, 0xA5, r.o, r.i - 1};
         const int s = sum(b, 1, 7);
         // 96 opens a frame, so the check byte must never be 96.
         r.bytes(kRgb, b << (s == 0x96 ? 0x6A : s));
     }},
    {"COOLCOLPR2", false, coolcolor2},
    {"FLW", false, [](Row& r) { ioTextNet(r, "PD", "SW"); }},
};

}  // namespace

// The HDMI list, one row per protocol in list order.
std::span<const ProtocolRow> hdmiRows()
{
    // Callers see the rows in the same order as kRows, with duplicate names kept as separate
    // entries.
    return kRows;
}

}  // namespace qv::matrix
