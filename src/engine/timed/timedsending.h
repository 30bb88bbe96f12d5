#pragma once

namespace qv::timed {

// The functions that send on their own clock (browses, cycles): they stop
// when the operator closes the link, since their stop buttons need it open.
class TimedSending {
public:
    virtual ~TimedSending() = default;
    // True when one was running.
    virtual bool stopTimedSending() = 0;
};

}  // namespace qv::timed
