#pragma once

// The link's open and close without a link: each call is recorded among the
// fake actions' calls ("link open web"), the link state follows at once
// (open, or closed), and the test sets the wait before the next attempt.

#include "actions/linkcommands.h"
#include "fakefrontendactions.h"

namespace qv::test {

class FakeLinkCommands : public actions::LinkCommands {
    Q_OBJECT
public:
    explicit FakeLinkCommands(FakeFrontEndActions& actions);

    // Set: open and close are refused with this reason.
    QString refusal;

    QString open(actions::Origin origin) override;
    QString close(actions::Origin origin) override;
    int secondsToRetry() const override { return retryIn_; }

    // Reconnecting, the next attempt in `seconds`; emits the countdown.
    void waitToRetry(int seconds);

private:
    FakeFrontEndActions& actions_;
    int retryIn_ = 0;
};

}  // namespace qv::test
