#pragma once

// How many tokens the whole program compares per second, over every front end
// and every peer: guessing from many addresses at once gains nothing. Plain
// state over times, so that it can be checked without clocks.

#include <chrono>

namespace qv::frontends {

// Who asks for a comparison. A token from someone who has not guessed wrong
// must not wait behind those who have, so the budget's last checks are kept
// for them.
enum class Standing {
    // Neither the connection nor its peer has guessed wrong lately, and the peer
    // is this machine or authorised lately.
    Known,
    // Neither the connection nor its peer has guessed wrong lately.
    Fresh,
    // The connection, or its peer, has guessed wrong lately.
    Guessing,
};

struct TokenBudgetPolicy {
    double perSecond = 4;
    int burst = 8;
    // Checks only Known may take; Fresh may take the rest.
    int keptForKnown = 2;
    // Checks Guessing may never take: kept for Known and Fresh.
    int keptFromGuessing = 4;
};

class TokenBudget {
public:
    using Clock = std::chrono::steady_clock;

    explicit TokenBudget(TokenBudgetPolicy policy = {});

    // Zero: a token of that standing may be compared now (then take()). Otherwise
    // how long until the budget has room for it, if nobody else takes it first.
    std::chrono::milliseconds waitFor(Standing standing, Clock::time_point now) const;
    // Counts one comparison; false, and nothing counted, when there is no room for it.
    bool take(Standing standing, Clock::time_point now);
    // The comparison taken found the good token: it does not count, so that
    // clients that come and go with the right one never use the budget up.
    void giveBack(Clock::time_point now);

    const TokenBudgetPolicy& policy() const { return policy_; }

private:
    double levelAt(Clock::time_point now) const;
    double needed(Standing standing) const;

    TokenBudgetPolicy policy_;
    double level_;
    Clock::time_point at_{};
    bool started_ = false;
};

}  // namespace qv::frontends
