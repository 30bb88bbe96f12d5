#pragma once

// Replacements for the message boxes and file dialogs, so that no test ever
// waits on a modal window.

#include "common/filedialogs.h"
#include "common/notifier.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

struct RecordingNotifier : qv::ui::Notifier {
    struct Box {
        QString kind, caption, text;
    };
    QList<Box> boxes;
    void error(QWidget*, const QString& c, const QString& t) override { boxes.append({QStringLiteral("error"), c, t}); }
    void warning(QWidget*, const QString& c, const QString& t) override { boxes.append({QStringLiteral("warning"), c, t}); }
    void information(QWidget*, const QString& c, const QString& t) override
    {
        boxes.append({QStringLiteral("information"), c, t});
    }
};

struct ScriptedFileDialogs : qv::ui::FileDialogs {
    QString nextPicture;
    QString openPicture(QWidget*) override { return nextPicture; }
};

// A scratch folder with a cfg.ini holding the given lines (UTF-8).
struct ScratchConfig {
    QTemporaryDir dir;
    explicit ScratchConfig(const QString& content = QString())
    {
        if (!content.isNull())
            write(content);
    }
    QString path() const { return dir.filePath(QStringLiteral("cfg.ini")); }
    void write(const QString& content) const
    {
        QFile f(path());
        f.open(QIODevice::WriteOnly);
        f.write(content.toUtf8());
    }
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
