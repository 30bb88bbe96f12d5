/*
 * Builds the six-value frames the wall takes and renders them as wire bytes and as echo text. A
 * selection text is parsed into a Selection, whose corners selectionRange turns into unit
 * addresses (column times 16 plus row). The frame builders place a header, two address or id
 * values, a command and a value, and a trailer. frameBytes and frameEcho then render the same
 * frame in two ways.
 */
#include "link/frames.h"

#include <QStringList>

namespace qv {

std::optional<Selection> parseSelectionText(const QString& text)
{
    const QStringList corners = text.split(u':');
    if (corners.size() != 2)
        return std::nullopt;
    int v[4];
    for (int c = 0; c < 2; ++c) {
        const QStringList parts = corners[c].split(u',');
        if (parts.size() != 2)
            return std::nullopt;
        for (int p = 0; p < 2; ++p) {
            bool ok = false;
            v[c * 2 + p] = parts[p].trimmed().toInt(&ok);
            if (!ok || v[c * 2 + p] < 1 || v[c * 2 + p] > 15)
                return std::nullopt;
        }
    }
    // Corners may come in any order: "3,2:1,5" yields left 1, top 2, right 3, bottom 5. Each
    // number is trimmed first, so blanks around it pass.
    return Selection{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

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
    // The third and sixth values are the eight-bit complements of the ids: id1 0x12 gives 0xED.
    // The address here is row times 16 plus column.
    return {kUnitHeader, id1, id2, (~id1) & 0xFF, row * 16 + column, (~id2) & 0xFF};
}

QByteArray frameBytes(const UnitFrame& frame)
{
    QByteArray bytes;
    bytes.reserve(6);
    // Only the low byte goes on the wire, so 0x1D5 is sent as D5.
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
        // Example: 0x1D5 echoes as "1D5" and -1 as "FFFFFFFF".
        parts << QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return parts.join(u',');
}

}  // namespace qv
