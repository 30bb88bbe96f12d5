#include "loginthrottle.h"

namespace qv::web {

namespace {
// Addresses remembered at once; a flood of new ones makes room by forgetting the oldest facts.
constexpr int kMaxAddresses = 4096;
}  // namespace

LoginThrottle::LoginThrottle(int maxFailures, std::chrono::milliseconds window, std::chrono::milliseconds lockout)
    : maxFailures_(maxFailures)
    , windowMs_(window.count())
    , lockoutMs_(lockout.count())
{
    clock_.start();
}

QString LoginThrottle::key(const QHostAddress& address)
{
    // The same machine over IPv4 and as an IPv4-mapped IPv6 address.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

bool LoginThrottle::blocked(const QHostAddress& address)
{
    const qint64 now = clock_.elapsed();
    if (everyoneBlockedUntil_ > now)
        return true;
    const auto it = entries_.constFind(key(address));
    return it != entries_.cend() && it->blockedUntil > now;
}

void LoginThrottle::failed(const QHostAddress& address)
{
    const qint64 now = clock_.elapsed();
    if (entries_.size() >= kMaxAddresses && !entries_.contains(key(address))) {
        forgetOld(now);
        if (entries_.size() >= kMaxAddresses) {
            // Guessing from that many addresses at once: nobody logs in for a while.
            everyoneBlockedUntil_ = now + lockoutMs_;
            return;
        }
    }
    Entry& e = entries_[key(address)];
    while (!e.failures.isEmpty() && now - e.failures.front() >= windowMs_)
        e.failures.removeFirst();
    e.failures << now;
    if (e.failures.size() >= maxFailures_) {
        e.blockedUntil = now + lockoutMs_;
        e.failures.clear();
    }
}

void LoginThrottle::succeeded(const QHostAddress& address)
{
    entries_.remove(key(address));
}

void LoginThrottle::forgetOld(qint64 now)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool recent = (!it->failures.isEmpty() && now - it->failures.back() < windowMs_) || it->blockedUntil > now;
        it = recent ? std::next(it) : entries_.erase(it);
    }
}

}  // namespace qv::web
