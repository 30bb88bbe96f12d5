#include "frontends/loginthrottle.h"

#include <algorithm>

namespace qv::frontends {

namespace {
// Enough doublings to reach any cap; more would overflow.
constexpr int kMaxCounted = 30;
}  // namespace

QByteArray peerKey(const QHostAddress& peer)
{
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);  // IPv4-mapped IPv6 too
    if (isV4)
        return QByteArray::number(v4, 16);
    const Q_IPV6ADDR v6 = peer.toIPv6Address();
    return QByteArray(reinterpret_cast<const char*>(v6.c), 8).toHex();
}

ThrottlePolicy ThrottlePolicy::growingDelay(std::chrono::milliseconds first, std::chrono::milliseconds cap)
{
    ThrottlePolicy p;
    p.failuresPerWait = 1;
    p.firstWait = first;
    p.maxWait = cap;
    p.forgetAfter = std::chrono::minutes(10);
    return p;
}

ThrottlePolicy ThrottlePolicy::lockout(int maxFailures, std::chrono::milliseconds window,
                                       std::chrono::milliseconds turnAwayFor)
{
    ThrottlePolicy p;
    p.failuresPerWait = std::max(1, maxFailures);
    p.window = window;
    p.firstWait = turnAwayFor;
    p.maxWait = turnAwayFor;
    p.forgetAfter = window;
    return p;
}

LoginThrottle::LoginThrottle(ThrottlePolicy policy)
    : policy_(policy)
{
}

std::chrono::milliseconds LoginThrottle::waitFor(const QHostAddress& peer, Clock::time_point now) const
{
    const auto it = records_.find(peerKey(peer));
    if (it == records_.end() || it->second.notBefore <= now)
        return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(it->second.notBefore - now);
}

std::chrono::milliseconds LoginThrottle::nextWait(int waits) const
{
    auto wait = policy_.firstWait;
    for (int k = 1; k < waits && wait < policy_.maxWait; ++k)
        wait *= 2;
    return std::min(wait, policy_.maxWait);
}

void LoginThrottle::failed(const QHostAddress& peer, Clock::time_point now)
{
    forgetOld(now);
    const QByteArray key = peerKey(peer);
    if (records_.size() >= kMaxPeers && !records_.contains(key)) {
        // Full of peers still being slowed: the one whose wait ends first goes.
        const auto soonest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
            return a.second.notBefore < b.second.notBefore;
        });
        records_.erase(soonest);
    }
    Record& r = records_[key];
    r.failures = std::min(r.failures + 1, kMaxCounted);
    r.lastFailure = now;
    while (policy_.window.count() > 0 && !r.recent.empty() && now - r.recent.front() >= policy_.window)
        r.recent.pop_front();
    r.recent.push_back(now);
    if (int(r.recent.size()) < policy_.failuresPerWait)
        return;
    r.recent.clear();
    r.waits = std::min(r.waits + 1, kMaxCounted);
    r.notBefore = now + nextWait(r.waits);
}

void LoginThrottle::succeeded(const QHostAddress& peer)
{
    records_.erase(peerKey(peer));
}

int LoginThrottle::failures(const QHostAddress& peer) const
{
    const auto it = records_.find(peerKey(peer));
    return it == records_.end() ? 0 : it->second.failures;
}

void LoginThrottle::forgetOld(Clock::time_point now)
{
    std::erase_if(records_, [&](const auto& entry) {
        const Record& r = entry.second;
        return std::max(r.lastFailure, r.notBefore) + policy_.forgetAfter <= now;
    });
}

}  // namespace qv::frontends
