/*
 * Lines are counted in token buckets, each refilling at its rate up to its burst and losing one
 * per line taken. A client's line may go when its own bucket holds one and either the shared
 * bucket or the client's kept bucket holds one. waitFor() is asked first, then take() is called
 * with the same time.
 */
#include "control/linebudget.h"

#include <algorithm>
#include <cmath>

namespace qv::control {

LineBucket::LineBucket(double perSecond, double burst)
    : perSecond_(perSecond)
    , burst_(burst)
    , level_(burst)
{
}

double LineBucket::level(LineClock::time_point now) const
{
    // Before the first take the bucket is full. A time no later than the last take adds nothing,
    // so a clock that steps back never refills it.
    if (!started_ || now <= at_)
        return level_;
    return std::min(burst_, level_ + std::chrono::duration<double>(now - at_).count() * perSecond_);
}

void LineBucket::take(LineClock::time_point now)
{
    level_ = std::max(0.0, level(now) - 1);
    // The reference time only moves forward, so an older `now` cannot make the next refill count
    // the same span twice.
    at_ = std::max(at_, now);
    started_ = true;
}

std::chrono::milliseconds LineBucket::waitFor(double wanted, LineClock::time_point now) const
{
    const double missing = wanted - level(now);
    if (missing <= 0)
        return std::chrono::milliseconds(0);
    // Rounded up so that waiting this long is enough: wanted 1, level 0.25, 10 per second gives
    // 0.75 × 1000 / 10 = 75 ms.
    return std::chrono::milliseconds((long long)std::ceil(missing * 1000 / perSecond_));
}

LineBudget::LineBudget(LineLimits limits)
    : limits_(limits)
    , all_(limits.allClients, limits.allBurst)
{
}

ClientLines LineBudget::client() const
{
    return {{limits_.perClient, limits_.clientBurst}, {limits_.keptPerClient, limits_.keptPerClient}};
}

std::chrono::milliseconds LineBudget::waitFor(const ClientLines& client, LineClock::time_point now) const
{
    // The own bucket must be ready, and then whichever of the shared and kept buckets is ready
    // sooner.
    return std::max(client.own.waitFor(1, now), std::min(all_.waitFor(1, now), client.kept.waitFor(1, now)));
}

void LineBudget::take(ClientLines& client, LineClock::time_point now)
{
    client.own.take(now);
    // The kept bucket is used only when the shared one is short, so a quiet client still has its
    // kept lines once the others have drained the shared bucket.
    if (all_.level(now) >= 1)
        all_.take(now);
    else
        client.kept.take(now);
}

}  // namespace qv::control
