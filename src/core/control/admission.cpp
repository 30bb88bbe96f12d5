#include "control/admission.h"

#include "frontends/loginthrottle.h"

#include <map>

namespace qv::control {

using frontends::peerKey;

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

}  // namespace qv::control
