/*
 * Keeps the simulated wall's state and turns each decoded frame into a one-line description. apply
 * dispatches on the frame kind. Unit and colour-table frames go through blockOf to find the units
 * they reach and update each UnitState. Identification and soft-address frames are recorded on the
 * wall, and subtitle text frames are held by offset until a summary frame checks them and
 * assembles the text. report and toJson read the accumulated state back without changing it; the
 * units live in one row-major list sized rows × columns at construction.
 */
#include "sim/wallstate.h"

#include "link/frames.h"
#include "sim/commandnames.h"

#include <QJsonArray>
#include <QStringDecoder>

namespace qv::sim {

namespace {

// "0x" plus two upper-case hex digits for values below 256, e.g. 10 gives "0x0A".
QString hexByte(int v)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

// The rectangle a start/end address pair covers, as 1-based columns c1..c2 and rows r1..r2;
// everyUnit overrides it for the front-end range.
struct Block {
    bool everyUnit = false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    bool holds(int column, int row) const
    {
        return everyUnit || (column >= c1 && column <= c2 && row >= r1 && row <= r2);
    }
};

Block blockOf(int start, int end)
{
    Block b;
    b.everyUnit = start == kFrontEnd.start && end == kFrontEnd.end;
    // Each address byte holds the column in its high nibble and the row in its low one, e.g. start
    // 0x12 and end 0x34 cover columns 1–3 and rows 2–4. A start above the end in either part, such
    // as 0x31 to 0x12, gives an empty block.
    b.c1 = start >> 4;
    b.r1 = start & 0x0F;
    b.c2 = end >> 4;
    b.r2 = end & 0x0F;
    if (b.c1 == 0 || b.r1 == 0 || b.c2 == 0 || b.r2 == 0)
        b.c1 = b.r1 = 16;  // no unit has a zero row or column
    return b;
}

// Control characters shown so that a line stays one line.
QString printable(const QString& text)
{
    // Keeps the text on one line: e.g. a tab becomes "\x09" and DEL becomes "\x7f".
    QString out;
    for (QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Subtitle text travels as big-endian UTF-16 bytes.
QString utf16be(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf16BE);
    return decode(bytes);
}

// A command byte with no name is shown as its hex byte, e.g. "0x11".
QString settingName(int command)
{
    const QString name = commandName(command);
    return name.isEmpty() ? hexByte(command) : name;
}

// "-" means the unit has not yet been told its power.
QString onOff(const std::optional<bool>& v)
{
    return !v ? QStringLiteral("-") : *v ? QStringLiteral("on") : QStringLiteral("off");
}

}  // namespace

// The named ranges are tested before blockOf, so they win over the nibble reading; otherwise e.g.
// start and end 0x12 give "unit 1,2", written column,row.
QString rangeText(int start, int end)
{
    if (start == kWholeWall.start && end == kWholeWall.end)
        return QStringLiteral("whole wall");
    if (start == kFrontEnd.start && end == kFrontEnd.end)
        return QStringLiteral("front end (all units)");
    const Block b = blockOf(start, end);
    if (b.c1 == 16)
        return QStringLiteral("range %1–%2 (no unit address)").arg(hexByte(start), hexByte(end));
    if (start == end)
        return QStringLiteral("unit %1,%2").arg(b.c1).arg(b.r1);
    return QStringLiteral("units %1,%2–%3,%4").arg(b.c1).arg(b.r1).arg(b.c2).arg(b.r2);
}

// Clamped to 1..15 because an address nibble can name only columns and rows 1 to 15. units_ is
// sized from the already clamped rows_ and columns_, which depends on those members being declared
// before units_.
WallState::WallState(int rows, int columns, QString model)
    : rows_(std::clamp(rows, 1, 15))
    , columns_(std::clamp(columns, 1, 15))
    , model_(model.toUpper())
    , units_(rows_ * columns_)
{
}

// Row-major and 1-based: on a wall 4 columns wide, column 2 row 3 is index (3−1)·4 + (2−1) = 9.
// Callers must pass a column and row within the wall.
const UnitState& WallState::unit(int column, int row) const
{
    return units_[(row - 1) * columns_ + (column - 1)];
}

QString WallState::apply(const Decoded& f)
{
    switch (f.kind) {
    case Decoded::Kind::Unit:
        return applyUnitFrame(f, false);
    case Decoded::Kind::ColourTable:
        return applyUnitFrame(f, true);
    case Decoded::Kind::IdentCode: {
        // Only the latest value is kept; the three named values get their own text, and any other
        // value is shown as hex.
        identCode_ = f.at(4);
        switch (identCode_) {
        case idcode::Generate: return QStringLiteral("identification code: generate");
        case idcode::View: return QStringLiteral("identification code: view");
        case idcode::CloseMenu: return QStringLiteral("identification code: close the unit menu (also the subtitle sync)");
        default: return QStringLiteral("identification code: value %1").arg(hexByte(identCode_));
        }
    }
    case Decoded::Kind::SoftAddress: {
        // Byte 4 carries the row in its high nibble and the column in its low one, the opposite
        // order to the range addresses. Every soft-address frame is appended, repeats included, so
        // report lists them in arrival order.
        const SoftAddress a{f.at(1), f.at(2), f.at(4) >> 4, f.at(4) & 0x0F};
        softAddresses_.append(a);
        if (a.row == 0 || a.column == 0)
            return QStringLiteral("soft address off for the unit with codes %1/%2").arg(a.id1).arg(a.id2);
        return QStringLiteral("soft address: the unit with codes %1/%2 becomes row %3, column %4")
            .arg(a.id1)
            .arg(a.id2)
            .arg(a.row)
            .arg(a.column);
    }
    case Decoded::Kind::SubtitleText:
        return applySubtitleText(f);
    case Decoded::Kind::SubtitleSummary:
        return applySubtitleSummary(f);
    case Decoded::Kind::Undecodable:
        break;
    }
    return QStringLiteral("undecodable");
}

QString WallState::applyUnitFrame(const Decoded& f, bool colourTable)
{
    const int start = f.at(1), end = f.at(2), command = f.at(3), value = f.at(4);
    const Block block = blockOf(start, end);
    QString meaning;
    const QString name = commandName(command);
    // A colour-table frame switches on -1, which matches no case, so it always gets the generic
    // name-and-value text, even when its command byte equals a unit command.
    switch (colourTable ? -1 : command) {
    case cmd::Power:
        meaning = value == 1 ? QStringLiteral("power on") : value == 0 ? QStringLiteral("power off")
                                                                         : QStringLiteral("power value %1").arg(value);
        break;
    case cmd::SwitchSource:
        meaning = QStringLiteral("source %1 (%2)").arg(value).arg(sourceName(value, model_));
        break;
    case cmd::Freeze:
        meaning = value ? QStringLiteral("freeze") : QStringLiteral("freeze off");
        break;
    case cmd::SceneSave:
    case cmd::SceneRecall:
    case cmd::SceneShow:
        meaning = name + u' ' + QString::number(value);
        break;
    default:
        meaning = name.isEmpty() ? QStringLiteral("command %1 value %2").arg(hexByte(command)).arg(value)
                                 : QStringLiteral("%1 %2").arg(name).arg(value);
        break;
    }
    // Counts the units the range reaches on this wall, so that a range beyond the wall's size can
    // be flagged in the returned text.
    int reached = 0;
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= columns_; ++column) {
            if (!block.holds(column, row))
                continue;
            ++reached;
            UnitState& u = at(column, row);
            if (colourTable) {
                // Colour-table values go into their own map keyed by command byte and never change
                // power, source or the other settings.
                u.colourTable[command] = value;
                continue;
            }
            switch (command) {
            case cmd::Power:
                // Only 0 and 1 change the power; any other value is reported but leaves the power
                // as it was, unknown included.
                if (value == 0 || value == 1)
                    u.power = value == 1;
                break;
            case cmd::SwitchSource:
                u.source = value;
                break;
            case cmd::Freeze:
                u.frozen = value != 0;
                break;
            // The scene keeps power, source and frozen as they are now; saving scene 0 is stored
            // too, but report shows no "saved scene" for it, since 0 there means none.
            case cmd::SceneSave:
                u.sceneSaved = value;
                u.scenes[value] = {u.power, u.source, u.frozen};
                break;
            // Recall restores source and freeze but not power, and a scene never saved on this
            // unit changes nothing beyond the recalled number.
            case cmd::SceneRecall:
                u.sceneRecalled = value;
                if (u.scenes.contains(value)) {
                    u.source = u.scenes[value].source;
                    u.frozen = u.scenes[value].frozen;
                }
                break;
            case cmd::SceneShow:
                u.sceneShown = value;
                break;
            default:
                u.settings[command] = value;
                break;
            }
        }
    }
    QString text = (colourTable ? QStringLiteral("colour table, ") : QString()) + rangeText(start, end) + QStringLiteral(": ")
                 + meaning;
    // E.g. start and end 0x55 on a 2 × 2 wall name column 5, row 5, which is not there, so the
    // text ends with "(no unit of this 2 x 2 wall)".
    if (reached == 0)
        text += QStringLiteral(" (no unit of this %1 x %2 wall)").arg(rows_).arg(columns_);
    return text;
}

QString WallState::applySubtitleText(const Decoded& f)
{
    Chunk c;
    // The frame carries each two-byte pair swapped (T1 before T0), so bytes 3 and 2 are taken in
    // that order to put the twelve bytes back into text order.
    for (int k = 0; k < 12; k += 2) {
        c.text.append(f.bytes.at(3 + k));
        c.text.append(f.bytes.at(2 + k));
    }
    c.checksum = f.at(14);
    const int offset = f.at(1);
    // A later frame with the same offset replaces the earlier chunk.
    chunks_[offset] = c;
    QByteArray shown = c.text;
    // Trailing zero pairs are trimmed only for the message; the stored chunk keeps all twelve
    // bytes.
    while (shown.endsWith(QByteArray(2, '\0')))
        shown.chop(2);
    return QStringLiteral("subtitle text bytes %1–%2: \"%3\"").arg(offset).arg(offset + 11).arg(printable(utf16be(shown)));
}

QString WallState::applySubtitleSummary(const Decoded& f)
{
    const int length = f.at(12);
    // Rounds up to whole twelve-byte chunks, e.g. length 30 needs the chunks at offsets 0, 12 and
    // 24; length 0 needs none.
    const int chunkCount = (length + 11) / 12;
    QString problem;
    QByteArray text;
    // Bytes 2 to 11 hold one checksum per chunk, ten in all; the first problem found ends the
    // loop.
    for (int k = 0; k < 10 && problem.isEmpty(); ++k) {
        const int expected = f.at(2 + k);
        // Checksum slots past the needed chunks must hold zero.
        if (k >= chunkCount) {
            if (expected != 0)
                problem = QStringLiteral("a checksum for bytes %1–%2, beyond the length").arg(12 * k).arg(12 * k + 11);
            continue;
        }
        const auto it = chunks_.constFind(12 * k);
        if (it == chunks_.cend())
            problem = QStringLiteral("bytes %1–%2 never arrived").arg(12 * k).arg(12 * k + 11);
        else if (it->checksum != expected)
            problem = QStringLiteral("bytes %1–%2 do not match their checksum").arg(12 * k).arg(12 * k + 11);
        else
            text += it->text;
    }
    // Checked after the loop and overriding any earlier problem; byte 12 can reach 255, which
    // would need 22 chunks.
    if (chunkCount > 10)
        problem = QStringLiteral("a length beyond ten text frames");
    // Chunks are dropped whether or not the text was complete, so each subtitle's text frames must
    // arrive again before its next summary.
    chunks_.clear();
    if (!problem.isEmpty())
        return QStringLiteral("subtitle summary, %1 text bytes: incomplete, %2").arg(length).arg(problem);
    // Padding in the last chunk is cut off by the length. A length of 0 still counts as a complete
    // subtitle, so subtitleCount_, not an empty subtitle_, tells whether one arrived.
    subtitle_ = utf16be(text.left(length));
    ++subtitleCount_;
    return QStringLiteral("subtitle summary, %1 text bytes: \"%2\"").arg(length).arg(printable(subtitle_));
}

QString WallState::report() const
{
    QString out = QStringLiteral("wall state, %1 rows x %2 columns; a cell shows power, source and * when frozen\n")
                      .arg(rows_)
                      .arg(columns_);
    // A negative field width pads on the right, so every column starts at a fixed place: 8
    // characters for the row label, 13 per cell.
    out += QStringLiteral("%1").arg(QString(), -8);
    for (int column = 1; column <= columns_; ++column)
        out += QStringLiteral("%1").arg(QStringLiteral("col %1").arg(column), -13);
    // trimmed drops the padding after the last column.
    out = out.trimmed() + u'\n';
    for (int row = 1; row <= rows_; ++row) {
        QString line = QStringLiteral("%1").arg(QStringLiteral("row %1").arg(row), -8);
        for (int column = 1; column <= columns_; ++column) {
            const UnitState& u = unit(column, row);
            const QString cell = onOff(u.power) + u' ' + (u.source < 0 ? QStringLiteral("-") : sourceName(u.source, model_))
                               + (u.frozen ? QStringLiteral("*") : QString());
            line += QStringLiteral("%1").arg(cell, -13);
        }
        out += line.trimmed() + u'\n';
    }
    // Details per unit; when every unit has the same, one line says so.
    QStringList details;
    // One details string per unit, in row-major order, so index k maps back to column k % columns
    // + 1 and row k / columns + 1. QMap iterates in ascending command order, so equal states give
    // equal strings.
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= columns_; ++column) {
            const UnitState& u = unit(column, row);
            QStringList parts;
            if (u.sceneSaved)
                parts << QStringLiteral("saved scene %1").arg(u.sceneSaved);
            if (u.sceneRecalled)
                parts << QStringLiteral("recalled scene %1").arg(u.sceneRecalled);
            if (u.sceneShown)
                parts << QStringLiteral("shown scene %1").arg(u.sceneShown);
            for (auto it = u.settings.cbegin(); it != u.settings.cend(); ++it)
                parts << QStringLiteral("%1=%2").arg(settingName(it.key())).arg(it.value());
            for (auto it = u.colourTable.cbegin(); it != u.colourTable.cend(); ++it)
                parts << QStringLiteral("C6 %1=%2").arg(settingName(it.key())).arg(it.value());
            details << parts.join(QStringLiteral(", "));
        }
    }
    // Folds into one line only when there is more than one unit and all strings are equal and not
    // empty; a one-unit wall always gets its own "unit 1,1" line.
    if (details.size() > 1 && !details.first().isEmpty() && details.count(details.first()) == details.size()) {
        out += QStringLiteral("every unit: %1\n").arg(details.first());
    } else {
        // E.g. on a 3-column wall, k = 4 is column 2, row 2.
        for (int k = 0; k < details.size(); ++k) {
            if (!details[k].isEmpty())
                out += QStringLiteral("unit %1,%2: %3\n").arg(k % columns_ + 1).arg(k / columns_ + 1).arg(details[k]);
        }
    }
    if (identCode_ >= 0)
        out += QStringLiteral("identification code: last value %1\n").arg(hexByte(identCode_));
    for (const SoftAddress& a : softAddresses_)
        out += QStringLiteral("soft address: codes %1/%2 -> row %3, column %4\n").arg(a.id1).arg(a.id2).arg(a.row).arg(a.column);
    // Shown once a summary has completed, even if its text is empty.
    if (subtitleCount_)
        out += QStringLiteral("subtitle: \"%1\"\n").arg(printable(subtitle_));
    return out;
}

QJsonObject WallState::toJson() const
{
    QJsonArray units;
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= columns_; ++column) {
            const UnitState& u = unit(column, row);
            // Unknown power and source become JSON null rather than false or -1.
            QJsonObject o{{QStringLiteral("column"), column},
                          {QStringLiteral("row"), row},
                          {QStringLiteral("power"), u.power ? QJsonValue(*u.power) : QJsonValue()},
                          {QStringLiteral("source"), u.source < 0 ? QJsonValue() : QJsonValue(u.source)},
                          {QStringLiteral("frozen"), u.frozen},
                          {QStringLiteral("sceneSaved"), u.sceneSaved},
                          {QStringLiteral("sceneRecalled"), u.sceneRecalled},
                          {QStringLiteral("sceneShown"), u.sceneShown}};
            QJsonObject settings;
            // Keys are hex strings such as "0x31", since JSON object keys must be strings.
            for (auto it = u.settings.cbegin(); it != u.settings.cend(); ++it)
                settings[hexByte(it.key())] = it.value();
            o[QStringLiteral("settings")] = settings;
            QJsonObject colour;
            for (auto it = u.colourTable.cbegin(); it != u.colourTable.cend(); ++it)
                colour[hexByte(it.key())] = it.value();
            o[QStringLiteral("colourTable")] = colour;
            units.append(o);
        }
    }
    QJsonArray soft;
    for (const SoftAddress& a : softAddresses_)
        soft.append(QJsonObject{{QStringLiteral("id1"), a.id1},
                                {QStringLiteral("id2"), a.id2},
                                {QStringLiteral("row"), a.row},
                                {QStringLiteral("column"), a.column}});
    // identCode and subtitle stay null until one has arrived, matching the -1 and zero-count
    // markers.
    return QJsonObject{{QStringLiteral("rows"), rows_},
                       {QStringLiteral("columns"), columns_},
                       {QStringLiteral("units"), units},
                       {QStringLiteral("identCode"), identCode_ < 0 ? QJsonValue() : QJsonValue(identCode_)},
                       {QStringLiteral("softAddresses"), soft},
                       {QStringLiteral("subtitle"), subtitleCount_ ? QJsonValue(subtitle_) : QJsonValue()}};
}

}  // namespace qv::sim
