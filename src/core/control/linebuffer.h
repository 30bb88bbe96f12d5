#pragma once

#include "control/controlcommand.h"

#include <QByteArray>

#include <optional>
#include <utility>

namespace qv::control {

// Cuts what a client sends into lines ended by CR, LF or CR LF. Empty lines
// are passed over, so CR LF ends one line; they are counted, the LF of a
// CR LF aside. A line longer than the limit (without its end) is an overflow:
// nothing more comes out after it. Each byte is looked at once, however the
// input is cut, so that a flood of line ends costs no more than other input.
class LineBuffer {
public:
    explicit LineBuffer(int maxLineBytes = kMaxLineBytes)
        : max_(maxLineBytes)
    {
    }

    void append(QByteArrayView bytes);
    // The next complete line, without its end; none when no line is complete yet.
    std::optional<QByteArray> takeLine();
    // Empty lines passed over since the last call (they came before any line takeLine returned since).
    int takeEmptyLines() { return std::exchange(emptyLines_, 0); }
    bool overflowed() const { return overflowed_; }
    qsizetype pending() const { return buffer_.size() - start_; }

private:
    QByteArray buffer_;
    qsizetype start_ = 0;    // where the unread part begins
    qsizetype scanned_ = 0;  // bytes from start_ on that hold no line end
    int max_;
    bool afterCR_ = false;   // the last line ended with CR: an LF next belongs to it
    int emptyLines_ = 0;
    bool overflowed_ = false;
};

}  // namespace qv::control
