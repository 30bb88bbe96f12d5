#include "control/admission.h"

#include <algorithm>

namespace qv::control {

QByteArray peerKey(const QHostAddress& peer)
{
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);  // IPv4-mapped IPv6 too
    if (isV4)
        return QByteArray::number(v4, 16);
    const Q_IPV6ADDR v6 = peer.toIPv6Address();
    return QByteArray(reinterpret_cast<const char*>(v6.c), 8).toHex();
}

Admission admit(const std::vector<PlaceHolder>& holders, const QHostAddress& peer, int maxClients)
{
    const auto fits = [&](std::optional<ClientId> leaving) {
        int all = 0;
        int fromElsewhere = 0;
        for (const PlaceHolder& h : holders) {
            if (leaving && h.id == *leaving)
                continue;
            ++all;
            fromElsewhere += h.peer.isLoopback() ? 0 : 1;
        }
        return all < maxClients && (peer.isLoopback() || fromElsewhere < maxClients - 1);
    };
    if (fits(std::nullopt))
        return {true, std::nullopt};
    std::map<QByteArray, int> waitingPerPeer;
    for (const PlaceHolder& h : holders)
        waitingPerPeer[peerKey(h.peer)] += h.authorised ? 0 : 1;
    std::optional<ClientId> victim;
    int victimPeerCount = 0;
    for (const PlaceHolder& h : holders) {
        if (h.authorised || !fits(h.id))
            continue;
        const int count = waitingPerPeer[peerKey(h.peer)];
        if (!victim || count > victimPeerCount) {
            victim = h.id;
            victimPeerCount = count;
        }
    }
    if (!victim)
        return {false, std::nullopt};
    return {true, victim};
}

AuthThrottle::AuthThrottle(std::chrono::milliseconds first, std::chrono::milliseconds cap)
    : first_(first)
    , cap_(cap)
{
}

std::chrono::milliseconds AuthThrottle::waitFor(const QHostAddress& peer, Clock::time_point now) const
{
    const auto it = records_.find(peerKey(peer));
    if (it == records_.end() || it->second.notBefore <= now)
        return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(it->second.notBefore - now);
}

void AuthThrottle::failed(const QHostAddress& peer, Clock::time_point now)
{
    forgetOld(now);
    Record& r = records_[peerKey(peer)];
    r.failures = std::min(r.failures + 1, 30);
    auto delay = first_;
    for (int k = 1; k < r.failures && delay < cap_; ++k)
        delay *= 2;
    r.notBefore = now + std::min(delay, cap_);
}

void AuthThrottle::succeeded(const QHostAddress& peer)
{
    records_.erase(peerKey(peer));
}

int AuthThrottle::failures(const QHostAddress& peer) const
{
    const auto it = records_.find(peerKey(peer));
    return it == records_.end() ? 0 : it->second.failures;
}

void AuthThrottle::forgetOld(Clock::time_point now)
{
    std::erase_if(records_, [&](const auto& entry) { return entry.second.notBefore + kForgetAfter <= now; });
    if (records_.size() < kMaxPeers)
        return;
    // Full of peers still being slowed: the one whose wait ends first goes.
    const auto soonest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
        return a.second.notBefore < b.second.notBefore;
    });
    records_.erase(soonest);
}

}  // namespace qv::control
