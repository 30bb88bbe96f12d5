#pragma once

// How many lines a remote client may have handled: its own rate, and all
// clients' together. A few lines a second of each client need none of all
// clients' lines, so that floods from some cannot slow the room's controller.
// Plain state over times.

#include <chrono>

namespace qv::control {

using LineClock = std::chrono::steady_clock;

// Lines that may be taken: `perSecond` on average, `burst` at once.
class LineBucket {
public:
    LineBucket(double perSecond, double burst);

    double level(LineClock::time_point now) const;
    void take(LineClock::time_point now);
    // How long until the level reaches `wanted`.
    std::chrono::milliseconds waitFor(double wanted, LineClock::time_point now) const;
    double burst() const { return burst_; }

private:
    double perSecond_;
    double burst_;
    double level_;
    LineClock::time_point at_{};
    bool started_ = false;
};

struct LineLimits {
    double perClient = 100;
    double clientBurst = 100;
    double allClients = 400;
    double allBurst = 400;
    // Lines of each client that need none of all clients' lines: what a room
    // controller sends, however busy the others are.
    double keptPerClient = 10;
};

// One client's part.
struct ClientLines {
    LineBucket own;
    LineBucket kept;
};

class LineBudget {
public:
    explicit LineBudget(LineLimits limits = {});

    ClientLines client() const;
    // Zero: the client may have its next line handled now (then take()).
    std::chrono::milliseconds waitFor(const ClientLines& client, LineClock::time_point now) const;
    void take(ClientLines& client, LineClock::time_point now);

private:
    LineLimits limits_;
    LineBucket all_;
};

}  // namespace qv::control
