#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv::actions {

// Who asked from outside the window: the peer's address, and for the web
// panel the name its session gave for the device. Empty for the window's own
// actions and the timed functions.
struct ClientIdentity {
    QString address;
    QString device;

    bool isEmpty() const { return address.isEmpty() && device.isEmpty(); }
    bool operator==(const ClientIdentity&) const = default;
};

// One line of the action journal: when an action ended (or was refused), who
// asked for it, what it was with its arguments, how it ended, the plan it was
// queued as and the client that asked.
struct JournalEntry {
    QDateTime time;   // local time
    QString origin;   // "window", "remote", "schedule", "cycle", "browse", "web", "link"
    QString action;   // "execute 1,1:2,2 RGB 3", "scene recall 5", "power off", ...
    QString outcome;  // "done", "stopped: REASON", "error: MESSAGE", "refused: REASON"
    quint64 plan = 0;  // the plan id its asker was told; 0 when nothing was queued
    ClientIdentity client = {};

    bool operator==(const JournalEntry&) const = default;
};

// "2026-12-13 03:00:02.125<TAB>remote<TAB>scene recall 5<TAB>done<TAB>12<TAB>192.0.2.7<TAB>lobby tablet":
// the first four fields always, then the plan, the client's address and its
// device as far as the last one known (a window action without a plan is
// four fields, as lines written before these fields existed). Tabs and line
// breaks inside a field become blanks, so that one entry is one line; hidden
// characters are written out (visibleText).
QString formatJournalLine(const JournalEntry& entry);
std::optional<JournalEntry> parseJournalLine(const QString& line);

}  // namespace qv::actions
