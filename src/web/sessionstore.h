#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <map>
#include <optional>

namespace qv::web {

struct Session {
    QByteArray id;    // the cookie's value: 256 random bits
    QByteArray csrf;  // the header value that changes need outside the WebSocket
    qint64 lastUse = 0;
};

// The logged-in browsers. A session ends after a time without use, at logout,
// or with the store; there are never more than the cap.
class SessionStore : public QObject {
    Q_OBJECT
public:
    SessionStore(int maxSessions, std::chrono::milliseconds idle, QObject* parent = nullptr);

    // A new session, or none when the cap is reached.
    std::optional<Session> open();
    // The session behind a cookie value, marked as used now; none when unknown or stale.
    std::optional<Session> use(QByteArrayView id);
    // As use(), without marking it: watching is not using.
    std::optional<Session> find(QByteArrayView id) const;
    void close(QByteArrayView id);
    int count() const { return int(sessions_.size()); }

Q_SIGNALS:
    void ended(const QByteArray& id);
    void countChanged(int count);

private:
    bool stale(const Session& s) const;
    void expire();
    void rearm();

    int max_;
    qint64 idleMs_;
    QElapsedTimer clock_;
    QTimer expiry_;
    std::map<QByteArray, Session, std::less<>> sessions_;
};

// The value of the session cookie in a Cookie header; empty when there is none.
QByteArray sessionCookie(const QByteArray& cookieHeader);
inline constexpr char kSessionCookieName[] = "qv_session";

}  // namespace qv::web
