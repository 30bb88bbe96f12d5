#include "link/frontendlink.h"

#include "actions/operatoractions.h"
#include "link/linklifetime.h"

namespace qv {

using actions::LinkState;

namespace {
const QString kOpen = QStringLiteral("link open");
const QString kClose = QStringLiteral("link close");
const QString kClosing = QStringLiteral("program closing");
}  // namespace

FrontEndLink::FrontEndLink(LinkLifetime& lifetime, OperatorActions& actions, QObject* parent)
    : LinkCommands(parent)
    , lifetime_(lifetime)
    , actions_(actions)
{
    connect(&lifetime_, &LinkLifetime::retryCountdown, this, &LinkCommands::retryCountdown);
}

QString FrontEndLink::open(actions::Origin origin)
{
    if (actions_.closing()) {
        actions_.note(origin, kOpen, QStringLiteral("refused: ") + kClosing);
        return kClosing;
    }
    if (lifetime_.isOpen()) {
        actions_.note(origin, kOpen, QStringLiteral("already open"));
        return {};
    }
    lifetime_.open(origin);
    // A serial port opens at once; a network connect is still under way and
    // its end shows in the link state. A failure is a notice in the window.
    const LinkState now = lifetime_.linkState();
    const QString outcome = now == LinkState::Open         ? QStringLiteral("done")
                            : now == LinkState::Connecting ? QStringLiteral("connecting")
                                                           : QStringLiteral("failed");
    actions_.note(origin, kOpen, outcome);
    return {};
}

QString FrontEndLink::close(actions::Origin origin)
{
    if (actions_.closing()) {
        actions_.note(origin, kClose, QStringLiteral("refused: ") + kClosing);
        return kClosing;
    }
    if (lifetime_.linkState() == LinkState::Closed && !lifetime_.reopening()) {
        actions_.note(origin, kClose, QStringLiteral("already closed"));
        return {};
    }
    // The firmware upgrade is not cut: the link closes after its last command.
    const bool waits = actions_.uncuttableUnderWay() && lifetime_.isOpen();
    lifetime_.close();
    actions_.note(origin, kClose, waits ? QStringLiteral("after the firmware upgrade") : QStringLiteral("done"));
    return {};
}

int FrontEndLink::secondsToRetry() const
{
    return lifetime_.status().secondsToAttempt;
}

}  // namespace qv
