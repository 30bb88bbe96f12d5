#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <unordered_map>

namespace qv {

enum class TextEncoding { Utf8, Utf8WithBom, Gbk };

// An INI file held line by line, with the lookup rules of the Windows profile
// functions: names compared without case, blanks trimmed, one pair of quotes
// stripped from values, first matching section and first duplicate key win.
// Lines that are never written keep their exact bytes, so a file with odd
// content (invalid GBK, NUL bytes, comments) survives a save unchanged.
class IniDocument {
public:
    IniDocument() = default;

    static IniDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    TextEncoding encoding() const { return encoding_; }

    std::optional<QString> value(const QString& section, const QString& key) const;
    // False, and nothing changes, when a name or the value holds a line
    // break: it would end the line and make what follows lines of their own.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // All key lines of the first matching section, in file order, duplicates included.
    QList<QPair<QString, QString>> entries(const QString& section) const;
    bool hasSection(const QString& section) const;

    // What a read of `key=value` written now would give: blanks trimmed,
    // enclosing quotes stripped, the text through the file's encoding.
    QString readBack(const QString& key, const QString& value) const;
    // Whether the file's encoding holds the text character for character.
    bool holds(const QString& text) const;

private:
    enum class Kind { Other, Section, Entry };
    // Qt's seeded string hash is a SipHash here, some forty times slower
    // than the unseeded one; a profile file is not hostile input.
    struct NameHash {
        size_t operator()(const QString& name) const noexcept { return qHash(name, 0); }
    };
    using KeyIndex = std::unordered_map<QString, int, NameHash>;
    struct Line {
        QByteArray raw;  // bytes as in the file, without the line end
        QByteArray eol;  // "\r\n", "\n", "\r" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name;   // section or key name, trimmed
        QString value;  // entry value, trimmed, quotes stripped
    };
    // A header line and the lines up to the next header. The lines before the
    // first header form a block without a header.
    struct Block {
        bool hasHeader = false;
        Line header;
        QList<Line> lines;
        // Case-folded key name -> index in lines. Made on the first lookup:
        // sections that are only ever read whole (the output maps, thousands
        // of keys) never pay for it.
        mutable std::optional<KeyIndex> firstKey;
    };

    static void classify(Line& line, const QString& text);
    static QString fold(const QString& name) { return name.trimmed().toCaseFolded(); }
    QString decode(const QByteArray& raw) const;
    QByteArray encode(const QString& text) const;
    QByteArray newLineEnding() const;
    Line makeLine(const QString& text) const;
    void addLine(Line line);  // while parsing: to the last block
    const Block* findBlock(const QString& section) const;
    static const KeyIndex& keyIndex(const Block& block);

    QList<Block> blocks_;
    QHash<QString, int> firstBlock_;  // case-folded section name -> index in blocks_
    TextEncoding encoding_ = TextEncoding::Utf8;
    QByteArray eol_;  // the first line end of the file; CR LF for a new file
};

}  // namespace qv
