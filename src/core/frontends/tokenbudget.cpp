#include "frontends/tokenbudget.h"

#include <algorithm>
#include <cmath>

namespace qv::frontends {

TokenBudget::TokenBudget(TokenBudgetPolicy policy)
    : policy_(policy)
    , level_(policy.burst)
{
}

double TokenBudget::levelAt(Clock::time_point now) const
{
    if (!started_ || now <= at_)
        return level_;
    const double seconds = std::chrono::duration<double>(now - at_).count();
    return std::min<double>(policy_.burst, level_ + seconds * policy_.perSecond);
}

double TokenBudget::needed(Standing standing) const
{
    switch (standing) {
    case Standing::Known: return 1;
    case Standing::Fresh: return 1 + policy_.keptForKnown;
    case Standing::Guessing: break;
    }
    return 1 + policy_.keptFromGuessing;
}

std::chrono::milliseconds TokenBudget::waitFor(Standing standing, Clock::time_point now) const
{
    const double missing = needed(standing) - levelAt(now);
    if (missing <= 0)
        return std::chrono::milliseconds(0);
    // Rounded up, so that a token that waits that long finds its room.
    return std::chrono::milliseconds((long long)(std::ceil(missing * 1000 / policy_.perSecond)));
}

bool TokenBudget::take(Standing standing, Clock::time_point now)
{
    const double level = levelAt(now);
    if (level < needed(standing))
        return false;
    level_ = level - 1;
    at_ = std::max(at_, now);
    started_ = true;
    return true;
}

void TokenBudget::giveBack(Clock::time_point now)
{
    level_ = std::min<double>(policy_.burst, levelAt(now) + 1);
    at_ = std::max(at_, now);
    started_ = true;
}

}  // namespace qv::frontends
