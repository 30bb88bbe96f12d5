#pragma once

#include "unitsettings/timesource.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace qv::unitsettings {

// What a query button ("查询系统使用时间", "版本信息", "信息") shows beside it.
// The units answer on the wall line; what arrives there within two seconds
// of the query going out is its answer, shown in hexadecimal as the console
// shows it. After two seconds without a byte: no answer.
class QueryAnswer {
public:
    static constexpr int kWaitMs = 2000;
    enum class State {
        Idle,
        Queued,        // waiting behind another action
        Waiting,       // sent; the two seconds run
        Answered,      // bytes came within the two seconds
        NoAnswer,      // two seconds passed without a byte
        NotConnected,  // no link open: nothing can answer
        NotRead,       // sent on a link whose answers the program does not read
    };

    // `changed` is called whenever text() may read differently.
    QueryAnswer(TimeSource& time, std::function<void()> changed);
    ~QueryAnswer();

    void queued();
    void notConnected();
    // The query's frame went out; readable: its answers reach received().
    void sent(bool readable);
    // The query never went out (stopped before its turn).
    void dropped();
    // A block the wall line received: part of the answer while the two seconds run.
    void received(const QByteArray& block);

    State state() const { return state_; }
    QString text(bool english) const;

private:
    void set(State s);
    void timeUp();

    std::unique_ptr<RepeatingTimer> timer_;
    std::function<void()> changed_;
    State state_ = State::Idle;
    QList<QByteArray> blocks_;
};

}  // namespace qv::unitsettings
