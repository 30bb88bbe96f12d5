/*
 * Turns journal entries into tab-separated lines and back, and names each link state.
 * formatJournalLine flattens each text field through oneLine and drops empty trailing optional
 * fields. parseJournalLine splits on tabs, accepts four to seven fields and passes every text
 * field through visibleText again.
 */
#include "actions/journalentry.h"

#include "actions/frontendactions.h"
#include "actions/visibletext.h"

#include <QStringList>

namespace qv::actions {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// The time, origin, action and outcome are always written. The plan, address and device follow
// only as far as the last one that is not empty.
constexpr qsizetype kFirstFields = 4;
constexpr qsizetype kAllFields = 7;

QString oneLine(QStringView field)
{
    QString line = visibleText(field);
    // visibleText keeps tab and line feed as they are, so they become blanks here; left in, they
    // would split the field or the line.
    for (QChar& c : line) {
        if (c == u'\t' || c == u'\n')
            c = u' ';
    }
    return line;
}

}  // namespace

QString formatJournalLine(const JournalEntry& e)
{
    // A plan of 0 becomes an empty field, so that it can be trimmed away like the other empty
    // trailing fields.
    QStringList fields{e.time.toString(kTimeFormat), oneLine(e.origin), oneLine(e.action), oneLine(e.outcome),
                       e.plan == 0 ? QString() : QString::number(e.plan), oneLine(e.client.address),
                       oneLine(e.client.device)};
    // Example: a window action with no plan and no client gives four fields. One with an address
    // but no plan keeps an empty fifth field, so that the address stays sixth.
    while (fields.size() > kFirstFields && fields.last().isEmpty())
        fields.removeLast();
    return fields.join(u'\t');
}

std::optional<JournalEntry> parseJournalLine(const QString& line)
{
    const QStringList fields = line.split(u'\t');
    if (fields.size() < kFirstFields || fields.size() > kAllFields)
        return std::nullopt;
    JournalEntry e;
    e.time = QDateTime::fromString(fields[0], kTimeFormat);
    if (!e.time.isValid())
        return std::nullopt;
    // A line from an older program, or an edited one, shows as safely as a new one.
    e.origin = visibleText(fields[1]);
    e.action = visibleText(fields[2]);
    e.outcome = visibleText(fields[3]);
    // An empty plan field, as written for plan 0 ahead of a client, leaves plan at 0. Any other
    // text that is not a whole unsigned number rejects the line.
    if (fields.size() > 4 && !fields[4].isEmpty()) {
        bool ok = false;
        e.plan = fields[4].toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (fields.size() > 5)
        e.client.address = visibleText(fields[5]);
    if (fields.size() > 6)
        e.client.device = visibleText(fields[6]);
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
    // Reached only by a value outside the enumeration.
    return QStringLiteral("closed");
}

}  // namespace qv::actions
