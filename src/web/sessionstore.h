#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace qv::web {

struct Session {
    QByteArray id;    // the cookie's value: 256 random bits
    QByteArray csrf;  // the header value that changes need outside the WebSocket
    qint64 lastUse = 0;
    // What the window lists: the browser's own name or a paired device's,
    // where it logged in from, when it was last used.
    QString device;
    QString address;
    QDateTime lastUseAt;
    QString pairedId;  // set: a paired device's, which outlives the program
    qint64 lastHeard = 0;  // anything from its pages, pings too
};

// The logged-in browsers. A session ends after a time without use, at logout,
// or with the store; there are never more than the cap. At the cap a new
// session takes the place of the one longest unheard of, once nothing has
// come from its pages for a while: a browser that lost its cookie must not
// keep its place for hours.
class SessionStore : public QObject {
    Q_OBJECT
public:
    SessionStore(int maxSessions, std::chrono::milliseconds idle, QObject* parent = nullptr);

    // A new session, or none when the cap is reached and every session was heard of lately.
    std::optional<Session> open();
    // How long a session must be unheard of before a new one may take its place.
    void setReplaceableAfter(std::chrono::milliseconds quiet) { replaceableAfterMs_ = quiet.count(); }
    // Its page sent something; unlike use() this does not keep it from going stale.
    void heard(QByteArrayView id);
    // The session behind a cookie value, marked as used now; none when unknown or stale.
    std::optional<Session> use(QByteArrayView id);
    // As use(), without marking it: watching is not using.
    std::optional<Session> find(QByteArrayView id);
    void close(QByteArrayView id);
    int count() const { return int(sessions_.size()); }

    // A cookie the store does not hold is asked about here: a paired
    // device's session comes back with what it is (device, pairedId), after
    // a restart or once it went stale. None: unknown.
    using Resumer = std::function<std::optional<Session>(QByteArrayView id)>;
    void setResumer(Resumer resumer) { resumer_ = std::move(resumer); }
    void describe(QByteArrayView id, const QString& device, const QString& address, const QString& pairedId = {});
    QList<Session> list() const;

Q_SIGNALS:
    void ended(const QByteArray& id);
    void countChanged(int count);

private:
    bool stale(const Session& s) const;
    void expire();
    void rearm();
    std::optional<Session> resume(QByteArrayView id);
    // Ends the session longest unheard of, if it has been quiet long enough.
    bool makeRoom();

    int max_;
    qint64 idleMs_;
    qint64 replaceableAfterMs_ = 60 * 1000;
    QElapsedTimer clock_;
    QTimer expiry_;
    std::map<QByteArray, Session, std::less<>> sessions_;
    Resumer resumer_;
};

// The value of the session cookie in a Cookie header; empty when there is none.
QByteArray sessionCookie(const QByteArray& cookieHeader);
inline constexpr char kSessionCookieName[] = "qv_session";

}  // namespace qv::web
