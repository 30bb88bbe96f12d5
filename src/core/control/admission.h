#pragma once

// Who may hold one of the remote control's places. Plain state over
// addresses and times, so that the rule can be checked without sockets.

#include <QByteArray>
#include <QHostAddress>

#include <chrono>
#include <optional>
#include <vector>

namespace qv::control {

// Names one connection for as long as the server runs; never reused.
using ClientId = quint64;

using AdmissionClock = std::chrono::steady_clock;

struct PlaceHolder {
    ClientId id = 0;
    QHostAddress peer;
    bool authorised = false;
    AdmissionClock::time_point connectedAt{};
    // Has been refused something (a wrong token, a command before its token).
    bool refused = false;
    // Its peer authorised lately.
    bool known = false;
    // It has given a token that waits for its turn to be compared, and neither
    // it nor its peer has guessed wrong lately.
    bool tokenWaiting = false;
};

struct Newcomer {
    QHostAddress peer;
    bool known = false;  // its peer authorised lately
    // A client of its peer was pushed out lately: it may take a free place, or
    // one of its own peer's, never another's, so that pushing out does not chain.
    bool pushedOutLately = false;
};

struct AdmissionRules {
    int maxClients = 8;
    // A client that has not authorised keeps its place this long, unless it is
    // refused something first.
    std::chrono::milliseconds grace = std::chrono::seconds(2);
    // Clients not yet authorised from one peer (an IPv6 /64) at most.
    int waitingPerPeer = 2;
};

struct Admission {
    bool admitted = false;
    std::optional<ClientId> replaces;  // the client that gives up its place
};

// Strangers must not keep the room's controller out, nor push each other out
// in a chain that never lets it settle. A place is kept for this machine and
// one for peers that authorised lately (or hold a place already); a peer has
// at most two clients waiting for their token; and when the places are
// taken, a newcomer takes that of a client that has not authorised and is no
// longer new (or was refused something) and has no token waiting for its
// turn: refused ones first, then from the
// peer with most such clients, the one connected longest. Clients that have
// authorised keep theirs. `holders` are in the order they connected.
Admission admit(const std::vector<PlaceHolder>& holders, const Newcomer& newcomer, const AdmissionRules& rules,
                AdmissionClock::time_point now);

}  // namespace qv::control
