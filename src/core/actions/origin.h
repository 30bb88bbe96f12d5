#pragma once

#include <QString>

namespace qv::actions {

// Who asked for an action; the journal names it.
enum class Origin { Window, Remote, Schedule, Cycle, Browse, Web, Link };

// "window", "remote", "schedule", "cycle", "browse", "web", "link" (the link's own events).
QString originName(Origin origin);

}  // namespace qv::actions
