#include "config/configstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cctype>
#include <climits>

namespace qv {

std::optional<int> asciiDecimal(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

std::optional<int> parseInteger(const QString& text)
{
    if (const auto plain = asciiDecimal(text))  // the common case
        return plain;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    } else if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t) {
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128
                                   : (c.unicode() < 128 && std::isxdigit(c.unicode()));
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong v = negative ? -magnitude : magnitude;
    if (base == 16 && !negative && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL)
        return static_cast<int>(static_cast<quint32>(v));  // hex wraps into the signed range
    if (v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

ConfigStore::ConfigStore(QString path)
    : path_(std::move(path))
{
    reload();
}

void ConfigStore::reload()
{
    doc_ = IniDocument();
    fileExisted_ = false;
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) {
        fileExisted_ = true;
        doc_ = IniDocument::parse(file.readAll());
    }
}

QString ConfigStore::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return doc_.value(section, key).value_or(fallback);
}

int ConfigStore::readInt(const QString& section, const QString& key, int fallback) const
{
    const auto text = doc_.value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

bool ConfigStore::readBool(const QString& section, const QString& key, bool fallback) const
{
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

QList<QPair<QString, QString>> ConfigStore::readSection(const QString& section) const
{
    return doc_.entries(section);
}

bool ConfigStore::changed(const QString& section, const QString& key, const QString& value)
{
    doc_.setValue(section, key, value);
    dirty_ = true;
    return batchDepth_ > 0 ? true : flush();
}

bool ConfigStore::writeString(const QString& section, const QString& key, const QString& value)
{
    return changed(section, key, value);
}

bool ConfigStore::writeInt(const QString& section, const QString& key, int value)
{
    return changed(section, key, QString::number(value));
}

bool ConfigStore::writeBool(const QString& section, const QString& key, bool value)
{
    return changed(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ConfigStore::flush()
{
    if (!dirty_ || path_.isEmpty()) {
        dirty_ = false;
        return true;
    }
    // The per-user folder is made by the first write, not at start-up.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError_ = file.errorString();
        return false;
    }
    const QByteArray bytes = doc_.serialize();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        lastError_ = file.errorString();
        file.cancelWriting();
        return false;
    }
    dirty_ = false;
    fileExisted_ = true;
    return true;
}

ConfigStore::Batch::Batch(ConfigStore& store)
    : store_(store)
{
    ++store_.batchDepth_;
}

ConfigStore::Batch::~Batch()
{
    commit();
}

bool ConfigStore::Batch::commit()
{
    if (done_)
        return true;
    done_ = true;
    --store_.batchDepth_;
    return store_.batchDepth_ > 0 ? true : store_.flush();
}

}  // namespace qv
