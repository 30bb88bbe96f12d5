#include "actions/journalentry.h"

#include "actions/frontendactions.h"

#include <QStringList>

namespace qv::actions {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

QString oneLine(QString field)
{
    for (QChar& c : field) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return field;
}

}  // namespace

QString formatJournalLine(const JournalEntry& e)
{
    return QStringList{e.time.toString(kTimeFormat), oneLine(e.origin), oneLine(e.action), oneLine(e.outcome)}.join(
        u'\t');
}

std::optional<JournalEntry> parseJournalLine(const QString& line)
{
    const QStringList fields = line.split(u'\t');
    if (fields.size() != 4)
        return std::nullopt;
    JournalEntry e;
    e.time = QDateTime::fromString(fields[0], kTimeFormat);
    if (!e.time.isValid())
        return std::nullopt;
    e.origin = fields[1];
    e.action = fields[2];
    e.outcome = fields[3];
    return e;
}

QString linkStateName(LinkState state)
{
    switch (state) {
    case LinkState::Closed: return QStringLiteral("closed");
    case LinkState::Connecting: return QStringLiteral("connecting");
    case LinkState::Open: return QStringLiteral("open");
    case LinkState::Lost: return QStringLiteral("lost");
    case LinkState::Reconnecting: return QStringLiteral("reconnecting");
    }
    return QStringLiteral("closed");
}

}  // namespace qv::actions
