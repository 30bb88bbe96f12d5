#pragma once

#include "config/inidocument.h"
#include "config/schema.h"

#include <QString>

namespace qv {

// Reads and writes cfg.ini. Every write reaches the disk at once (through
// QSaveFile, so a crash leaves the old or the new file, never half of one);
// a Batch groups many writes into one file write, as the exit save needs.
//
// Someone may edit the file while the program runs (an installer with a text
// editor). Every read first looks whether the file changed since it was last
// read or written, and every write reads it again just before, so such edits
// are seen and only the keys written here are replaced, as with one key at a
// time profile writes.
class ConfigStore {
public:
    // An empty path gives a store that only answers defaults and never writes.
    explicit ConfigStore(QString path = {});

    const QString& path() const { return path_; }
    bool fileExisted() const { return fileExisted_; }
    TextEncoding encoding() const;

    // A missing key, or an integer or boolean that does not read as one, gives
    // the key's default from the schema: there is no other default.
    QString get(const StringKey& key) const;
    int get(const IntKey& key) const;
    bool get(const BoolKey& key) const;
    QList<QPair<QString, QString>> readSection(const QString& section) const;
    bool contains(const QString& section, const QString& key) const { return value(section, key).has_value(); }

    // Each returns false when the file could not be written, or when the
    // value was refused; lastError() says why. A refused value changes
    // nothing, in memory or on disk.
    bool set(const StringKey& key, const QString& value);
    bool set(const IntKey& key, int value);
    bool set(const BoolKey& key, bool value);
    // As set(), but only a value that reads back exactly as given is taken
    // (no blanks at its ends, no enclosing quotes, only characters the
    // file's encoding holds): for a secret the operator must type again.
    bool setExact(const StringKey& key, const QString& value);

    // Why a value is refused. The file must never take a line break or other
    // control character from typed text: it would end the line and let the
    // rest rewrite other keys. A value the key already holds is taken back
    // as it is.
    enum class Refusal { None, ControlCharacter, NotInEncoding, OuterBlanks, EnclosingQuotes, NotAsTyped };
    // Whether set() would take the value; false with lastError() saying why.
    bool canHold(const StringKey& key, const QString& value);
    // As canHold(), for setExact().
    bool canHoldExactly(const StringKey& key, const QString& value);

    // The last failure: a refused value (in the interface's language) or
    // the system's reason a file write failed.
    QString lastError(bool english) const;
    QString lastError() const { return lastError(true); }
    Refusal lastRefusal() const { return refusal_.reason; }

    // While a Batch lives, writes only change memory; its end writes the file once.
    class Batch {
    public:
        explicit Batch(ConfigStore& store);
        ~Batch();
        bool commit();  // write now; also called by the destructor
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ConfigStore& store_;
        bool done_ = false;
    };

    // Reads the file again now, whatever its stamp says.
    void reload();
    // How many times this store has replaced the file (each a sync to disk).
    int fileWrites() const { return fileWrites_; }

private:
    // What the file system tells about the file without reading it.
    struct FileStamp {
        bool exists = false;
        qint64 size = -1;
        qint64 modifiedNs = 0;  // since the epoch
        quint64 inode = 0;
        qint64 changedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);

    struct Write {
        QString section, key, value;
    };

    std::optional<QString> value(const QString& section, const QString& key) const;
    bool admit(const QString& section, const QString& key, const QString& value);
    bool admitExactly(const QString& section, const QString& key, const QString& value);
    bool refuse(Refusal reason, const QString& section, const QString& key, const QString& detail = {});
    bool flush();
    bool changed(const QString& section, const QString& key, const QString& value);
    // Before a read: loads the file again when it changed on disk.
    void refresh() const;
    // Whether the stamp alone can vouch that the contents are those last seen.
    bool stampIsTrusted(const FileStamp& stamp) const;
    // Takes bytes read from disk (or none, for a missing file) as the document,
    // with the writes not yet on disk on top.
    void adopt(const FileStamp& stamp, const std::optional<QByteArray>& bytes) const;
    static std::optional<QByteArray> readBytes(const QString& path);

    QString path_;
    mutable IniDocument doc_;
    mutable FileStamp stamp_;   // of the file as last read or written
    mutable size_t contentHash_ = 0;
    mutable qint64 seenAtNs_ = 0;  // when its contents were last read, written or compared
    QList<Write> unwritten_;    // since the last successful file write
    mutable bool fileExisted_ = false;
    int batchDepth_ = 0;
    bool batchRefused_ = false;  // a value refused since the outermost Batch began
    QString lastError_;          // the system's words, when a write failed
    int fileWrites_ = 0;
    struct {
        Refusal reason = Refusal::None;
        QString section, key, detail;
    } refusal_;                  // when the last failure was a refusal
};

// Whether text holds a character that must not reach cfg.ini from typed
// text: C0 and C1 controls (line breaks, tabs, NUL) and the Unicode line and
// paragraph separators.
bool hasControlCharacter(QStringView text);

// Integer text as the profile functions read it: optional blanks and sign,
// decimal digits, or hexadecimal after "0x" or "$". Anything else is no number.
std::optional<int> parseInteger(const QString& text);
// One to nine ASCII digits and nothing else: the value. Cheap enough for the
// thousands of map keys read at start-up, which QString::toInt is not.
std::optional<int> asciiDecimal(QStringView text);

}  // namespace qv
