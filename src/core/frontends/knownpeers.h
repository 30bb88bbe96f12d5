#pragma once

// Peers that gave a good token lately, by peerKey(): the front ends keep a
// place for them and let their tokens go first. Plain state over addresses
// and times.

#include <QHostAddress>

#include <chrono>
#include <map>

namespace qv::frontends {

class KnownPeers {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kMaxPeers = 256;
    static constexpr std::chrono::hours kRememberFor{24};

    void authorised(const QHostAddress& peer, Clock::time_point now);
    bool known(const QHostAddress& peer, Clock::time_point now) const;

private:
    std::map<QByteArray, Clock::time_point> lastAuthorised_;
};

}  // namespace qv::frontends
