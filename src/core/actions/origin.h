#pragma once

#include <QString>

namespace qv::actions {

// Who asked for an action; the journal names it.
enum class Origin { Window, Remote, Schedule, Cycle, Browse, Web };

// "window", "remote", "schedule", "cycle", "browse", "web".
QString originName(Origin origin);

}  // namespace qv::actions
