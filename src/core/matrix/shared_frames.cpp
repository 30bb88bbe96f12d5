/*
 * Builds the multi-part frames that several protocol tables share. These are the three-step AV-17
 * exchange with pauses, the doubled XY frame and the WRV/WNN letter frames with a chosen check
 * form. appendText adds a C string character by character.
 */
#include "matrix/shared_frames.h"

#include "matrix/row_shapes.h"

namespace qv::matrix {

namespace {
void appendText(Bytes& b, const char* text)
{
    for (const char* p = text; *p; ++p)
        b << int(uchar(*p));
}
}  // namespace

void sendAv17Frames(Row& r, PortId port, Field idField)
{
    const auto id = r.number(idField);
    if (!id)
        return;
    const auto cid = r.number(Field::CustomerId);
    if (!cid)
        return;
    const int lead = 0x30 + *id;  // any typed ID: a Number sum wraps

    // Every frame is 0x02, the lead byte, a command text, digits, then 0x03. The pauses of 150 and
    // 200 come between the three sends.
    Bytes first{0x02, lead};
    appendText(first, "0CM:W");
    first << asciiDigits(*cid, 2);
    appendText(first, "-86079");
    first << 0x03;
    r.bytes(port, first);
    r.pause(150);

    Bytes second{0x02, lead};
    appendText(second, "0CM:MS");
    second << asciiDigits(r.out, 2) << 0x03;
    r.bytes(port, second);
    r.pause(200);

    Bytes third{0x02, lead};
    appendText(third, "0CM:CS");
    third << asciiDigits(r.i, 3) << 0x03;
    r.bytes(port, third);
}

void sendXyFrames(Row& r, PortId port)
{
    Bytes b{0xAE, 0x9A, 0x04, 0x06, 0x02, r.i - 1, r.o};
    const int s = sum(b, 1, 7);
    // Bytes(b) is an explicit copy, so the output is b, then (s - 4) & 0xFF, then b again, then s.
    r.bytes(port, Bytes(b) << ((s - 4) & 0xFF) << b << s);
}

Bytes wrvxFrame(const char* letters, Number o, Number i, CheckForm check)
{
    Bytes b{0x01};
    appendText(b, letters);
    appendText(b, "x");
    appendText(b, hex2(o).toLatin1().constData());
    appendText(b, "y");
    appendText(b, hex2(i - 1).toLatin1().constData());
    // With two-character hex2 fields, positions 2 to 10 are the letters, x, the o digits, y and
    // the input digits.
    const int x = xorOf(b, 2, 10);
    if (check == CheckForm::Hex)
        appendText(b, hex2(x).toLatin1().constData());
    else if (check == CheckForm::Raw)
        b << x;
    b << 0x04;
    return b;
}

}  // namespace qv::matrix
