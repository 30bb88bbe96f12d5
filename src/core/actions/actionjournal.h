#pragma once

#include "actions/journalentry.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QStringList>

namespace qv::actions {

// The action journal: one line per action, appended as it happens to
// `quorvane-actions.log` beside cfg.ini, so that "what happened at 3 a.m."
// has an answer. Each line is handed to the system before append() returns
// (a crash or kill loses nothing already journaled); the file is never
// synced, so the caller waits no longer than an append. At `maxBytes` the
// file becomes `.1`, `.1` becomes `.2`, and so on up to `keep` old files.
//
// A journal that cannot be written never stops an action: append() fails,
// the first failure is reported once (failed()), and later appends try again.
class ActionJournal : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBytes = 4 * 1024 * 1024;
    static constexpr int kDefaultKeep = 2;
    static inline const QString kFileName = QStringLiteral("quorvane-actions.log");

    explicit ActionJournal(QString path, qint64 maxBytes = kDefaultMaxBytes, int keep = kDefaultKeep,
                           QObject* parent = nullptr);
    ~ActionJournal() override;

    // The journal beside a cfg.ini.
    static QString pathBeside(const QString& configPath);

    bool append(const JournalEntry& entry);
    const QString& path() const { return path_; }
    // The last n entries, oldest first, from the rotated files too.
    QList<JournalEntry> tail(int n) const { return readTail(path_, n, keep_); }
    static QList<JournalEntry> readTail(const QString& path, int n, int keep = kDefaultKeep);
    // The last n lines as written (unreadable lines included), oldest first.
    static QStringList readTailLines(const QString& path, int n, int keep = kDefaultKeep);

Q_SIGNALS:
    void appended(const qv::actions::JournalEntry& entry);
    // The first failure after a success (or at the start): the file and the system's reason.
    void failed(const QString& message);

private:
    bool ensureOpen();
    void rotate();
    void reportFailure(const QString& reason);

    QString path_;
    qint64 maxBytes_;
    int keep_;
    QFile file_;
    bool failing_ = false;
};

}  // namespace qv::actions
