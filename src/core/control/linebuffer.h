#pragma once

#include "control/controlcommand.h"

#include <QByteArray>

#include <optional>

namespace qv::control {

// Cuts what a client sends into lines ended by CR, LF or CR LF. Empty lines
// are passed over, so CR LF ends one line. A line longer than the limit
// (without its end) is an overflow: nothing more comes out after it.
class LineBuffer {
public:
    explicit LineBuffer(int maxLineBytes = kMaxLineBytes)
        : max_(maxLineBytes)
    {
    }

    void append(QByteArrayView bytes);
    // The next complete line, without its end; none when no line is complete yet.
    std::optional<QByteArray> takeLine();
    bool overflowed() const { return overflowed_; }
    qsizetype pending() const { return buffer_.size(); }

private:
    QByteArray buffer_;
    int max_;
    bool overflowed_ = false;
};

}  // namespace qv::control
