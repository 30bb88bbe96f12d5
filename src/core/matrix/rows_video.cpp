/*
 * Builds the video protocol table: each row encodes one crosspoint of the Row (input r.i, output
 * index r.o, output number r.out) as a text command or a byte frame. Frames that end in a check
 * append a sum, sum7 or xorOf value over a stated range of positions, counted from 1. Shared
 * functions at the top (acv, baxall2, zulAv, jcAv) are each reused by two or three rows, so those
 * rows send identical output. Most rows write to kVideo, and a few write to the RGB/DVI port or go
 * through the net-aware calls. videoRows returns the table in order.
 */
#include "matrix/row_shapes.h"
#include "matrix/shared_frames.h"

namespace qv::matrix {

namespace {

// Rows that other positions repeat.

void acv(Row& r)
{
    // ACV and 老3000 share this. The check sums positions 2 to 6, leaving the 0xF4 lead out.
    Bytes b{0xF4, r.i, 0x21, r.out, 0x00, 0x00};
    r.bytes(kVideo, b << sum(b, 2, 6));
}

void baxall2(Row& r)
{
    // baxall2 and SISO both send this frame on the video port.
    sendBaxall2Frame(r, kVideo);
}

void zulAv(Row& r)
{
    const auto id = r.id();
    if (!id)
        return;
    // ZUL-AV and COOLCOLPR2 share this frame, with command 0x05. Nothing is sent without an ID.
    r.bytes(kVideo, {0xFF, *id, 0x05, r.i, r.out, 0xAA});
}

void jcAv(Row& r)
{
    // JC-AV, AV-BK and AV-BKV all send this same text.
    r.text(kVideo, idOutInText(r.idText(), r.out, r.i, "<"));
}

// flowvia and flowvia-T address the matrix by the HDMI ID.
void flowvia(Row& r, const char* command)
{
    // This is the video form of the helper: the prefix is "PA" and the ID comes from the HdmiId
    // field.
    const auto t = portPairText(r, lit("PA") + r.field(Field::HdmiId) + lit(command));
    if (t)
        r.textRgbDviNet(*t);
}

const ProtocolRow kRows[] = {
    {"VINET", false, [](Row& r) {
         // The zero-based input comes before the output index, with the sum7 check last.
         Bytes b{0xFC, 0x01, 0x00, r.i - 1, r.o, 0x01};
         r.bytes(kVideo, b << sum7(b, 1, 6));
     }},
    {"PELCO", false, [](Row& r) { r.text(kVideo, decByte(r.out) + lit("Ma") + decByte(r.i) + lit("#a")); }},
    {"ACV", false, acv},
    {"Infinova", false, [](Row& r) {
         const auto start = r.number(Field::OutStart);
         // The output index is offset by OutStart and wrapped to a byte. Start 10 and index 3 give
         // 13, and start 255 and index 2 give 1.
         if (start)
             r.text(kVideo, dec(int((qint64(*start) + r.o) & 0xFF)) + lit("Ma") + decByte(r.i) + lit("#a"));
     }},
    {"Samplex", false, [](Row& r) {
         const auto t = portPairText(r, lit("PA") + r.idText() + lit("SW"));
         if (t)
             r.text(kVideo, *t);
     }},
    {"shenshiyin", false, [](Row& r) {
         const bool high = r.i >= 128;
         // Inputs from 128 set a 0x80 flag byte and send the remainder. Input 130 gives 0x80 then
         // 2.
         Bytes b{0xF6, 0x88, high ? 0x80 : 0x00, high ? r.i - 128 : r.i, r.out, 0x01};
         r.bytes(kVideo, b << sum7(b, 2, 6));
     }},
    {"AV01", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // The output index and zero-based input pair appears twice, and the check covers all nine
         // bytes.
         Bytes b{0x96, *id, 0x01, 0x06, 0xA4, r.o, r.i - 1, r.o, r.i - 1};
         r.bytes(kVideo, b << sum(b, 1, 9));
     }},
    {"AV02", false, [](Row& r) {
         const auto id = r.id();
         if (id)
             r.bytes(kVideo, {0xFF, *id, 0x03, r.i, r.out, 0xAA});
     }},
    {"AV03", false, sendAdtFrame},
    {"AV04", false, [](Row& r) {
         // Three separate writes: 0x02, then the text, then 0x03. AV-21 sends the same characters
         // as a single frame.
         r.bytes(kVideo, {0x02});
         r.text(kVideo, lit("00F") + hex2(r.i) + hex2(r.out));
         r.bytes(kVideo, {0x03});
     }},
    {"PEARMAIN", false, [](Row& r) {
         const auto cid = r.number(Field::CustomerId);
         // Both CustomerId and the ID are required. Missing either one sends nothing.
         if (!cid)
             return;
         const auto vid = r.id();
         if (!vid)
             return;
         // The fields are zero-padded to 2, 3, 3 and 4 digits. Customer 1, ID 2, output 3 and
         // input 4 give N010020030004 before the fixed tail.
         r.text(kVideo, lit("N") + decPad(*cid, 2) + decPad(*vid, 3) + decPad(r.out, 3) + decPad(r.i, 4)
                            + lit("031000000B"));
     }},
    {"BAXALL", false, [](Row& r) {
         Bytes b{0xF3, 0x00, r.i, 0x22, r.out, 0x00, 0x00};
         // The input is a single byte here. The check sums positions 2 to 7, skipping 0xF3.
         r.bytes(kVideo, b << sum(b, 2, 7));
     }},
    {"TIANDY", false, [](Row& r) {
         const auto cid = r.number(Field::CustomerId);
         // CustomerId fills the byte that VGA-27 takes from the ID.
         if (cid)
             r.bytes(kVideo, {0xFA, 0xFA, 0x0C, 0x81, 0xC0, highByte(r.out), lowByte(r.out), highByte(r.i),
                              lowByte(r.i), *cid, 0xFD, 0xFD});
     }},
    {"JC-AV", false, jcAv},
    {"AV05", false, [](Row& r) {
         r.text(kVideo, lit("*") + decBytePad(r.i, 2) + lit("V") + decBytePad(r.out, 2) + lit("#"));
     }},
    {"GALAXY", false, [](Row& r) {
         // The output index and zero-based input are written as hex2 text between AS01V and T.
         const QString middle = lit("AS01V") + hex2(r.o) + hex2(r.i - 1) + lit("T");
         Bytes b{0x01};
         for (char c : textBytes(middle))
             b << int(uchar(c));
         // Position 1 holds the 0x01 lead, so with two-character hex2 fields, positions 2 to 11
         // are exactly the text after it.
         const int x = xorOf(b, 2, 11);
         // The XOR goes out as two hex characters, and 0x04 then closes the frame.
         for (char c : hex2(x).toLatin1())
             b << int(uchar(c));
         r.bytes(kVideo, b << 0x04);
     }},
    {"BR", false, [](Row& r) {
         const auto id = r.id();
         // This is the a0Frame shape with command 0xA0, sent on the video port.
         if (id)
             r.bytes(kVideo, {0x96, *id, 0x01, 0x04, 0xA0, r.o, r.i - 1, 0x00});
     }},
    {"TTAV", false, [](Row& r) { r.text(kVideo, ttavText(r.idText(), r.out, r.i)); }},
    {"baxall2", false, baxall2},
    {"MK", false, [](Row& r) {
         const auto id = r.id();
         if (id)
             r.bytes(kVideo, {0xBB, 0x04, *id, 0x01, r.i, r.out, 0x55});
     }},
    {"QVM", true, [](Row& r) { r.text(kVideo, decByte(r.i) + lit("V") + decByte(r.out)); }},
    {"Zhaoke", false, [](Row& r) {
         const auto id = r.id();
         if (id)
             r.bytes(kVideo, {0xFF, *id, 0x32, r.i, r.out, 0xAA});
     }},
    {"FTE", false, [](Row& r) { sendBb02Frames(r, kVideo, 300, false); }},
    // The output index itself, not the output number.
    {"GE", false, [](Row& r) { r.text(kVideo, decPad(r.o, 2) + lit("#") + decPad(r.i, 3) + lit("~")); }},
    {"PanGu", false, [](Row& r) {
         const auto id = r.id();
         if (id)
             r.bytes(kVideo, {0xBB, *id, r.i - 1, r.o});
     }},
    {"ZUL", false, [](Row& r) {
         // ZUL takes its ID from the VgaId field rather than from r.id().
         const auto id = r.number(Field::VgaId);
         if (id)
             r.bytes(kVideo, {0xFF, *id, 0x04, r.i, r.out, 0xAA});
     }},
    {"flowvia", true, [](Row& r) { flowvia(r, r.ctx.lastUnit ? "WS" : "WW"); }},
    {"flowvia-T", true, [](Row& r) { flowvia(r, "SW"); }},
    {"Creator", false, [](Row& r) { r.text(kVideo, dec(r.i) + lit("V") + dec(r.out) + lit(".")); }},
    {"TIDE-AV", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         Bytes b{0xBA, *id, 0x01, 0x04, 0xA1, r.o, r.i - 1};
         r.bytes(kVideo, b << sum(b, 1, 7));
     }},
    {"AV-07", false, [](Row& r) {
         Bytes b{0xBB, 0x01, r.out, lowByte(r.i), highByte(r.i), 0x00, 0x00};
         r.bytes(kVideo, b << sum(b, 1, 7));
     }},
    {"AV-08", false, [](Row& r) { sendBb02Frames(r, kVideo, 500, true); }},
    {"AV-09", false, [](Row& r) {
         // The first number is the input modulo 4. Input 6 and output 2 give &2+6B2.
         r.text(kVideo, lit("&") + dec(r.i % 4) + lit("+") + dec(r.i) + lit("B") + dec(r.out));
     }},
    {"ADT", false, sendAdtFrame},
    {"MatrixVII", false, [](Row& r) {
         // The ID comes from VgaId and the frame goes to the RGB/DVI port, even though the row
         // sits in the video list.
         const auto id = r.number(Field::VgaId);
         if (id)
             r.bytes(kRgbDvi, {0x96, *id, 0x01, 0x04, 0xA2, r.o, r.i - 1, 0x00});
     }},
    {"AV-10", false, [](Row& r) { r.text(kRgbDvi, dec(r.i) + lit("b") + dec(r.out) + lit(".")); }},
    {"AV-11", false, [](Row& r) {
         Bytes b{0xF2, 0x00, r.i, 0x21, r.out, 0x00, 0x01};
         r.bytes(kVideo, b << sum(b, 2, 6));
     }},
    {"AV-12", false, [](Row& r) {
         // The second byte carries bits 16 to 23 of the input, and the third byte carries the
         // input itself.
         Bytes b{0xF4, (r.i >> 16) & 0xFF, r.i, 0x21, r.out, 0x00, 0x00, 0x00, 0x00};
         r.bytes(kVideo, b << sum(b, 2, 9));
     }},
    {"AV-13", false, [](Row& r) { r.text(kVideo, dec(r.i) + lit("X") + dec(r.out) + lit(".")); }},
    {"AV-14", false, [](Row& r) {
         // This is AV-07's shape, but with the output index and the zero-based input split low
         // byte first.
         Bytes b{0xBB, 0x01, r.o, lowByte(r.i - 1), highByte(r.i - 1), 0x00, 0x00};
         r.bytes(kVideo, b << sum(b, 1, 7));
     }},
    {"SYYT", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // Four 0xFF and two 0x00 lead bytes come before the fields.
         Bytes b{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x20, *id, 0x00, r.out, r.i, 0x80};
         // xorOf covers positions 5 to 12. Three fixed bytes follow the check.
         r.bytes(kVideo, b << xorOf(b, 5, 12) << 0xFE << 0xEE << 0xEE);
     }},
    {"AV-15", false, [](Row& r) { r.text(kVideo, lit("<") + dec(r.i) + lit(",") + dec(r.out) + lit(",V>")); }},
    {"VAX", false, [](Row& r) { r.text(kVideo, decBytePad(r.out, 2) + decBytePad(r.i, 2) + lit("C")); }},
    {"TMX", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // The output index and zero-based input are written three times. The check skips the 0xEB
         // lead, and the frame goes to RGB/DVI.
         Bytes b{0xEB, *id, 0x02, 0x08, r.o, r.i - 1, r.o, r.i - 1, r.o, r.i - 1};
         r.bytes(kRgbDvi, b << sum(b, 2, 10));
     }},
    {"Av-jincan", false, [](Row& r) { sendJincanFrame(r, kVideo); }},
    {"ACV-NEW", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         Bytes b{0xF4, r.i, 0x21, r.out, *id, 0x00};
         // The check is the sum of positions 2 to 6 XORed with 0x4D, and the input's highByte is
         // appended after it.
         r.bytes(kVideo, b << (sum(b, 2, 6) ^ 0x4D) << highByte(r.i));
     }},
    {"AV-17", false, [](Row& r) { sendAv17Frames(r, kVideo, Field::VideoId); }},
    {"ANT-AV", false, [](Row& r) {
         r.text(kVideo, lit("!") + r.idText() + lit(":V") + decByte(r.i) + lit("*") + decByte(r.out) + lit("~"));
     }},
    {"AV-18", false, [](Row& r) {
         r.text(kVideo, lit("*") + decBytePad(r.out, 2) + lit("[") + decBytePad(r.i, 2) + lit("!"));
     }},
    {"ZUL-AV", false, zulAv},
    {"AV-19", false, [](Row& r) {
         // The zero-based input splits into a block of 32 and a remainder. Input 40 gives 1 and 7.
         Bytes b{0xF8, 0x01, (r.i - 1) / 32, (r.i - 1) % 32, r.o, 0x00};
         r.bytes(kVideo, b << sum7(b, 1, 6));
     }},
    {"AV-20", false, [](Row& r) { sendDigitPairFrame(r, kVideo); }},
    {"AV-21", false, [](Row& r) {
         Bytes b{0x02};
         // Each character of the 00F text becomes one byte between 0x02 and 0x03.
         for (char c : (lit("00F") + hex2(r.i) + hex2(r.out)).toLatin1())
             b << int(uchar(c));
         r.bytes(kVideo, b << 0x03);
     }},
    {"AV-22", false, [](Row& r) {
         Bytes b{0xA5, lowByte(r.i), highByte(r.i), 0x81, r.out, 0x00, 0x00};
         // Low byte of the input comes first. The check sums positions 2 to 7.
         r.bytes(kVideo, b << sum(b, 2, 7));
     }},
    {"TMX", false, [](Row& r) { sendEb02Frame(r, kVideo, false); }},
    {"DJ", false, [](Row& r) { r.text(kVideo, decByte(r.i) + lit("*") + decByte(r.out) + lit("%")); }},
    {"Andy", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         Bytes b{0xF4, lowByte(r.i), 0x21, r.out, *id, 0x00, 0x00, highByte(r.i)};
         // b[6] is position 7, which lies between the summed ranges 2 to 6 and 8. The placeholder
         // is therefore never counted in the check it is replaced by.
         b[6] = ((sum(b, 2, 6) + sum(b, 8, 8)) % 256) ^ 0x4D;
         r.bytes(kVideo, b);
     }},
    {"AV-24", false, [](Row& r) {
         Bytes b{0xFF, 0x00, 0x11, highByte(r.i), lowByte(r.i), r.out, 0x55};
         // The input is high byte first. The check skips the 0xFF lead.
         r.bytes(kVideo, b << sum(b, 2, 7));
     }},
    {"AV-25", false, [](Row& r) { r.text(kVideo, lit("<") + dec(r.i) + lit(",") + dec(r.out) + lit(",A>")); }},
    {"AV-26", false, [](Row& r) {
         Bytes b{0xFC, 0x01, highByte(r.i - 1), lowByte(r.i - 1), r.o, 0x01};
         // The zero-based input is high byte first. sum(b, 1, 6) covers the whole frame, lead
         // included.
         r.bytes(kVideo, b << sum(b, 1, 6));
     }},
    {"AV-BK", false, jcAv},
    {"AV-BKV", false, jcAv},
    // One batch frame per execute instead (see batch.h).
    {"AV-27", false, [](Row&) {}},
    {"AV-28", false, [](Row& r) { r.bytes(kVideo, wrvxFrame("WRN", r.o, r.i, CheckForm::Hex)); }},
    {"AV-29", false, [](Row& r) { r.text(kVideo, lit("SWITCH ") + dec(r.i) + lit(",") + dec(r.out)); }},
    {"AV-30", false, [](Row& r) {
         // The output index and zero-based input are both split high then low, with the sum7 check
         // over positions 2 to 6.
         Bytes b{0xFF, 0xA5, highByte(r.o), lowByte(r.o), highByte(r.i - 1), lowByte(r.i - 1)};
         r.bytes(kVideo, b << sum7(b, 2, 6));
     }},
    {"AV-31", false, [](Row& r) {
         Bytes b{0xF8, lowByte(r.i), highByte(r.i), 0x81, r.out, 0x00, 0x00};
         // The shape is AV-22's with an 0xF8 lead.
         r.bytes(kVideo, b << sum(b, 2, 7));
     }},
    {"AV-32", false, [](Row& r) { r.text(kVideo, lit("LCM ") + dec(r.i) + lit(" ") + dec(r.out) + lit("\r")); }},
    {"AV-33", true, [](Row& r) {
         const auto t = portPairText(r, lit("PV") + r.idText() + lit("SW"));
         if (t)
             r.text(kRgbDvi, *t);
     }},
    {"AV-34", false, [](Row& r) { sendChannelText(r, kRgbDvi); }},
    {"AV-35", false, [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         // The ID fills the last byte before the check, which sums positions 2 to 7.
         Bytes b{0xA5, lowByte(r.i), highByte(r.i), 0x81, r.out, 0x00, *id};
         r.bytes(kVideo, b << sum(b, 2, 7));
     }},
    // The channel of the main window's matrix input box, not the input.
    {"AV-36", false, [](Row& r) {
         const int c = r.ctx.channelPosition + 1;
         Bytes b{0xFF, lowByte(c), highByte(c), 0x81, r.out, 0x00, 0x00};
         // Channel position 0 is sent as 1, low byte first.
         r.bytes(kVideo, b << sum(b, 2, 7));
     }},
    {"AV-XY", false, [](Row& r) { sendXyFrames(r, kVideo); }},
    {"AV-37", false, [](Row& r) {
         Bytes b{0xBB, r.o, r.i - 1};
         // This is the VGA06 frame, sent on the video port.
         r.bytes(kVideo, b << sum7(b, 1, 3) << 0x99);
     }},
    {"老3000", false, acv},
    {"BNC", false, [](Row& r) {
         // Unlike AV-36, BNC sends channelPosition without adding 1, after the output index.
         const int c = r.ctx.channelPosition;
         Bytes b{0xBB, 0x01, r.o, lowByte(c), highByte(c), 0x00, 0x00};
         r.bytes(kVideo, b << sum(b, 1, 7));
     }},
    {"COOLCOLPR2", false, zulAv},
    {"SISO", false, baxall2},
};

}  // namespace

// The video list, one row per protocol in list order.
std::span<const ProtocolRow> videoRows()
{
    // The rows come back in kRows order, and both TMX entries stay as separate rows.
    return kRows;
}

}  // namespace qv::matrix
