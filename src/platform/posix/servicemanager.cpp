/*
 * Sends notifications through sd_notify; when systemd enables a watchdog, a timer sends WATCHDOG=1
 * every half interval.
 */
#include "posix/servicemanager.h"

#include <systemd/sd-daemon.h>

namespace qv::posix {

ServiceManager::ServiceManager(QObject* parent)
    : QObject(parent)
{
    uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0) {
        // usec / 2000 converts microseconds to milliseconds and halves them, so 30000000 µs gives
        // 15000 ms; the clamp keeps the int cast in range.
        watchdog_.setInterval(static_cast<int>(qBound<uint64_t>(1, usec / 2000, 24u * 3600 * 1000)));
        connect(&watchdog_, &QTimer::timeout, this, [this] { notify("WATCHDOG=1"); });
        watchdog_.start();
    }
}

void ServiceManager::ready()
{
    notify("READY=1");
}

void ServiceManager::stopping()
{
    notify("STOPPING=1");
}

void ServiceManager::reloading()
{
    notify("RELOADING=1");
}

void ServiceManager::status(const QString& text)
{
    notify("STATUS=" + text.toUtf8());
}

void ServiceManager::notify(const QByteArray& state)
{
    sd_notify(0, state.constData());
}

}  // namespace qv::posix
