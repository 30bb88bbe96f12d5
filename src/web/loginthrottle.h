#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>

#include <chrono>

namespace qv::web {

// Wrong tokens per address: after so many in a window, that address is
// turned away for a while, whatever it sends.
class LoginThrottle {
public:
    LoginThrottle(int maxFailures, std::chrono::milliseconds window, std::chrono::milliseconds lockout);

    bool blocked(const QHostAddress& address);
    void failed(const QHostAddress& address);
    void succeeded(const QHostAddress& address);

private:
    struct Entry {
        QList<qint64> failures;  // times within the window
        qint64 blockedUntil = -1;
    };
    static QString key(const QHostAddress& address);
    void forgetOld(qint64 now);

    int maxFailures_;
    qint64 windowMs_;
    qint64 lockoutMs_;
    QElapsedTimer clock_;
    QHash<QString, Entry> entries_;
    qint64 everyoneBlockedUntil_ = -1;
};

}  // namespace qv::web
