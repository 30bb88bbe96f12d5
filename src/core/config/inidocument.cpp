/*
 * Turns cfg.ini bytes into blocks of lines and back, and answers and changes values by case-folded
 * section and key names. parse() picks the encoding and the first line end, classify() gives each
 * line its kind, name and value from its decoded text, and addLine() groups lines under headers
 * while firstBlock_ keeps the first block of each section name. Lookups go through findBlock() and
 * a key index that keyIndex() builds for a block only when first asked. setValue() replaces lines
 * in place or adds them through makeLine(), whose name and value are what a new parse of its bytes
 * would give.
 */
#include "config/inidocument.h"

#include "config/textcodec.h"

namespace qv {

namespace {

// parse() skips these bytes, and serialize() writes them again only for Utf8WithBom.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Only one pair of matching quotes goes: "'a'" gives a. "'a\"" and a lone quote stay as they are,
// because the ends differ or the text is shorter than two characters.
QString stripQuotes(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

}  // namespace

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    QByteArrayView body(bytes);
    if (bytes.startsWith(kUtf8Bom)) {
        doc.encoding_ = TextEncoding::Utf8WithBom;
        body = body.sliced(kUtf8Bom.size());
    }
    // One invalid UTF-8 byte makes the whole file GBK. pos then starts at 0, so a BOM's bytes stay
    // in the first line's raw.
    if (!isValidUtf8(body))
        doc.encoding_ = TextEncoding::Gbk;  // a BOM in front of GBK text stays part of the first line

    // CR and LF never occur inside a GBK or UTF-8 multi-byte sequence,
    // so splitting on raw bytes is safe for both encodings.
    qsizetype pos = doc.encoding_ == TextEncoding::Utf8WithBom ? kUtf8Bom.size() : 0;
    const qsizetype size = bytes.size();
    while (pos < size) {
        qsizetype end = pos;
        // A CR followed at once by LF is one "\r\n" line end, so "a\r\nb" gives two lines, not
        // three.
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line;
        line.raw = bytes.mid(pos, end - pos);
        if (end < size) {
            if (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
                line.eol = QByteArrayLiteral("\r\n");
            else
                line.eol = bytes[end] == '\n' ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r");
            // The first line end found becomes the one newLineEnding() gives to added lines.
            if (doc.eol_.isEmpty())
                doc.eol_ = line.eol;
        }
        classify(line, doc.decode(line.raw));
        pos = end + line.eol.size();
        // Data that ends in a line end leaves pos at size, so no empty last line is made, and
        // serialize() gives back the same bytes.
        const bool last = line.eol.isEmpty();
        doc.addLine(std::move(line));
        if (last)
            break;
    }
    return doc;
}

void IniDocument::addLine(Line line)
{
    if (line.kind == Kind::Section) {
        Block block;
        block.hasHeader = true;
        block.header = std::move(line);
        const QString name = fold(block.header.name);
        // Later sections of the same name stay in blocks_ and are still serialized, but no lookup
        // reaches them.
        if (!firstBlock_.contains(name))  // the first section of a name wins
            firstBlock_.insert(name, int(blocks_.size()));
        blocks_.append(std::move(block));
        return;
    }
    if (blocks_.isEmpty())
        blocks_.append(Block());
    Block& block = blocks_.back();
    block.lines.append(std::move(line));
    // The block's lines changed, so its key index is dropped and rebuilt on the next lookup.
    block.firstKey.reset();
}

// Static and given a const Block; it can still fill the index because firstKey is mutable. The
// block without a header gets an empty index.
const IniDocument::KeyIndex& IniDocument::keyIndex(const Block& block)
{
    if (!block.firstKey) {
        KeyIndex index;
        if (block.hasHeader) {  // keys before the first header are in no section
            index.reserve(block.lines.size());
            // Backwards, so that the first of duplicate keys is the one left.
            for (int i = int(block.lines.size()) - 1; i >= 0; --i) {
                const Line& line = block.lines[i];
                if (line.kind == Kind::Entry)
                    index.insert_or_assign(fold(line.name), i);
            }
        }
        block.firstKey = std::move(index);
    }
    return *block.firstKey;
}

// "[ scene ] x" is a section named scene; a '[' with no ']' takes the rest of the line as the
// name. A key needs '=' after at least one character, so "=x" is Other. "a=b=c" gives key a with
// value b=c.
void IniDocument::classify(Line& line, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        line.kind = Kind::Section;
        line.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        return;
    }
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0) {
        line.kind = Kind::Other;
        return;
    }
    line.kind = Kind::Entry;
    line.name = trimmed.left(eq).trimmed();
    line.value = stripQuotes(trimmed.mid(eq + 1).trimmed());
}

// Each line is written as its raw bytes plus its own line end, so lines never replaced come out
// byte for byte.
QByteArray IniDocument::serialize() const
{
    QByteArray out;
    if (encoding_ == TextEncoding::Utf8WithBom)
        out += kUtf8Bom;
    for (const Block& block : blocks_) {
        if (block.hasHeader)
            out += block.header.raw + block.header.eol;
        for (const Line& line : block.lines) {
            out += line.raw;
            out += line.eol;
        }
    }
    return out;
}

QString IniDocument::decode(const QByteArray& raw) const
{
    // Utf8 and Utf8WithBom both decode as UTF-8.
    return encoding_ == TextEncoding::Gbk ? decodeGbk(raw) : QString::fromUtf8(raw);
}

QByteArray IniDocument::encode(const QString& text) const
{
    return encoding_ == TextEncoding::Gbk ? encodeGbk(text) : text.toUtf8();
}

QByteArray IniDocument::newLineEnding() const
{
    // eol_ is empty when the file had no line end at all, as an empty or one-line file.
    return eol_.isEmpty() ? QByteArrayLiteral("\r\n") : eol_;  // new files are shared with Windows installations
}

IniDocument::Line IniDocument::makeLine(const QString& text) const
{
    Line line;
    line.raw = encode(text);
    line.eol = newLineEnding();
    // The text is classified after the round trip through the encoding, so name and value hold
    // what the bytes really say.
    classify(line, decode(line.raw));
    return line;
}

QString IniDocument::readBack(const QString& key, const QString& value) const
{
    // Only the key is trimmed here; the value goes in as given, so its blanks and quotes are
    // treated as a read would treat them.
    return makeLine(key.trimmed() + u'=' + value).value;
}

bool IniDocument::holds(const QString& text) const
{
    return decode(encode(text)) == text;
}

const IniDocument::Block* IniDocument::findBlock(const QString& section) const
{
    const auto it = firstBlock_.constFind(fold(section));
    return it == firstBlock_.constEnd() ? nullptr : &blocks_[*it];
}

bool IniDocument::hasSection(const QString& section) const
{
    return findBlock(section) != nullptr;
}

// Gives the value of the first matching key in the first matching section, or nothing when either
// is missing.
std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Block* block = findBlock(section);
    if (!block)
        return std::nullopt;
    const KeyIndex& index = keyIndex(*block);
    const auto it = index.find(fold(key));
    if (it == index.end())
        return std::nullopt;
    return block->lines[it->second].value;
}

QList<QPair<QString, QString>> IniDocument::entries(const QString& section) const
{
    QList<QPair<QString, QString>> result;
    if (const Block* block = findBlock(section)) {
        // Walks the lines directly and never builds the key index.
        for (const Line& line : block->lines) {
            if (line.kind == Kind::Entry)
                result.append({line.name, line.value});
        }
    }
    return result;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    // Only CR and LF are refused here; other control characters pass.
    for (const QString* text : {&section, &key, &value}) {
        if (text->contains(u'\n') || text->contains(u'\r'))
            return false;
    }
    const QString keyName = key.trimmed();
    auto terminateLast = [this] {
        // The file's last line may lack a line end; anything added after it needs one.
        for (qsizetype b = blocks_.size() - 1; b >= 0; --b) {
            Block& block = blocks_[b];
            if (!block.lines.isEmpty()) {
                if (block.lines.back().eol.isEmpty())
                    block.lines.back().eol = newLineEnding();
                return;
            }
            if (block.hasHeader) {
                if (block.header.eol.isEmpty())
                    block.header.eol = newLineEnding();
                return;
            }
        }
    };

    const auto found = firstBlock_.constFind(fold(section));
    if (found == firstBlock_.constEnd()) {
        terminateLast();
        // The new section goes at the end of the file. Because addLine() records it in
        // firstBlock_, the next set for it takes the branch below.
        addLine(makeLine(u'[' + section.trimmed() + u']'));
        addLine(makeLine(keyName + u'=' + value));
        return true;
    }
    Block& block = blocks_[*found];
    const KeyIndex& index = keyIndex(block);
    const auto k = index.find(fold(keyName));
    if (k != index.end()) {
        Line& old = block.lines[k->second];
        // Setting LANGUAGE over a line "language=0" writes "language=..."; the old line end stays,
        // even an empty one on the last line.
        Line replaced = makeLine(old.name + u'=' + value);  // the file's own spelling of the key stays
        replaced.eol = old.eol;
        old = std::move(replaced);
        return true;
    }
    // A new key goes after the last non-blank line of its section.
    int insertAt = 0;
    // Blank lines at the end of a section stay after the new key. A section with only blank lines,
    // or none, gets it straight after the header.
    for (int i = int(block.lines.size()) - 1; i >= 0; --i) {
        if (!block.lines[i].raw.trimmed().isEmpty()) {
            insertAt = i + 1;
            break;
        }
    }
    // The line before the new one may be the file's last line and lack an end.
    if (insertAt > 0 && block.lines[insertAt - 1].eol.isEmpty())
        block.lines[insertAt - 1].eol = newLineEnding();
    else if (insertAt == 0 && block.header.eol.isEmpty())
        block.header.eol = newLineEnding();
    block.lines.insert(insertAt, makeLine(keyName + u'=' + value));
    // Only blank lines can follow the inserted one, so no key index moves.
    block.firstKey->emplace(fold(keyName), insertAt);
    return true;
}

}  // namespace qv
