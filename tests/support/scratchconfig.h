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
};

}  // namespace qv::test
