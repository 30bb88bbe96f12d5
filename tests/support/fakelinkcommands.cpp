/*
 * Logs each open and close, with its origin, in the fake actions' calls, then returns the test's
 * refusal or sets the link state to Open or Closed at once and clears the retry wait; waitToRetry
 * sets that wait and reports Reconnecting.
 */
#include "fakelinkcommands.h"

namespace qv::test {

using actions::LinkState;

FakeLinkCommands::FakeLinkCommands(FakeFrontEndActions& actions)
    : actions_(actions)
{
}

QString FakeLinkCommands::open(actions::Origin origin)
{
    actions_.calls << QStringLiteral("link open ") + actions::originName(origin);
    // The call is logged before this check, so refused attempts still appear in the calls.
    if (!refusal.isEmpty())
        return refusal;
    retryIn_ = 0;
    actions_.setLinkState(LinkState::Open);
    return {};
}

QString FakeLinkCommands::close(actions::Origin origin)
{
    actions_.calls << QStringLiteral("link close ") + actions::originName(origin);
    if (!refusal.isEmpty())
        return refusal;
    retryIn_ = 0;
    actions_.setLinkState(LinkState::Closed);
    return {};
}

void FakeLinkCommands::waitToRetry(int seconds)
{
    retryIn_ = seconds;
    actions_.setLinkState(LinkState::Reconnecting);
    Q_EMIT retryCountdown(seconds);
}

}  // namespace qv::test
