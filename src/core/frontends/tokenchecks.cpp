#include "frontends/tokenchecks.h"

#include "actions/frontendactions.h"

namespace qv::frontends {

TokenChecks::TokenChecks(actions::FrontEndActions* journal, TokenBudgetPolicy policy, QObject* parent)
    : QObject(parent)
    , journal_(journal)
    , budget_(policy)
{
    nextWrite_.setSingleShot(true);
    connect(&nextWrite_, &QTimer::timeout, this, &TokenChecks::writeDue);
}

Standing TokenChecks::standing(const QHostAddress& peer, bool guessedWrong, Clock::time_point now) const
{
    if (guessedWrong)
        return Standing::Guessing;
    return peer.isLoopback() || known_.known(peer, now) ? Standing::Known : Standing::Fresh;
}

void TokenChecks::refused(actions::Origin origin, const QHostAddress& peer, Clock::time_point now)
{
    write(origin, summaries_[origin].refused(peer.toString(), now));
    planNextWrite();
}

void TokenChecks::writeDue()
{
    const auto now = Clock::now();
    for (auto& [origin, summary] : summaries_)
        write(origin, summary.due(now));
    planNextWrite();
}

void TokenChecks::write(actions::Origin origin, const std::vector<RefusalSummary::Line>& lines)
{
    if (!journal_)
        return;
    for (const RefusalSummary::Line& line : lines) {
        const QString peer = line.otherPeers > 0 ? QStringLiteral("%1 other addresses").arg(line.otherPeers) : line.peer;
        journal_->loginRefused(origin, peer, line.times);
    }
}

void TokenChecks::planNextWrite()
{
    std::optional<Clock::time_point> next;
    for (const auto& [origin, summary] : summaries_) {
        const auto due = summary.nextDue();
        if (due && (!next || *due < *next))
            next = due;
    }
    if (!next) {
        nextWrite_.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now());
    nextWrite_.start(std::max(wait, std::chrono::milliseconds(0)));
}

}  // namespace qv::frontends
