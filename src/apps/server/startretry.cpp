/*
 * Retries opening the link at start with a doubling delay. attemptEnded() decides what happens
 * next. It runs after watch(), after each retry and whenever the link stops connecting. It stops
 * watching once the link is open, the lifetime is reopening it, or auto reconnect is off.
 */
#include "startretry.h"

#include "config/configstore.h"
#include "config/schema.h"
#include "link/linkcontroller.h"
#include "link/linklifetime.h"

namespace qv::server {

StartRetry::StartRetry(LinkController& link, LinkLifetime& lifetime, const ConfigStore& config, QObject* parent)
    : QObject(parent)
    , link_(link)
    , lifetime_(lifetime)
    , config_(config)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &StartRetry::retry);
    connect(&link_, &LinkController::connectingChanged, this, [this](bool connecting) {
        if (!connecting)
            attemptEnded();
    });
}

void StartRetry::watch()
{
    watching_ = true;
    attemptEnded();
}

void StartRetry::stop()
{
    watching_ = false;
    timer_.stop();
}

void StartRetry::attemptEnded()
{
    // Returns while a connect is under way or a retry is pending, so each failure arms the timer
    // only once.
    if (!watching_ || link_.isConnecting() || timer_.isActive())
        return;
    if (link_.isOpen() || lifetime_.reopening()) {
        // "the link is open" is noted only if at least one retry was made; the attempt count and
        // the delay start over.
        if (std::exchange(attempt_, 0) > 0)
            Q_EMIT note(QStringLiteral("the link is open"));
        watching_ = false;
        retryMs_ = kFirstRetryMs;
        return;
    }
    if (!config_.get(keys::AutoReconnect)) {
        watching_ = false;
        return;
    }
    // Whole seconds: 1000 ms is shown as 1 s.
    Q_EMIT note(QStringLiteral("the link could not be opened; next attempt in %1 s").arg(retryMs_ / 1000));
    timer_.start(retryMs_);
}

void StartRetry::retry()
{
    ++attempt_;
    // The delay doubles before each attempt, so the waits run 1, 2, 4, 8, 16, then 30 s, because
    // 16000 × 2 is capped at 30000.
    retryMs_ = std::min(retryMs_ * 2, kLongestRetryMs);
    lifetime_.open();
    // A serial port fails at once, without a connect to wait for.
    attemptEnded();
}

}  // namespace qv::server
