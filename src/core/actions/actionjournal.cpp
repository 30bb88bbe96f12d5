/*
 * Appends formatted entries to a file opened on first use, rotating it into numbered older files
 * once it reaches maxBytes_. It reads the newest lines back across those files. A failed open or
 * write makes append() return false, and failing_ lets only the first failure in a row be
 * signalled.
 */
#include "actions/actionjournal.h"

#include <QDir>
#include <QFileInfo>

namespace qv::actions {

// A negative keep counts as 0, and rotation then just deletes the file.
ActionJournal::ActionJournal(QString path, qint64 maxBytes, int keep, QObject* parent)
    : QObject(parent)
    , path_(std::move(path))
    , maxBytes_(maxBytes)
    , keep_(std::max(0, keep))
{
}

ActionJournal::~ActionJournal() = default;

QString ActionJournal::pathBeside(const QString& configPath)
{
    // No cfg.ini to keep (an installation without a home folder): no journal either.
    return configPath.isEmpty() ? QString() : QFileInfo(configPath).absoluteDir().filePath(kFileName);
}

bool ActionJournal::ensureOpen()
{
    if (file_.isOpen())
        return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    file_.setFileName(path_);
    // Unbuffered: every line reaches the system in the write that appends it.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        reportFailure(file_.errorString());
        return false;
    }
    return true;
}

void ActionJournal::rotate()
{
    file_.close();
    // With keep 2: .2 is removed and .1 renamed to .2, then .1 is removed and the live file
    // renamed to .1; the next ensureOpen() starts an empty file.
    for (int k = keep_; k >= 1; --k) {
        const QString older = path_ + QStringLiteral(".%1").arg(k);
        const QString newer = k == 1 ? path_ : path_ + QStringLiteral(".%1").arg(k - 1);
        QFile::remove(older);
        if (QFile::exists(newer))
            QFile::rename(newer, older);
    }
    if (keep_ == 0)
        QFile::remove(path_);
}

bool ActionJournal::append(const JournalEntry& entry)
{
    if (path_.isEmpty())
        return false;
    if (!ensureOpen())
        return false;
    // Checked before writing, so the file may pass maxBytes_ by one line.
    if (file_.size() >= maxBytes_) {
        rotate();
        if (!ensureOpen())
            return false;
    }
    const QByteArray line = formatJournalLine(entry).toUtf8() + '\n';
    if (file_.write(line) != line.size()) {
        reportFailure(file_.errorString());
        file_.close();  // the next append opens it again
        return false;
    }
    // Cleared on success, so the next failure is signalled again.
    failing_ = false;
    Q_EMIT appended(entry);
    return true;
}

void ActionJournal::reportFailure(const QString& reason)
{
    if (failing_)
        return;
    failing_ = true;
    Q_EMIT failed(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path_), reason));
}

QStringList ActionJournal::readTailLines(const QString& path, int n, int keep)
{
    QStringList lines;
    if (n <= 0)
        return lines;
    // Newest file first, each read from its end, until n lines are found.
    for (int k = 0; k <= keep && lines.size() < n; ++k) {
        // k 0 is the live file, then .1 up to .keep; missing files are skipped, and each is read
        // whole.
        QFile f(k == 0 ? path : path + QStringLiteral(".%1").arg(k));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QStringList fileLines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        while (!fileLines.isEmpty() && lines.size() < n)
            lines.prepend(fileLines.takeLast());
    }
    return lines;
}

QList<JournalEntry> ActionJournal::readTail(const QString& path, int n, int keep)
{
    QList<JournalEntry> entries;
    for (const QString& line : readTailLines(path, n, keep)) {
        // Lines that do not parse are dropped, so fewer than n entries may come back.
        if (auto e = parseJournalLine(line))
            entries << *e;
    }
    return entries;
}

}  // namespace qv::actions
