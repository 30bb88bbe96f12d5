#pragma once

// The link's open and close for a front end other than the window (the web
// panel): the same open and close as the window's buttons, journaled with
// the front end's origin, and the wait before the next reconnect.

#include "actions/origin.h"

#include <QObject>
#include <QString>

namespace qv::actions {

class LinkCommands : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Empty when the open or close was taken up; else a plain English
    // reason ("program closing"). An open that fails later says so through
    // the link state, as the window's would.
    virtual QString open(Origin origin) = 0;
    virtual QString close(Origin origin) = 0;
    // Whole seconds until the next attempt to reconnect; 0 when none is due.
    virtual int secondsToRetry() const = 0;

Q_SIGNALS:
    // While a lost link is being reopened: once a second, and at each new wait.
    void retryCountdown(int seconds);
};

}  // namespace qv::actions
