#pragma once

// What a signal-type name means to the places that switch or name sources:
// the matrix family an execute switches, the output map it selects and the
// set of channel names its channel boxes show. One row per name.

#include "config/schema.h"
#include "matrix/family.h"

#include <QString>

#include <optional>

namespace qv::matrix {

struct SignalName {
    const char* name;
    bool anyCase;  // compared without regard to case, else exactly
    Family family;
    std::optional<MapId> map;                    // none: the current map stays
    std::optional<ChannelNameSet> channelNames;  // none: the boxes show plain numbers
};

// The row of a name; a name without one switches no matrix, keeps the map and has no names.
const SignalName* signalName(const QString& name);

}  // namespace qv::matrix
