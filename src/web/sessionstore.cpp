/*
 * Keeps sessions in a map keyed by cookie value, timed on a monotonic clock. lastUse decides
 * staleness, and lastHeard decides which session may be replaced at the cap. A single-shot timer
 * is rearmed after each change so that expire() runs just after the oldest session goes stale.
 * Cookies missing or stale go to the resumer. Each removal goes through close(), which emits ended
 * and countChanged.
 */
#include "sessionstore.h"

#include <QRandomGenerator>

#include <algorithm>

namespace qv::web {

namespace {

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    // Fills the buffer as 32-bit words from the system generator; 32 bytes give 64 hex characters.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(raw.data()),
                                         reinterpret_cast<quint32*>(raw.data() + raw.size()));
    return raw.toHex();
}

}  // namespace

SessionStore::SessionStore(int maxSessions, std::chrono::milliseconds idle, QObject* parent)
    : QObject(parent)
    , max_(maxSessions)
    , idleMs_(idle.count())
{
    clock_.start();
    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, &SessionStore::expire);
}

bool SessionStore::stale(const Session& s) const
{
    return clock_.elapsed() - s.lastUse >= idleMs_;
}

std::optional<Session> SessionStore::open()
{
    // Stale sessions go first, so they do not count against the cap.
    expire();
    if (count() >= max_ && !makeRoom())
        return std::nullopt;
    Session s;
    s.id = randomHex(32);
    s.csrf = randomHex(32);
    s.lastUse = clock_.elapsed();
    s.lastUseAt = QDateTime::currentDateTime();
    s.lastHeard = s.lastUse;
    const auto [it, added] = sessions_.emplace(s.id, s);
    rearm();
    Q_EMIT countChanged(count());
    return it->second;
}

std::optional<Session> SessionStore::use(QByteArrayView id)
{
    auto it = sessions_.find(id);
    // A stale entry is never used as it stands. resume() either brings it back as new, or use()
    // fails and leaves the entry for the timer.
    if (it == sessions_.end() || stale(it->second)) {
        if (!resume(id))
            return std::nullopt;
        it = sessions_.find(id);
    }
    it->second.lastUse = clock_.elapsed();
    it->second.lastUseAt = QDateTime::currentDateTime();
    it->second.lastHeard = it->second.lastUse;
    rearm();
    return it->second;
}

void SessionStore::heard(QByteArrayView id)
{
    const auto it = sessions_.find(id);
    if (it != sessions_.end())
        it->second.lastHeard = clock_.elapsed();
}

bool SessionStore::makeRoom()
{
    const auto quietest = std::min_element(sessions_.begin(), sessions_.end(), [](const auto& a, const auto& b) {
        return a.second.lastHeard < b.second.lastHeard;
    });
    // For example, if sessions become replaceable after 60 s and the quietest was heard 45 s ago,
    // nothing ends and the caller gets none.
    if (quietest == sessions_.end() || clock_.elapsed() - quietest->second.lastHeard < replaceableAfterMs_)
        return false;
    close(QByteArray(quietest->first));
    return true;
}

std::optional<Session> SessionStore::find(QByteArrayView id)
{
    const auto it = sessions_.find(id);
    // Unlike use(), this does not mark the session. It may still resume a paired device, which
    // adds a session and emits countChanged.
    if (it == sessions_.end() || stale(it->second))
        return resume(id);
    return it->second;
}

std::optional<Session> SessionStore::resume(QByteArrayView id)
{
    if (!resumer_ || id.isEmpty())
        return std::nullopt;
    std::optional<Session> known = resumer_(id);
    if (!known)
        return std::nullopt;
    if (const auto it = sessions_.find(id); it != sessions_.end())
        close(id);  // stale: it starts again as new
    expire();
    if (count() >= max_ && !makeRoom())
        return std::nullopt;
    Session s = *known;
    s.id = id.toByteArray();
    // The earlier csrf value is not kept.
    s.csrf = randomHex(32);
    s.lastUse = clock_.elapsed();
    s.lastHeard = s.lastUse;
    if (!s.lastUseAt.isValid())
        s.lastUseAt = QDateTime::currentDateTime();
    const auto [it, added] = sessions_.emplace(s.id, s);
    rearm();
    Q_EMIT countChanged(count());
    return it->second;
}

void SessionStore::describe(QByteArrayView id, const QString& device, const QString& address, const QString& pairedId)
{
    const auto it = sessions_.find(id);
    if (it == sessions_.end())
        return;
    it->second.device = device;
    it->second.address = address;
    it->second.pairedId = pairedId;
}

QList<Session> SessionStore::list() const
{
    QList<Session> all;
    for (const auto& [id, s] : sessions_) {
        if (!stale(s))
            all << s;
    }
    return all;
}

void SessionStore::close(QByteArrayView id)
{
    const auto it = sessions_.find(id);
    if (it == sessions_.end())
        return;
    // Copied before erase, because the key dies with the node and ended must still carry it.
    const QByteArray gone = it->first;
    sessions_.erase(it);
    rearm();
    Q_EMIT ended(gone);
    Q_EMIT countChanged(count());
}

void SessionStore::expire()
{
    QList<QByteArray> gone;
    for (const auto& [id, s] : sessions_) {
        if (stale(s))
            gone << id;
    }
    // Closed after the scan, since close() erases from the map being walked.
    for (const QByteArray& id : gone)
        close(id);
    rearm();
}

void SessionStore::rearm()
{
    if (sessions_.empty()) {
        expiry_.stop();
        return;
    }
    qint64 oldest = std::numeric_limits<qint64>::max();
    for (const auto& [id, s] : sessions_)
        oldest = std::min(oldest, s.lastUse);
    // For example, with idle 1000 ms, oldest lastUse 200 and now 700, the timer fires in 501 ms:
    // one past the deadline, since stale() tests >=. The clamp keeps long waits within int and
    // past deadlines at zero.
    expiry_.start(int(std::clamp<qint64>(oldest + idleMs_ - clock_.elapsed() + 1, 0, std::numeric_limits<int>::max())));
}

QByteArray sessionCookie(const QByteArray& cookieHeader)
{
    for (const QByteArray& part : cookieHeader.split(';')) {
        const QByteArray pair = part.trimmed();
        const qsizetype eq = pair.indexOf('=');
        // Parts with no '=' or an empty name are skipped; "a=1; qv_session=x" gives "x".
        if (eq > 0 && pair.left(eq).trimmed() == kSessionCookieName)
            return pair.mid(eq + 1).trimmed();
    }
    return {};
}

}  // namespace qv::web
