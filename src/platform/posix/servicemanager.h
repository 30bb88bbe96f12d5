#pragma once

#include <QObject>
#include <QTimer>

namespace qv::posix {

// What systemd hears from a Type=notify service: READY=1 once it serves,
// STOPPING=1 when its stop begins, and WATCHDOG=1 at half the interval
// WATCHDOG_USEC asks for, from the event loop, so that a hung loop is caught.
// Outside systemd (no NOTIFY_SOCKET) every call does nothing.
class ServiceManager : public QObject {
    Q_OBJECT
public:
    explicit ServiceManager(QObject* parent = nullptr);

    void ready();
    void stopping();
    // Between this and the next ready(), `systemctl reload` waits.
    void reloading();
    // A line `systemctl status` shows.
    void status(const QString& text);
    // Zero when systemd keeps no watchdog on this process.
    int watchdogIntervalMs() const { return watchdog_.interval(); }

private:
    void notify(const QByteArray& state);

    QTimer watchdog_;
};

}  // namespace qv::posix
