#include "matrix/shared_frames.h"

namespace qv::matrix {

namespace {

constexpr PortId kRgb = PortId::RgbDvi;

// {n'} and {n':2}: the number modulo 256 in decimal.
QString low(int n)
{
    return dec(lowByte(n));
}
QString low2(int n)
{
    return decPad(lowByte(n), 2);
}

// "<head><HDMI ID><word>" IN OUT "NT" on RGB/DVI/net; the flowvia rows of this
// list address the matrix by the HDMI ID.
void flowvia(Row& r, const QString& word)
{
    const auto in = r.inText();
    const auto out = in ? r.outText() : std::nullopt;
    if (!out)
        return;
    r.textRgbDviNet(QStringLiteral("PD%1%2%3%4NT").arg(r.field(Field::HdmiId), word, *in, *out));
}

void jcText(Row& r)
{
    r.text(kRgb, QStringLiteral("%1%2<%3!").arg(r.idText(), low2(r.out), low2(r.i)));
}

void idInOut(Row& r, int command)
{
    if (const auto id = r.id())
        r.bytes(kRgb, {0xFF, *id, command, r.i, r.out, 0xAA});
}

const ProtocolRow kRows[] = {
    {"DVI-01", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1,%2,V").arg(dec(r.i - 1), dec(r.o))); }},
    {"flowvia", true, [](Row& r) { flowvia(r, r.ctx.lastUnit ? QStringLiteral("WS") : QStringLiteral("WW")); }},
    {"flowvia-T", true, [](Row& r) { flowvia(r, QStringLiteral("SW")); }},
    {"DVI-03", false, [](Row& r) { r.bytes(kRgb, {0xBB, 0x00, r.i - 1, r.o}); }},
    {"DVI-04", false, [](Row& r) { r.text(PortId::Video, QStringLiteral("%1V%2.").arg(low(r.i), low(r.out))); }},
    {"DVI-05", false, [](Row& r) { sendAv17Frames(r, kRgb, Field::DviId); }},
    {"ANT-DVI", false,
     [](Row& r) { r.text(kRgb, QStringLiteral("!%1:D%2*%3~").arg(r.idText(), dec(r.i), dec(r.out))); }},
    {"DVI-06", false, [](Row& r) { r.text(kRgb, QStringLiteral("*%1D%2#").arg(low2(r.i), low2(r.out))); }},
    {"DVI-07", false,
     [](Row& r) {
         if (const auto id = r.id())
             r.bytes(kRgb, {0x23, *id, 0x00, 0x03, 0x04, r.o, r.i - 1, 0x56, 0xFF});
     }},
    {"DVI-08", false, [](Row& r) { r.text(kRgb, QStringLiteral("#105V00") + low2(r.i)); }},
    {"DVI-09", false,
     [](Row& r) { r.text(kRgb, QStringLiteral("<SWCH,%1,%2,0,%3>").arg(r.idText(), dec(r.i), dec(r.out))); }},
    {"DVI-10", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1X%2.").arg(low(r.i), low(r.out))); }},
    {"JC-DVI", false, jcText},
    {"DVI-12", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1,%2,V").arg(dec(r.i), dec(r.out))); }},
    {"DVI-13", false,
     [](Row& r) { r.text(kRgb, QStringLiteral("@%1,%2V%3!").arg(r.idText(), low2(r.i), low2(r.out))); }},
    {"DJ", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1*%2%").arg(low(r.i), low(r.out))); }},
    {"DVI-BK  ", false, jcText},
    {"DVI-15", false, [](Row& r) { r.bytes(kRgb, {0xC8, 0xA5, 0x00, 0x01, r.i, r.out, 0x55, 0xAA}); }},
    {"DVI-16", false, [](Row& r) { r.bytes(kRgb, wrvxFrame("WRV", r.o, r.i, CheckForm::Hex)); }},
    {"DVI-17", false, [](Row& r) { r.text(kRgb, QStringLiteral("<swit,%1,%2>").arg(low(r.out), low(r.i))); }},
    {"DVI-18", false,
     [](Row& r) {
         if (const auto id = r.id())
             r.bytes(kRgb, {0xFA, 0xFA, 0x0C, 0x81, 0xC0, highByte(r.out), lowByte(r.out), highByte(r.i),
                            lowByte(r.i), *id, 0xFD, 0xFD});
     }},
    {"DVI-19", false,
     [](Row& r) {
         if (const auto id = r.id())
             r.bytes(kRgb, {0xF6, *id, 0x01, 0x04, 0xA1, r.o, r.i - 1, 0x00});
     }},
    {"DVI-20", false, [](Row& r) { r.text(kRgb, QStringLiteral("%1%2C").arg(low2(r.out), low2(r.i))); }},
    {"DVI-21", true,
     [](Row& r) {
         const auto in = r.inText();
         const auto out = in ? r.outText() : std::nullopt;
         if (out)
             r.text(kRgb, QStringLiteral("PV%1SW%2%3NT").arg(r.idText(), *in, *out));
     }},
    {"SISO", false,
     [](Row& r) {
         const auto id = r.id();
         if (!id)
             return;
         Bytes b{0xF2, highByte(r.i), lowByte(r.i), 0x22, r.out, 0x00, *id};
         r.bytes(kRgb, b << xorOf(b, 2, 7));
     }},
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
