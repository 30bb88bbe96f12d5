#pragma once

#include "actions/linkcommands.h"

namespace qv {

class LinkLifetime;
class OperatorActions;

// The link's open and close as a front end asks for them: the window's own
// open and close through the link's lifetime, each journaled with its origin.
class FrontEndLink : public actions::LinkCommands {
    Q_OBJECT
public:
    FrontEndLink(LinkLifetime& lifetime, OperatorActions& actions, QObject* parent = nullptr);

    QString open(actions::Origin origin) override;
    QString close(actions::Origin origin) override;
    int secondsToRetry() const override;

private:
    LinkLifetime& lifetime_;
    OperatorActions& actions_;
};

}  // namespace qv
