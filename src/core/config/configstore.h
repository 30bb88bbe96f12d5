#pragma once

#include "config/inidocument.h"
#include "config/schema.h"

#include <QString>

namespace qv {

// Reads and writes cfg.ini. Every write reaches the disk at once (through
// QSaveFile, so a crash leaves the old or the new file, never half of one);
// a Batch groups many writes into one file write, as the exit save needs.
class ConfigStore {
public:
    // An empty path gives a store that only answers defaults and never writes.
    explicit ConfigStore(QString path = {});

    const QString& path() const { return path_; }
    bool fileExisted() const { return fileExisted_; }
    TextEncoding encoding() const { return doc_.encoding(); }

    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    int readInt(const QString& section, const QString& key, int fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    QList<QPair<QString, QString>> readSection(const QString& section) const;
    bool contains(const QString& section, const QString& key) const { return doc_.value(section, key).has_value(); }

    QString get(const StringKey& key) const { return readString(key.section, key.name, key.fallback); }
    int get(const IntKey& key) const { return readInt(key.section, key.name, key.fallback); }
    bool get(const BoolKey& key) const { return readBool(key.section, key.name, key.fallback); }

    // Each returns false when the file could not be written; lastError() says why.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInt(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    bool set(const StringKey& key, const QString& value) { return writeString(key.section, key.name, value); }
    bool set(const IntKey& key, int value) { return writeInt(key.section, key.name, value); }
    bool set(const BoolKey& key, bool value) { return writeBool(key.section, key.name, value); }

    QString lastError() const { return lastError_; }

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

    // Re-reads the file from disk (used when another program may have changed it).
    void reload();

private:
    bool flush();
    bool changed(const QString& section, const QString& key, const QString& value);

    QString path_;
    IniDocument doc_;
    bool fileExisted_ = false;
    int batchDepth_ = 0;
    bool dirty_ = false;
    QString lastError_;
};

// Integer text as the profile functions read it: optional blanks and sign,
// decimal digits, or hexadecimal after "0x" or "$". Anything else is no number.
std::optional<int> parseInteger(const QString& text);
// One to nine ASCII digits and nothing else: the value. Cheap enough for the
// thousands of map keys read at start-up, which QString::toInt is not.
std::optional<int> asciiDecimal(QStringView text);

}  // namespace qv
