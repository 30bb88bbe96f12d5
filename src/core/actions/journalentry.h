#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv::actions {

// One line of the action journal: when an action ended (or was refused), who
// asked for it, what it was with its arguments, and how it ended.
struct JournalEntry {
    QDateTime time;   // local time
    QString origin;   // "window", "remote", "schedule", "cycle", "browse", "web"
    QString action;   // "execute 1,1:2,2 RGB 3", "scene recall 5", "power off", ...
    QString outcome;  // "done", "stopped: REASON", "error: MESSAGE", "refused: REASON"

    bool operator==(const JournalEntry&) const = default;
};

// "2026-12-13 03:00:02.125<TAB>schedule<TAB>power on<TAB>done": tabs and line
// breaks inside a field become blanks, so that one entry is one line.
QString formatJournalLine(const JournalEntry& entry);
std::optional<JournalEntry> parseJournalLine(const QString& line);

}  // namespace qv::actions
