/*
 * Implements the frame and text shapes shared by rows of several lists. Each shape takes the Row's
 * numbers, builds a byte template or text, appends any checksum and writes it through the Row.
 * Shapes that carry an ID fetch it with Row::id first and send nothing when that conversion
 * stopped the plan.
 */
#include "matrix/row_shapes.h"

namespace qv::matrix {

Bytes asciiDigits(int n, int places)
{
    Bytes digits;
    int place = 1;
    // place starts at 10^(places-1); with n 123 and two places the first digit is 123/10 = 12,
    // byte 0x3C, the second 123 % 10 = 3, byte 0x33.
    for (int k = 1; k < places; ++k)
        place *= 10;
    for (int k = 0; k < places; ++k, place /= 10) {
        const int d = n / place;
        digits << 0x30 + (k == 0 ? d : d % 10);
    }
    return digits;
}

QString decByte(int n)
{
    return dec(lowByte(n));
}

QString decBytePad(int n, int width)
{
    return decPad(lowByte(n), width);
}

std::optional<QString> portPairText(Row& r, const QString& head)
{
    const auto in = r.inText();
    if (!in)
        return std::nullopt;
    const auto out = r.outText();
    if (!out)
        return std::nullopt;
    return head + *in + *out + QStringLiteral("NT");
}

QString idOutInText(const QString& idText, int out, int i, const char* separator)
{
    return idText + decBytePad(out, 2) + QLatin1String(separator) + decBytePad(i, 2) + QStringLiteral("!");
}

QString ttavText(const QString& idText, int out, int i)
{
    return QStringLiteral("@") + idText + QStringLiteral(",") + decBytePad(i, 2) + QStringLiteral("B")
        + decBytePad(out, 2) + QStringLiteral("!");
}

QString channelCode(const SwitchContext& ctx)
{
    return ctx.channelPosition <= 8 ? QStringLiteral("0") + ctx.channelText : ctx.channelText;
}

void sendBb02Frames(Row& r, PortId port, int pauseMs, bool wideInput)
{
    Bytes output{0xBB, 0x02, 0x01, r.o, 0x00, 0x00, 0x00};
    r.bytes(port, output << sum(output, 1, 7));
    r.pause(pauseMs);
    // in is i - 1; with wideInput an i of 300 gives 299 = 0x12B, sent as 2B then 01, and without
    // it only 2B.
    const int in = r.i - 1;
    Bytes input{0xBB, 0x02, 0x02, lowByte(in), wideInput ? highByte(in) : 0x00, 0x00, 0x00};
    r.bytes(port, input << sum(input, 1, 7));
}

void sendAdtFrame(Row& r)
{
    Bytes b{0xF8, r.i, 0x00, 0x81, r.out, 0x00, 0x00};
    r.bytes(PortId::Video, b << sum(b, 2, 7) << 0xFF);
}

void sendJincanFrame(Row& r, PortId port)
{
    // Above input 256, i - 1 no longer fits a byte: the last byte becomes 0x21, while the input
    // slot keeps only its low bits on the wire.
    Bytes b{0xF4, r.i - 1, 0x21, r.o, 0x00, r.i > 256 ? 0x21 : 0x00};
    r.bytes(port, b << sum(b, 2, 6));
}

void sendBaxall2Frame(Row& r, PortId port)
{
    const auto id = r.id();
    if (!id)
        return;
    Bytes b{0xF2, highByte(r.i), lowByte(r.i), 0x22, r.out, 0x00, *id};
    r.bytes(port, b << xorOf(b, 2, 7));
}

void sendEb02Frame(Row& r, PortId port, bool replaceEb)
{
    const auto id = r.id();
    if (!id)
        return;
    Bytes b{0xEB, *id, 0x02, 0x02, r.o, r.i - 1};
    const int s = sum(b, 2, 6);
    r.bytes(port, b << (replaceEb && s == 0xEB ? 0x14 : s));
}

void sendDigitPairFrame(Row& r, PortId port)
{
    r.bytes(port, Bytes{0x47} << asciiDigits(r.out, 2) << 0x3C << asciiDigits(r.i, 2) << 0x0D);
}

void sendChannelText(Row& r, PortId port)
{
    r.text(port, QStringLiteral("#") + r.idText() + QStringLiteral("05V") + decBytePad(r.out, 2) + channelCode(r.ctx));
}

}  // namespace qv::matrix
