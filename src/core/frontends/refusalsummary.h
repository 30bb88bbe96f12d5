#pragma once

// Wrong tokens told to the journal in a few lines however many come: the
// first from an address at once, the rest of its minute in one line with
// their count, and beyond so many addresses in a minute, one line for all
// the others. Plain state over times.

#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace qv::frontends {

class RefusalSummary {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::minutes kWindow{1};
    // Addresses with lines of their own at once; the others share one.
    static constexpr std::size_t kMaxNamedPeers = 32;

    struct Line {
        QString peer;        // empty: the others, `otherPeers` of them
        int times = 0;       // within the minute, the one told at once included
        int otherPeers = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // A wrong token from `peer`: the lines to write now (those due, and its
    // own when it is the first of its address's minute).
    std::vector<Line> refused(const QString& peer, Clock::time_point now);
    // The lines of minutes that have ended by `now`.
    std::vector<Line> due(Clock::time_point now);
    // When due() will next have a line; none while nothing is counted.
    std::optional<Clock::time_point> nextDue() const;

private:
    struct Minute {
        Clock::time_point started;
        int more = 0;  // refusals after the first
    };
    std::map<QString, Minute> named_;
    std::optional<Clock::time_point> othersStarted_;
    std::set<QString> others_;
    int othersTimes_ = 0;
};

}  // namespace qv::frontends
