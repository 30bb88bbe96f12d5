#include "frontends/knownpeers.h"

#include "frontends/loginthrottle.h"

#include <algorithm>

namespace qv::frontends {

void KnownPeers::authorised(const QHostAddress& peer, Clock::time_point now)
{
    std::erase_if(lastAuthorised_, [&](const auto& entry) { return entry.second + kRememberFor <= now; });
    const QByteArray key = peerKey(peer);
    if (lastAuthorised_.size() >= kMaxPeers && !lastAuthorised_.contains(key)) {
        const auto oldest = std::min_element(lastAuthorised_.begin(), lastAuthorised_.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
        lastAuthorised_.erase(oldest);
    }
    lastAuthorised_[key] = now;
}

bool KnownPeers::known(const QHostAddress& peer, Clock::time_point now) const
{
    const auto it = lastAuthorised_.find(peerKey(peer));
    return it != lastAuthorised_.end() && it->second + kRememberFor > now;
}

}  // namespace qv::frontends
