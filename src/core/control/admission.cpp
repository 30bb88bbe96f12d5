/*
 * Decides whether a new connection may take a remote-control place, and whose place it takes when
 * all are full. The fits test counts the current holders, optionally leaving one out. If the
 * newcomer fits as things stand, it is admitted with no one replacing anyone. Otherwise each
 * holder that may go is tried as the one leaving, and the best-ranked one whose departure makes
 * room is chosen.
 */
#include "control/admission.h"

#include "frontends/loginthrottle.h"

#include <map>

namespace qv::control {

using frontends::peerKey;

Admission admit(const std::vector<PlaceHolder>& holders, const Newcomer& newcomer, const AdmissionRules& rules,
                AdmissionClock::time_point now)
{
    const bool local = newcomer.peer.isLoopback();
    const QByteArray newcomerKey = peerKey(newcomer.peer);
    const auto fits = [&](std::optional<ClientId> leaving) {
        int all = 0;
        int fromElsewhere = 0;
        int unknown = 0;
        int strangers = 0;
        int waitingFromPeer = 0;
        for (const PlaceHolder& h : holders) {
            if (leaving && h.id == *leaving)
                continue;
            ++all;
            const bool holderLocal = h.peer.isLoopback();
            const bool holderKnown = h.known || h.authorised;
            fromElsewhere += holderLocal ? 0 : 1;
            unknown += holderKnown ? 0 : 1;
            strangers += holderLocal || holderKnown ? 0 : 1;
            waitingFromPeer += !h.authorised && peerKey(h.peer) == newcomerKey ? 1 : 0;
        }
        if (all >= rules.maxClients || waitingFromPeer >= rules.waitingPerPeer)
            return false;
        // One place for this machine, one for peers that authorised lately.
        const int last = rules.maxClients - 1;
        if (!local && fromElsewhere >= last)
            return false;
        if (!newcomer.known && unknown >= last)
            return false;
        // With maxClients 8, a newcomer that is neither local nor known is admitted only while
        // fewer than 6 strangers hold places, which leaves two places for this machine and for
        // known peers.
        return local || newcomer.known || strangers < rules.maxClients - 2;
    };
    if (fits(std::nullopt))
        return {true, std::nullopt};
    std::map<QByteArray, int> waitingPerPeer;
    for (const PlaceHolder& h : holders)
        waitingPerPeer[peerKey(h.peer)] += h.authorised ? 0 : 1;
    const auto mayGo = [&](const PlaceHolder& h) {
        if (newcomer.pushedOutLately && peerKey(h.peer) != newcomerKey)
            return false;
        if (h.authorised)
            return false;
        // A pushed-out newcomer may only replace clients of its own peer; authorised holders never
        // go; others go once refused, or once past the grace period with no token waiting.
        return h.refused || (!h.tokenWaiting && now - h.connectedAt >= rules.grace);
    };
    std::optional<ClientId> victim;
    std::pair<bool, int> victimRank;  // refused first, then the peer with most waiting
    for (const PlaceHolder& h : holders) {
        if (!mayGo(h) || !fits(h.id))
            continue;
        const std::pair<bool, int> rank{h.refused, waitingPerPeer[peerKey(h.peer)]};
        // Pairs compare refused first, then the peer's waiting count; the strict > keeps the
        // earliest holder in the list on a tie.
        if (!victim || rank > victimRank) {
            victim = h.id;
            victimRank = rank;
        }
    }
    if (!victim)
        return {false, std::nullopt};
    return {true, victim};
}

}  // namespace qv::control
