/*
 * Row carries out one protocol row for a switch. It holds the output index, input number and
 * output number, converts typed matrix settings on demand, and sends bytes or text through the
 * Plan. Each write is echoed to the log when the row or the login asks. A failed conversion stops
 * the plan with a two-language message, and once stopped every number request gives none at once.
 * The free helpers build the checksums and number texts the row tables use.
 */
#include "matrix/row.h"

#include "config/configstore.h"

#include <QStringEncoder>
#include <QStringList>

namespace qv::matrix {

FieldName fieldCaption(Field f)
{
    switch (f) {
    case Field::VideoId: return {QStringLiteral("视频矩阵ID video_id"), QStringLiteral("Video Matrix ID video_id")};
    case Field::VgaId: return {QStringLiteral("VGA矩阵ID vga_id"), QStringLiteral("VGA Matrix ID vga_id")};
    case Field::DviId: return {QStringLiteral("DVI矩阵ID dvi_id"), QStringLiteral("DVI Matrix ID dvi_id")};
    case Field::HdmiId: return {QStringLiteral("HDMI ID HDMI_id"), QStringLiteral("HDMI ID HDMI_id")};
    case Field::CustomerId: return {QStringLiteral("用户ID use_id"), QStringLiteral("Customer ID use_id")};
    case Field::Temporary: return {QStringLiteral("临时窗口 临时"), QStringLiteral("Temporary window 临时")};
    case Field::OutStart:
        return {QStringLiteral("矩阵输出起始端口 mux_out0"), QStringLiteral("Matrix output start port mux_out0")};
    case Field::InStart:
        return {QStringLiteral("矩阵输入起始端口 mux_in0"), QStringLiteral("Matrix input start port mux_in0")};
    }
    return {};
}

FieldName notANumberMessage(const QString& text, Field f)
{
    const FieldName name = fieldCaption(f);
    return {QStringLiteral("“%1”不是有效的整数（%2）").arg(text, name.chinese),
            QStringLiteral("'%1' is not a valid integer value (%2)").arg(text, name.english)};
}

std::optional<int> settingOrStop(Plan& plan, const QString& text, Field f)
{
    const auto value = parseInteger(text);
    if (!value) {
        const FieldName m = notANumberMessage(text, f);
        // The caller gets none back after the stop and must return without writing.
        plan.stop(m.chinese, m.english);
    }
    return value;
}

// Members start in declaration order, o before out, so out can be built from o; o + 1 wraps
// through Number, so an o of INT_MAX gives an out of INT_MIN instead of overflowing.
Row::Row(Plan& plan, const SwitchContext& c, Family f, int oIndex, int input, bool alwaysEcho)
    : ctx(c)
    , family(f)
    , o(oIndex)
    , i(input)
    , out(o + 1)
    , plan_(plan)
    , alwaysEcho_(alwaysEcho)
{
}

QString Row::field(Field f) const
{
    return settingText(ctx.settings, f);
}

QString settingText(const MatrixSettings& s, Field f)
{
    switch (f) {
    case Field::VideoId: return s.videoId;
    case Field::VgaId: return s.vgaId;
    case Field::DviId: return s.dviId;
    case Field::HdmiId: return s.hdmiId;
    case Field::CustomerId: return s.customerId;
    case Field::Temporary: return s.temporary;
    case Field::OutStart: return s.outStart;
    case Field::InStart: return s.inStart;
    }
    return {};
}

Field Row::familyId() const
{
    // Any other family, SDI and None included, uses the video matrix ID.
    switch (family) {
    case Family::Vga: return Field::VgaId;
    case Family::Dvi: return Field::DviId;
    case Family::Hdmi: return Field::HdmiId;
    default: return Field::VideoId;
    }
}

std::optional<Number> Row::number(Field f)
{
    // Checked first so that a row converting several settings adds only the first stop message.
    if (stopped())
        return std::nullopt;
    if (const auto n = settingOrStop(plan_, field(f), f))
        return Number(*n);
    return std::nullopt;
}

std::optional<QString> Row::inText()
{
    const auto start = number(Field::InStart);
    if (!start)
        return std::nullopt;
    const QString digits = dec(int((qint64(*start) + int(i) - 1) & 0xFF));  // any typed start, no overflow
    // The leading 0 depends on i, not on the digits: start 1 and i 3 give (1 + 3 - 1) = 3 and then
    // "03".
    return i <= 9 ? QStringLiteral("0") + digits : digits;
}

std::optional<QString> Row::outText()
{
    const auto start = number(Field::OutStart);
    if (!start)
        return std::nullopt;
    // o counts from 0, so no minus one here: start 1 and out 1 give 1 and then "01".
    const QString digits = dec(int((qint64(*start) + int(o)) & 0xFF));
    return out <= 9 ? QStringLiteral("0") + digits : digits;
}

bool Row::stopped() const
{
    return plan_.stopped();
}

void Row::send(PortId port, const QByteArray& bytes, const QString& echo)
{
    plan_.write(port, bytes);
    if (echoes())
        plan_.log(echo);
}

void Row::sendRgbDviNet(const QByteArray& bytes, const QString& echo)
{
    if (ctx.link.mode == LinkMode::Serial) {
        send(PortId::RgbDvi, bytes, echo);
        return;
    }
    // In network mode without a client nothing is written and nothing is logged.
    if (!ctx.link.networkClient)
        return;
    networkSend(plan_, bytes);
    if (echoes())
        plan_.log(echo);
}

void Row::bytes(PortId port, const Bytes& b)
{
    send(port, toWire(b), bytesEcho(b));
}

void Row::text(PortId port, const QString& ascii)
{
    send(port, textBytes(ascii), ascii);
}

void Row::rawText(PortId port, const QByteArray& bytes)
{
    send(port, bytes, QString::fromLatin1(bytes));
}

void Row::bytesRgbDviNet(const Bytes& b)
{
    sendRgbDviNet(toWire(b), bytesEcho(b));
}

void Row::textRgbDviNet(const QString& ascii)
{
    sendRgbDviNet(textBytes(ascii), ascii);
}

void Row::pause(int ms)
{
    plan_.pause(ms);
}

void Row::log(const QString& line)
{
    plan_.log(line);
}

int sum(const Bytes& b, int from, int to)
{
    int s = 0;
    // QList::value gives 0 for an index past the end, so a range beyond the template adds nothing;
    // positions are 1-based, hence k - 1.
    for (int k = from; k <= to; ++k)
        s += b.value(k - 1) & 0xFF;
    return s & 0xFF;
}

int sum7(const Bytes& b, int from, int to)
{
    return sum(b, from, to) & 0x7F;
}

int xorOf(const Bytes& b, int from, int to)
{
    int x = 0;
    for (int k = from; k <= to; ++k)
        x ^= b.value(k - 1) & 0xFF;
    return x;
}

int lowByte(int n)
{
    return n & 0xFF;
}

int highByte(int n)
{
    return (n >> 8) & 0xFF;
}

QString dec(int n)
{
    return QString::number(n);
}

QString decPad(int n, int width)
{
    // In 64 bits: the lowest int has no positive counterpart in 32.
    if (n < 0)
        return QStringLiteral("-") + QStringLiteral("%1").arg(-qint64(n), width - 1, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

QString hex2(int n)
{
    // Masked first, so 0x1AB gives "AB" and -1 gives "FF".
    return QStringLiteral("%1").arg(n & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString bytesEcho(const Bytes& b)
{
    QStringList parts;
    for (int v : b)
        parts << hex2(v);
    return parts.join(u',');
}

QByteArray toWire(const Bytes& b)
{
    QByteArray bytes;
    bytes.reserve(b.size());
    for (int v : b)
        bytes.append(char(v & 0xFF));
    return bytes;
}

QByteArray textBytes(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    // Pure ASCII text gives the same bytes in Latin-1, so the encoder is needed only for other
    // characters.
    if (ascii)
        return text.toLatin1();
    QStringEncoder gbk("GBK");
    // If this Qt build has no GBK codec the encoder is invalid and the text goes out as UTF-8.
    return gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toUtf8();
}

}  // namespace qv::matrix
