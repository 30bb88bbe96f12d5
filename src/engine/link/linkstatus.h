#pragma once

#include "actions/frontendactions.h"

#include <QString>

namespace qv {

// What the operator should know of the link at this moment, without words:
// each view says it in its own language, and says it again after a switch.
struct LinkStatus {
    actions::LinkState state = actions::LinkState::Closed;
    // A lost link is being opened again on its own (waiting, or an attempt under way).
    bool reopening = false;
    // Reopening: the attempt under way, or the next one while waiting for it.
    int attempt = 0;
    // Reopening and waiting: whole seconds until the next attempt (0 while one is under way).
    int secondsToAttempt = 0;
    // Lost or reopening: the system's reason, and the link's whole message.
    QString lossReason = {};
    QString lossMessage = {};

    bool operator==(const LinkStatus&) const = default;
};

}  // namespace qv
