/*
 * Builds the VGA protocol table: each row turns the Row's input r.i and output r.o or r.out into
 * text or bytes on the RGB/DVI port, the wall port or the video port. The small helpers here share
 * frame shapes among rows: zulFrame and a0Frame vary only a command byte, and flowvia varies the
 * command word. Rows that need an ID take it from r.id() or a named field and send nothing when it
 * is missing. Multi-step rows use r.pause between writes so that the sends stay in a fixed order.
 * vgaRows exposes the table in list order.
 */
#include "matrix/row_shapes.h"
#include "matrix/shared_frames.h"

namespace qv::matrix {

namespace {

// BCD(n): the tens in the high nibble, the units in the low one.
int bcd(int n)
{
    // 42 gives 4 * 16 + 2 = 66, which is 0x42. The qint64 product keeps large inputs from
    // overflowing int before the wrap.
    return int(quint32(qint64(n / 10) * 16 + n % 10));  // any input, wrapped as the other sums are
}

// flowvia and flowvia-T address the matrix by the HDMI ID.
void flowvia(Row& r, const char* command)
{
    // This takes the ID from the HdmiId field, not from idText. When portPairText returns nothing,
    // no text goes out.
    const auto t = portPairText(r, lit("PV") + r.field(Field::HdmiId) + lit(command));
    if (t)
        r.textRgbDviNet(*t);
}

// ZUL-VGA, Zhaoke, ZUL-VGA02 and COOLCOLPR2 send this six-byte frame and differ only in command.
// Without an ID nothing is sent.
void zulFrame(Row& r, int command)
{
    const auto id = r.id();
    if (id)
        r.bytes(kRgbDvi, {0xFF, *id, command, r.i, r.out, 0xAA});
}

// VGA02 and BR pass 0xA0 and MatrixVII passes 0xA1. The output index and zero-based input follow,
// and the last byte stays 0x00 with no computed check.
void a0Frame(Row& r, int command)
{
    const auto id = r.id();
    if (id)
        r.bytes(kRgbDvi, {0x96, *id, 0x01, 0x04, command, r.o, r.i - 1, 0x00});
}

const ProtocolRow kRows[] = {
    {"CREATEK", true, [](Row& r) { r.text(kRgbDvi, decByte(r.i) + lit("V") + decByte(r.out) + lit(".")); }},
    {"Samplex", true, [](Row& r) {
         const auto t = portPairText(r, lit("PV") + r.idText() + lit("SW"));
         if (t)
             r.text(kRgbDvi, *t);
     }},
    {"VGA01", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // The output index and zero-based input pair is written twice. sum(b, 1, 9) then covers
         // the whole nine-byte frame.
         Bytes b{0x96, *id, 0x01, 0x06, 0xA3, r.o, r.i - 1, r.o, r.i - 1};
         r.bytes(kRgbDvi, b << sum(b, 1, 9));
     }},
    {"VGA02", false, [](Row& r) { a0Frame(r, 0xA0); }},
    {"Triolion", false, [](Row& r) { sendEb02Frame(r, kRgbDvi, true); }},
    {"ZUL-VGA", false, [](Row& r) { zulFrame(r, 0x04); }},
    {"VGA03", false, [](Row& r) {
         r.text(kRgbDvi, lit("!") + r.idText() + lit(":G") + decByte(r.i) + lit("*") + decByte(r.out) + lit("~"));
     }},
    // The wall port first, whatever port the matrix is on.
    {"VGA04", false, [](Row& r) {
         r.text(PortId::Wall, lit("."));
         // The 5 pause separates the wall-port dot from the switch text on the matrix port.
         r.pause(5);
         r.text(kRgbDvi, decByte(r.i) + lit("V") + decByte(r.out) + lit("."));
     }},
    {"JC-VGA", true, [](Row& r) { r.text(kRgbDvi, idOutInText(r.idText(), r.out, r.i, "<")); }},
    {"VGA05", false, [](Row& r) {
         r.text(kRgbDvi, lit("*") + decBytePad(r.i, 2) + lit("R") + decBytePad(r.out, 2) + lit("#"));
     }},
    {"BR", false, [](Row& r) { a0Frame(r, 0xA0); }},
    {"TTAV", true, [](Row& r) { r.text(kRgbDvi, ttavText(r.idText(), r.out, r.i)); }},
    {"baxall2", false, [](Row& r) { sendBaxall2Frame(r, kRgbDvi); }},
    {"MK-S", false, [](Row& r) {
         const auto id = r.id();
         if (id)
             r.bytes(kRgbDvi, {0xBB, 0x04, *id, 0x02, r.i, r.out, 0x55});
     }},
    {"Zhaoke", false, [](Row& r) { zulFrame(r, 0x31); }},
    {"PanGu", false, [](Row& r) {
         const auto id = r.id();
         if (id)
             r.bytes(kRgbDvi, {0xBB, *id, r.i - 1, r.o});
     }},
    {"FTE", false, [](Row& r) { sendBb02Frames(r, kRgbDvi, 120, false); }},
    {"MS-VGA", true, [](Row& r) { r.text(kRgbDvi, decByte(r.i) + lit(",") + decByte(r.out) + lit(",V")); }},
    {"34", true, [](Row& r) {
         // When both numbers are at most 9, the row sends the short 00V form with hex2 fields. Any
         // larger number falls back to the TTAV text.
         if (r.out <= 9 && r.i <= 9)
             r.text(kRgbDvi, lit("00V") + hex2(r.i) + lit("M") + hex2(r.out));
         else
             r.text(kRgbDvi, ttavText(r.idText(), r.out, r.i));
     }},
    {"HLT", true, [](Row& r) { r.text(kRgbDvi, lit("*") + decByte(r.i) + lit("M") + decByte(r.out) + lit("<!")); }},
    {"flowvia", true, [](Row& r) { flowvia(r, r.ctx.lastUnit ? "WS" : "WW"); }},
    {"flowvia-T", true, [](Row& r) { flowvia(r, "SW"); }},
    {"Creator", false, [](Row& r) { r.text(kRgbDvi, dec(r.i) + lit("V") + dec(r.out) + lit(".")); }},
    {"VGA06", false, [](Row& r) {
         Bytes b{0xBB, r.o, r.i - 1};
         // The sum7 check follows the three bytes, and 0x99 closes the frame.
         r.bytes(kRgbDvi, b << sum7(b, 1, 3) << 0x99);
     }},
    {"TIDE-VGA", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // TIDE-VGA and VGA-08 build the same frame except for the lead byte, 0xBA here and 0x96
         // there.
         Bytes b{0xBA, *id, 0x01, 0x04, 0xA0, r.o, r.i - 1};
         r.bytes(kRgbDvi, b << sum(b, 1, 7));
     }},
    {"VGA-08", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         Bytes b{0x96, *id, 0x01, 0x04, 0xA0, r.o, r.i - 1};
         r.bytes(kRgbDvi, b << sum(b, 1, 7));
     }},
    {"MatrixVII", false, [](Row& r) { a0Frame(r, 0xA1); }},
    {"ADT", false, sendAdtFrame},
    {"VGA-09", false, [](Row& r) { r.text(kRgbDvi, dec(r.i) + lit("b") + dec(r.out) + lit(".")); }},
    {"RGB-01", false, [](Row& r) {
         r.text(kRgbDvi, lit("!") + r.idText() + lit(":B") + dec(r.i) + lit("*") + dec(r.out) + lit("\r"));
     }},
    {"VGA-10", false, [](Row& r) { r.text(kRgbDvi, lit("<") + dec(r.i) + lit(",") + dec(r.out) + lit(",V>")); }},
    {"VX", false, [](Row& r) { r.text(kRgbDvi, decBytePad(r.out, 2) + decBytePad(r.i, 2) + lit("C")); }},
    {"VGA-11", false, [](Row& r) { sendJincanFrame(r, kRgbDvi); }},
    {"VGA-12", false, [](Row& r) { sendAv17Frames(r, kRgbDvi, Field::VgaId); }},
    {"ZUL-VGA02", false, [](Row& r) { zulFrame(r, 0x05); }},
    {"VGA-13", false, [](Row& r) {
         // The ID is padded to two digits by decPad. With no ID, no text is sent.
         const auto id = r.id();
         if (id)
             r.text(kRgbDvi, decPad(*id, 2) + lit("V") + decBytePad(r.i, 2) + lit("V") + decBytePad(r.out, 2));
     }},
    {"VGA-14", false, [](Row& r) {
         r.text(kRgbDvi, lit("*") + decBytePad(r.out, 2) + lit("<") + decBytePad(r.i, 2) + lit("!"));
     }},
    {"VGA-15", false, [](Row& r) { sendDigitPairFrame(r, kRgbDvi); }},
    {"tuochuang", false, [](Row& r) { r.text(kRgbDvi, decBytePad(r.out, 2) + decBytePad(r.i, 2) + lit("C")); }},
    {"VGA_16", false, [](Row& r) { sendBb02Frames(r, kRgbDvi, 500, true); }},
    {"TMX", false, [](Row& r) { sendEb02Frame(r, kRgbDvi, false); }},
    {"VGA_17", false, [](Row& r) { r.text(kRgbDvi, idOutInText(r.idText(), r.out, r.i, "<")); }},
    {"VGA_18", false, [](Row& r) {
         r.text(kRgbDvi, r.idText() + lit("V") + decBytePad(r.i, 2) + lit("V") + decBytePad(r.out, 2));
     }},
    {"VGA_19", true, [](Row& r) { r.text(kRgbDvi, lit("<") + decByte(r.i) + lit(",") + decByte(r.out) + lit(",V>")); }},
    {"VGA_20", false, [](Row& r) { r.bytes(kRgbDvi, {0x7E, 0xFF, r.i, r.out, 0x00, 0x0D}); }},
    {"VGA_21", false, [](Row& r) {
         // The output takes one BCD byte and the input takes two. Input 123 gives bcd(1) = 0x01
         // and bcd(23) = 0x23.
         Bytes b{0xA0, 0xB2, bcd(r.out), bcd(r.i / 100), bcd(r.i % 100), 0xAF};
         // xorOf(b, 1, 6) covers all six bytes, lead included.
         r.bytes(kRgbDvi, b << xorOf(b, 1, 6));
     }},
    {"VGA-22", false, [](Row& r) {
         Bytes b{0xA5, 0x00, 0x01, 0x01, r.out, r.i, 0x01};
         // This frame has no r.id() lookup, so it is always sent.
         r.bytesRgbDviNet(b << sum(b, 1, 7));
     }},
    {"VGA-BK", true, [](Row& r) { r.text(kRgbDvi, idOutInText(r.idText(), r.out, r.i, "<")); }},
    {"VGA-BKV", true, [](Row& r) { r.text(kRgbDvi, idOutInText(r.idText(), r.out, r.i, "{")); }},
    {"VGA-23", true, [](Row& r) { r.text(kRgbDvi, decByte(r.i) + lit("*") + decByte(r.out) + lit("!")); }},
    // One batch frame per execute instead (see batch.h).
    {"VGA-24", false, [](Row&) {}},
    {"VGA-25", true, [](Row& r) {
         r.text(kRgbDvi, lit("00V") + decBytePad(r.i, 2) + lit("M") + decBytePad(r.out, 2));
     }},
    {"VGA-26", false, [](Row& r) { r.bytes(kRgbDvi, wrvxFrame("WRV", r.o, r.i, CheckForm::Hex)); }},
    {"VGA-27", false, [](Row& r) {
         // Output and input are each split into highByte and lowByte, output first. The ID sits
         // just before the closing 0xFD 0xFD.
         const auto id = r.id();
         if (id)
             r.bytes(kRgbDvi, {0xFA, 0xFA, 0x0C, 0x81, 0xC0, highByte(r.out), lowByte(r.out), highByte(r.i),
                               lowByte(r.i), *id, 0xFD, 0xFD});
     }},
    // Two matrices: the RGB one first, then the video one by the video matrix ID.
    {"VGA_FLW_A", true, [](Row& r) {
         const auto t = portPairText(r, lit("PV") + r.idText() + lit("SW"));
         // If portPairText fails, neither matrix gets a command.
         if (!t)
             return;
         r.textRgbDviNet(*t);
         // The 100 pause separates the RGB command from the video one.
         r.pause(100);
         r.text(kVideo, idOutInText(r.field(Field::VideoId), r.out, r.i, "{"));
     }},
    {"VGA-28", true, [](Row& r) {
         // Input then output, each padded to three digits between ^SWI and $.
         r.text(kVideo, lit("^SWI") + decBytePad(r.i, 3) + decBytePad(r.out, 3) + lit("$"));
     }},
    {"VGA-29", false, [](Row& r) { sendChannelText(r, kRgbDvi); }},
    {"VGA-30", false, [](Row& r) { r.text(kRgbDvi, dec(r.i) + lit("P") + dec(r.out) + lit(".")); }},
    {"coolcolor", false, [](Row& r) { r.text(kRgbDvi, dec(r.i) + lit("*") + dec(r.out) + lit("%")); }},
    {"VGA-ALX", false, [](Row& r) {
         // This adds 30 as a number and prints the result in decimal. Input 5 and output 2 give
         // "35 2C 32 2C 59". qint64 keeps the addition from overflowing int.
         const auto plus30 = [](int n) { return QString::number(qint64(n) + 30); };
         r.text(kRgbDvi, plus30(r.i) + lit(" 2C ") + plus30(r.out) + lit(" 2C 59"));
     }},
    // AV-36's frame with a check byte one less.
    {"VGA-31", false, [](Row& r) {
         // c is channelPosition counted from 1, sent low byte first.
         const int c = r.ctx.channelPosition + 1;
         Bytes b{0xFF, lowByte(c), highByte(c), 0x81, r.out, 0x00, 0x00};
         // For example, a sum of 0x50 gives a check of 0x4F.
         r.bytes(kVideo, b << lowByte(sum(b, 2, 7) - 1));
     }},
    {"VGA-32", false, [](Row& r) { r.text(kRgbDvi, lit("A") + decPad(r.out, 2) + decPad(r.i, 2)); }},
    {"VGA-XY", false, [](Row& r) { sendXyFrames(r, kVideo); }},
    {"VGA-RZ", false, [](Row& r) {
         r.text(kRgbDvi, lit("G") + decPad(r.out, 2) + lit("<") + decPad(r.i, 2) + lit("\r"));
     }},
    {"VGA-33", false, [](Row& r) { r.bytes(kVideo, {lowByte(r.i), highByte(r.i), 0x81, r.out, 0x00, 0x00}); }},
    // An 8 x 8 matrix: other numbers have no command.
    {"VM0808", false, [](Row& r) {
         // The range keeps both numbers to one digit, so with the fixed 0 in front each becomes
         // two. Input 3, output 5 give swi03o05Skip.
         if (r.out >= 1 && r.out <= 8 && r.i >= 1 && r.i <= 8)
             r.text(kRgbDvi, lit("swi0") + dec(r.i) + lit("o0") + dec(r.out) + lit("Skip\r"));
     }},
    {"COOLCOLPR2", false, [](Row& r) { zulFrame(r, 0x05); }},
    // The check is the sum of the characters after "$": ID 01, input 2,
    // output 3 give "$1401010203EC#".
    {"VGA-34", false, [](Row& r) {
         const QString body = lit("14") + r.idText() + lit("01") + decPad(r.i, 2) + decPad(r.out, 2);
         int s = 0;
         // Each character counts by its unsigned byte value.
         for (char c : textBytes(body))
             s += uchar(c);
         r.text(kRgbDvi, lit("$") + body + hex2(s) + lit("#"));
     }},
    {"SISO", false, [](Row& r) { sendBaxall2Frame(r, kRgbDvi); }},
};

}  // namespace

// The VGA list, one row per protocol in list order.
std::span<const ProtocolRow> vgaRows()
{
    // Callers get the rows in kRows order, with duplicate names such as SISO kept as separate
    // entries.
    return kRows;
}

}  // namespace qv::matrix
