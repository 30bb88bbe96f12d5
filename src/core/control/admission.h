#pragma once

// Who may hold one of the remote control's places, and how fast an address
// may try tokens. Plain state over addresses and times, so that both rules can
// be checked without sockets or clocks.

#include <QByteArray>
#include <QHostAddress>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace qv::control {

// Names one connection for as long as the server runs; never reused.
using ClientId = quint64;

// What the rules count as one peer: an IPv4 address, or an IPv6 /64 network
// (one machine is usually given a whole /64).
QByteArray peerKey(const QHostAddress& peer);

struct PlaceHolder {
    ClientId id = 0;
    QHostAddress peer;
    bool authorised = false;
};

struct Admission {
    bool admitted = false;
    std::optional<ClientId> replaces;  // the client that gives up its place
};

// Strangers must not keep the room's controller out. One place is kept for
// this machine, and when the places are taken a newcomer takes that of a
// client that has not authorised: from the peer with most such clients, the
// one connected longest. Clients that have authorised keep theirs. `holders`
// are in the order they connected.
Admission admit(const std::vector<PlaceHolder>& holders, const QHostAddress& peer, int maxClients);

// Slows token guessing. After a wrong token from a peer, its next token is
// compared no sooner than `first` later, twice that after a second wrong one,
// and so on up to `cap`. A good token clears the count; so does a quiet
// while. Holds at most a bounded number of peers.
class AuthThrottle {
public:
    using Clock = std::chrono::steady_clock;

    AuthThrottle(std::chrono::milliseconds first, std::chrono::milliseconds cap);

    // How long a token from `peer` must wait before it is compared; zero: now.
    std::chrono::milliseconds waitFor(const QHostAddress& peer, Clock::time_point now) const;
    void failed(const QHostAddress& peer, Clock::time_point now);
    void succeeded(const QHostAddress& peer);
    int failures(const QHostAddress& peer) const;

    static constexpr std::chrono::minutes kForgetAfter{10};
    static constexpr std::size_t kMaxPeers = 4096;

private:
    struct Record {
        int failures = 0;
        Clock::time_point notBefore;
    };
    void forgetOld(Clock::time_point now);

    std::chrono::milliseconds first_;
    std::chrono::milliseconds cap_;
    std::map<QByteArray, Record> records_;
};

}  // namespace qv::control
