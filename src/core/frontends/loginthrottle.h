#pragma once

// Slows token guessing, per peer, for every front end. Plain state over
// addresses and times, so that it can be checked without sockets or clocks.

#include <QByteArray>
#include <QHostAddress>

#include <chrono>
#include <deque>
#include <map>

namespace qv::frontends {

// What counts as one peer: an IPv4 address (also when it comes IPv4-mapped
// over IPv6), or an IPv6 /64 network (one machine is usually given a whole /64).
QByteArray peerKey(const QHostAddress& peer);

// After `failuresPerWait` wrong tokens from a peer within `window` (zero: however
// far apart), its next
// try waits `firstWait`; each further wait is twice the last, up to `maxWait`.
// A good token clears the peer's count; so does `forgetAfter` of quiet after
// its last failure or wait. When the peers to remember do not fit, the one
// whose wait ends first is forgotten: guessing from many addresses never
// turns away a peer that did not guess (the program's budget of token
// checks is what bounds such guessing).
struct ThrottlePolicy {
    int failuresPerWait = 1;
    std::chrono::milliseconds window{0};
    std::chrono::milliseconds firstWait{0};
    std::chrono::milliseconds maxWait{0};
    std::chrono::milliseconds forgetAfter{0};

    // Every wrong token makes the next wait: first, twice that, ... up to cap.
    static ThrottlePolicy growingDelay(std::chrono::milliseconds first, std::chrono::milliseconds cap);
    // maxFailures wrong tokens within window turn the peer away for turnAwayFor.
    static ThrottlePolicy lockout(int maxFailures, std::chrono::milliseconds window,
                                  std::chrono::milliseconds turnAwayFor);
};

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kMaxPeers = 4096;

    explicit LoginThrottle(ThrottlePolicy policy);

    // How long a token from `peer` must wait before it is compared; zero: now.
    std::chrono::milliseconds waitFor(const QHostAddress& peer, Clock::time_point now) const;
    void failed(const QHostAddress& peer, Clock::time_point now);
    void succeeded(const QHostAddress& peer);
    // Wrong tokens since the peer's count was last cleared.
    int failures(const QHostAddress& peer) const;

    const ThrottlePolicy& policy() const { return policy_; }

private:
    struct Record {
        int failures = 0;
        int waits = 0;
        std::deque<Clock::time_point> recent;  // failures within the window, not yet followed by a wait
        Clock::time_point lastFailure;
        Clock::time_point notBefore;
    };
    void forgetOld(Clock::time_point now);
    std::chrono::milliseconds nextWait(int waits) const;

    ThrottlePolicy policy_;
    std::map<QByteArray, Record> records_;
};

}  // namespace qv::frontends
