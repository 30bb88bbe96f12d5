#pragma once

// Shapes that rows of the video and VGA lists share. A row that differs from
// its neighbour only by port or by whose ID it carries calls the same shape;
// the family ID comes from the row (Row::id, Row::idText).

#include "matrix/row.h"

namespace qv::matrix {

inline constexpr PortId kVideo = PortId::Video;
inline constexpr PortId kRgbDvi = PortId::RgbDvi;

// A literal part of a text template.
inline QString lit(const char* ascii)
{
    return QLatin1String(ascii);
}

// Digits of n as ASCII bytes ('0' + digit), `places` of them, most significant
// first. The leading place is n divided by its place value and not reduced, so
// a number too large for its places gives a byte past '9', as the matrices'
// own tools compute it.
Bytes asciiDigits(int n, int places);

// {n'} and {n':k}: n modulo 256 as decimal text, unpadded or zero-padded.
QString decByte(int n);
QString decBytePad(int n, int width);

// head + IN + OUT + "NT", IN and OUT from the start ports. Empty on a stop.
std::optional<QString> portPairText(Row& r, const QString& head);

// ID {out':2} separator {i':2} "!" (JC-AV, AV-BK, VGA-BK and their kin).
QString idOutInText(const QString& idText, int out, int i, const char* separator);

// "@" ID "," {i':2} "B" {out':2} "!"
QString ttavText(const QString& idText, int out, int i);

// The text of the main window's matrix input box, with a "0" in front while
// its position is 8 or less (the first nine channels).
QString channelCode(const SwitchContext& ctx);

// BB 02 01 o 00 00 00 S, the pause, BB 02 02 (i-1) [(i-1)H] 00 00 [00] S;
// each S over bytes 1-7. wideInput sends (i-1) as low and high byte.
void sendBb02Frames(Row& r, PortId port, int pauseMs, bool wideInput);

// F8 i 00 81 out 00 00 S FF, S over bytes 2-7, on the video port.
void sendAdtFrame(Row& r);

// F4 (i-1) 21 o 00 E S; E = 21 above input 256; S over bytes 2-6.
void sendJincanFrame(Row& r, PortId port);

// F2 iH iL 22 out 00 id X, X over bytes 2-7, with the family's ID.
void sendBaxall2Frame(Row& r, PortId port);

// EB id 02 02 o (i-1) S, S over bytes 2-6, with the family's ID.
// With replaceEb a check byte of EB, which the matrix would take for the
// start of a frame, goes out as 14.
void sendEb02Frame(Row& r, PortId port, bool replaceEb);

// 47, two digits of out, 3C, two digits of i, 0D.
void sendDigitPairFrame(Row& r, PortId port);

// "#" ID "05V" {out':2} followed by the channel code.
void sendChannelText(Row& r, PortId port);

}  // namespace qv::matrix
