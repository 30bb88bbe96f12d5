/*
 * Tracks one query button's answer through its states and renders it as text. Callers report
 * queued, notConnected, sent, dropped and received; the two-second timer moves Waiting to
 * NoAnswer; and every state change calls changed.
 */
#include "unitsettings/queryanswer.h"

#include "link/console.h"

#include <QStringList>

namespace qv::unitsettings {

QueryAnswer::QueryAnswer(TimeSource& time, std::function<void()> changed)
    : timer_(time.makeTimer([this] { timeUp(); }))
    , changed_(std::move(changed))
{
}

QueryAnswer::~QueryAnswer() = default;

void QueryAnswer::set(State s)
{
    // changed runs on every set, even when the state stays the same, as with each further block in
    // Answered.
    state_ = s;
    if (changed_)
        changed_();
}

void QueryAnswer::queued()
{
    timer_->stop();
    blocks_.clear();
    set(State::Queued);
}

void QueryAnswer::notConnected()
{
    timer_->stop();
    blocks_.clear();
    set(State::NotConnected);
}

void QueryAnswer::sent(bool readable)
{
    blocks_.clear();
    if (!readable) {
        timer_->stop();
        set(State::NotRead);
        return;
    }
    // The timer runs once per query: timeUp stops it, and received accepts blocks only while it is
    // active.
    timer_->start(kWaitMs);
    set(State::Waiting);
}

void QueryAnswer::dropped()
{
    timer_->stop();
    blocks_.clear();
    set(State::Idle);
}

void QueryAnswer::received(const QByteArray& block)
{
    // Blocks keep adding to an Answered state until two seconds after sending; once timeUp stops
    // the timer, later blocks are ignored, though the state stays Answered.
    if (block.isEmpty() || !(state_ == State::Waiting || state_ == State::Answered) || !timer_->isActive())
        return;
    blocks_.append(block);
    set(State::Answered);
}

void QueryAnswer::timeUp()
{
    timer_->stop();
    // Only Waiting turns into NoAnswer, so an answer already received stays shown.
    if (state_ == State::Waiting)
        set(State::NoAnswer);
}

QString QueryAnswer::text(bool english) const
{
    switch (state_) {
    case State::Idle: return {};
    case State::Queued: return english ? QStringLiteral("waiting to be sent…") : QStringLiteral("等待发送…");
    case State::Waiting: return english ? QStringLiteral("waiting for the answer…") : QStringLiteral("等待应答…");
    case State::Answered: {
        QStringList parts;
        for (const QByteArray& b : blocks_)
            parts << receivedHex(b);
        return parts.join(u' ');
    }
    case State::NoAnswer: return english ? QStringLiteral("no answer") : QStringLiteral("无应答");
    case State::NotConnected: return consoleNotConnected(english);
    case State::NotRead:
        return english ? QStringLiteral("answers are not read on the network link")
                       : QStringLiteral("网络连接上不读取应答");
    }
    return {};
}

}  // namespace qv::unitsettings
