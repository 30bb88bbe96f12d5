#pragma once

// A scratch folder with a cfg.ini, removed with the object.

#include <QFile>
#include <QTemporaryDir>

namespace qv::test {

struct ScratchConfig {
    QTemporaryDir dir;
    ScratchConfig() = default;
    explicit ScratchConfig(const QByteArray& content) { write(content); }
    explicit ScratchConfig(const QString& content) { write(content.toUtf8()); }
    QString path() const { return dir.filePath(QStringLiteral("cfg.ini")); }
    void write(const QByteArray& content) const
    {
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path()));
    }
    void write(const QString& content) const { write(content.toUtf8()); }
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file this process cannot open for reading: the cfg.ini without read
    // permission, or for root, who reads that anyway, a write-only kernel
    // setting. Empty when there is neither.
    QString unreadablePath() const
    {
        QFile::setPermissions(path(), QFileDevice::WriteOwner);
        for (const QString& candidate : {path(), QStringLiteral("/proc/sys/vm/drop_caches")}) {
            QFile f(candidate);
            if (f.exists() && !f.open(QIODevice::ReadOnly))
                return candidate;
        }
        return {};
    }
};

}  // namespace qv::test
