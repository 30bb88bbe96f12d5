#include "link/frames.h"

#include <QStringList>

namespace qv {

int unitAddress(int column, int row)
{
    return column * 16 + row;
}

AddressRange selectionRange(const Selection& s)
{
    return {unitAddress(s.left, s.top), unitAddress(s.right, s.bottom)};
}

UnitFrame unitFrame(AddressRange range, int command, int value)
{
    return {kUnitHeader, range.start, range.end, command, value, kTrailer};
}

UnitFrame colourTableFrame(const Selection& s, int command, int value)
{
    const AddressRange r = selectionRange(s);
    return {kColourHeader, r.start, r.end, command, value, kTrailer};
}

UnitFrame identificationCodeFrame(int value)
{
    return {kUnitHeader, 0x55, 0x55, 0x55, value, 0x55};
}

UnitFrame softAddressFrame(int id1, int id2, int row, int column)
{
    return {kUnitHeader, id1, id2, (~id1) & 0xFF, row * 16 + column, (~id2) & 0xFF};
}

QByteArray frameBytes(const UnitFrame& frame)
{
    QByteArray bytes;
    bytes.reserve(6);
    for (int v : frame)
        bytes.append(static_cast<char>(v & 0xFF));
    return bytes;
}

QString frameEcho(const UnitFrame& frame)
{
    QStringList parts;
    for (int v : frame) {
        // Negative values show as their 32-bit two's complement, as the hex
        // formatting of a signed integer does.
        const quint32 u = static_cast<quint32>(v);
        parts << QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return parts.join(u',');
}

}  // namespace qv
