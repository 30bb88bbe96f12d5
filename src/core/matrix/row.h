#pragma once

// What a protocol row has at hand: the call's numbers, the settings converted
// on demand, writers that know the ports and the echo rule, and the shared
// checksum and number-format helpers. One row is a few lines over these.

#include "matrix/switchcontext.h"

#include <QList>

#include <optional>
#include <span>

namespace qv::matrix {

// A byte template: values of which the wire carries the low eight bits.
using Bytes = QList<int>;

enum class Field { VideoId, VgaId, DviId, HdmiId, CustomerId, Temporary, OutStart, InStart };

// How a conversion failure names the field: its caption and its cfg.ini key.
FieldName fieldCaption(Field f);
// A setting's text as typed.
QString settingText(const MatrixSettings& settings, Field f);
// The message of a matrix setting that is no number, in each language's own words.
FieldName notANumberMessage(const QString& text, Field f);
// Converts a matrix setting, or ends the plan with the message above.
std::optional<int> settingOrStop(Plan& plan, const QString& text, Field f);

// The first setting the picked protocols convert to a number (in a switch,
// the batch frame or a preset) that holds none, tried as those builders do;
// none when every converted setting is a number.
std::optional<Field> unconvertedSetting(const MatrixSettings& settings);

// An output index, input or output number as a protocol row does sums on it.
// They come from stored map entries and typed channels, so any 32-bit value
// arrives; sums wrap round in 32 bits (the bytes carry the low bits anyway)
// instead of overflowing.
class Number {
public:
    constexpr Number(int value)
        : v_(value)
    {
    }
    constexpr operator int() const { return v_; }

    friend constexpr Number operator+(Number a, Number b) { return wrap(qint64(a.v_) + b.v_); }
    friend constexpr Number operator+(Number a, int b) { return wrap(qint64(a.v_) + b); }
    friend constexpr Number operator+(int a, Number b) { return wrap(qint64(a) + b.v_); }
    friend constexpr Number operator-(Number a, int b) { return wrap(qint64(a.v_) - b); }
    // Sums already done in 64 bits stay there.
    friend constexpr qint64 operator+(qint64 a, Number b) { return a + b.v_; }
    friend constexpr qint64 operator+(Number a, qint64 b) { return a.v_ + b; }
    friend constexpr Number operator*(Number a, int b) { return wrap(qint64(a.v_) * b); }
    friend constexpr Number operator*(int a, Number b) { return wrap(qint64(a) * b.v_); }

private:
    static constexpr int wrap(qint64 v) { return int(quint32(quint64(v))); }
    int v_;
};

class Row {
public:
    Row(Plan& plan, const SwitchContext& ctx, Family family, int o, int i, bool alwaysEcho);

    const SwitchContext& ctx;
    const Family family;
    const Number o;    // output index, from 0
    const Number i;    // input number, from 1
    const Number out;  // o + 1

    // The text of a field exactly as typed, and the family's own ID
    // (video, VGA, DVI or HDMI matrix ID).
    QString field(Field f) const;
    Field familyId() const;
    QString idText() const { return field(familyId()); }

    // A field converted to a number. On failure the plan gets a Stop naming
    // the field and its text, and nullopt comes back: return from the row.
    std::optional<Number> number(Field f);
    std::optional<Number> id() { return number(familyId()); }

    // IN and OUT with the start ports: decimal text of (start + offset) mod 256,
    // with a "0" in front when i (or out) is 9 or less.
    std::optional<QString> inText();
    std::optional<QString> outText();

    // Writers. Each write is echoed into the command log when the row always
    // echoes or the super administrator is logged in: bytes as "FC,01,00",
    // text as the text.
    void bytes(PortId port, const Bytes& b);
    void text(PortId port, const QString& ascii);
    void rawText(PortId port, const QByteArray& bytes);  // text with control characters
    // RGB/DVI/net: the RGB/DVI port on a serial wall link, the network link on a network one.
    void bytesRgbDviNet(const Bytes& b);
    void textRgbDviNet(const QString& ascii);
    void pause(int ms);
    // Adds a log line regardless of the echo rule (batch and extra texts use it).
    void log(const QString& line);

    bool stopped() const;
    bool echoes() const { return alwaysEcho_ || ctx.link.superAdmin; }

private:
    void send(PortId port, const QByteArray& bytes, const QString& echo);
    void sendRgbDviNet(const QByteArray& bytes, const QString& echo);

    Plan& plan_;
    bool alwaysEcho_;
};

// One protocol of a family list.
struct ProtocolRow {
    const char* name;  // the list text, to read the table against the list
    bool alwaysEcho;   // logged whoever is logged in
    void (*build)(Row& row);
};

// The tables, one file per family; position = list position.
std::span<const ProtocolRow> videoRows();
std::span<const ProtocolRow> vgaRows();
std::span<const ProtocolRow> dviRows();
std::span<const ProtocolRow> hdmiRows();
std::span<const ProtocolRow> sdiRows();

// Shared helpers. Ranges are 1-based and inclusive, as the tables number bytes.
int sum(const Bytes& b, int from, int to);   // modulo 256
int sum7(const Bytes& b, int from, int to);  // sum AND 0x7F
int xorOf(const Bytes& b, int from, int to);
int lowByte(int n);
int highByte(int n);  // bits 8-15
QString dec(int n);                 // {n}
QString decPad(int n, int width);   // {n:k}
QString hex2(int n);                // HEX2(n): n mod 256, two upper-case digits
QString bytesEcho(const Bytes& b);  // "FC,01,00"
QByteArray toWire(const Bytes& b);
QByteArray textBytes(const QString& text);  // text templates; non-ASCII ID text in GBK

}  // namespace qv::matrix
