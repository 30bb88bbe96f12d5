#include "frontends/refusalsummary.h"

namespace qv::frontends {

namespace {
// Distinct addresses counted among the others; beyond, only their refusals.
constexpr std::size_t kMaxOthersCounted = 4096;
}  // namespace

std::vector<RefusalSummary::Line> RefusalSummary::refused(const QString& peer, Clock::time_point now)
{
    // Minutes that have ended are told first, and give their places up.
    std::vector<Line> lines = due(now);
    if (const auto it = named_.find(peer); it != named_.end()) {
        ++it->second.more;
    } else if (named_.size() < kMaxNamedPeers) {
        named_[peer] = {now, 0};
        lines.push_back({peer, 1, 0});
    } else {
        if (!othersStarted_)
            othersStarted_ = now;
        if (others_.size() < kMaxOthersCounted)
            others_.insert(peer);
        ++othersTimes_;
    }
    return lines;
}

std::vector<RefusalSummary::Line> RefusalSummary::due(Clock::time_point now)
{
    std::vector<Line> lines;
    for (auto it = named_.begin(); it != named_.end();) {
        if (now < it->second.started + kWindow) {
            ++it;
            continue;
        }
        if (it->second.more > 0)
            lines.push_back({it->first, it->second.more + 1, 0});
        it = named_.erase(it);
    }
    if (othersStarted_ && now >= *othersStarted_ + kWindow) {
        lines.push_back({{}, othersTimes_, int(others_.size())});
        othersStarted_.reset();
        others_.clear();
        othersTimes_ = 0;
    }
    return lines;
}

std::optional<RefusalSummary::Clock::time_point> RefusalSummary::nextDue() const
{
    std::optional<Clock::time_point> next = othersStarted_ ? std::optional(*othersStarted_ + kWindow) : std::nullopt;
    for (const auto& [peer, minute] : named_) {
        const auto end = minute.started + kWindow;
        if (!next || end < *next)
            next = end;
    }
    return next;
}

}  // namespace qv::frontends
