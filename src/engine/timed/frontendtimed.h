#pragma once

#include "actions/timedcommands.h"

namespace qv {
class OperatorActions;
}

namespace qv::timed {

class TimedFunctions;

// The timed functions as a front end starts and stops them: the same runners
// the window's pages switch, with the settings they hold, each switch journaled.
class FrontEndTimed : public actions::TimedCommands {
public:
    FrontEndTimed(TimedFunctions& timed, OperatorActions& actions);

    QString setRunning(actions::TimedFunction function, bool run, actions::Origin origin) override;
    bool running(actions::TimedFunction function) const override;

private:
    // Starts or stops it; empty when it now runs as asked.
    QString apply(actions::TimedFunction function, bool run);

    TimedFunctions& timed_;
    OperatorActions& actions_;
};

}  // namespace qv::timed
