#pragma once

// Replacements for the message boxes and file dialogs, so that no test ever
// waits on a modal window.

#include "common/filedialogs.h"
#include "common/notifier.h"
#include "scratchconfig.h"

#include <QStringList>

struct RecordingNotifier : qv::ui::Notifier {
    struct Box {
        QString kind, caption, text;
        QString key = {};         // a standing box's
        bool withdrawn = false;   // taken back by the program
    };
    QList<Box> boxes;
    void error(QWidget*, const QString& c, const QString& t) override { boxes.append({QStringLiteral("error"), c, t}); }
    void warning(QWidget*, const QString& c, const QString& t) override { boxes.append({QStringLiteral("warning"), c, t}); }
    void information(QWidget*, const QString& c, const QString& t) override
    {
        boxes.append({QStringLiteral("information"), c, t});
    }
    // Every question is answered with this.
    bool answer = true;
    bool question(QWidget*, const QString& c, const QString& t) override
    {
        boxes.append({QStringLiteral("question"), c, t});
        return answer;
    }
    void standingError(QWidget*, const QString& key, const QString& c, const QString& t) override
    {
        withdraw(key);
        boxes.append({QStringLiteral("error"), c, t, key});
    }
    void withdraw(const QString& key) override
    {
        for (Box& b : boxes) {
            if (!b.key.isEmpty() && b.key == key)
                b.withdrawn = true;
        }
    }
};

struct ScriptedFileDialogs : qv::ui::FileDialogs {
    QString nextPicture;
    QString openPicture(QWidget*) override { return nextPicture; }
};

using qv::test::ScratchConfig;
