/*
 * Holds a client's input and hands out its lines. `start_` marks what was already handed out, and
 * `scanned_` marks how much past it was searched without finding a line end, so each call resumes
 * where the last one stopped.
 */
#include "control/linebuffer.h"

#include <algorithm>

namespace qv::control {

void LineBuffer::append(QByteArrayView bytes)
{
    if (overflowed_)
        return;
    // Consumed bytes are dropped only when more arrive, so takeLine can move through the buffer by
    // offsets without copying.
    if (start_ > 0) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<QByteArray> LineBuffer::takeLine()
{
    while (!overflowed_) {
        const char* begin = buffer_.constData() + start_;
        const char* endOfData = buffer_.constData() + buffer_.size();
        const char* end = std::find_if(begin + scanned_, endOfData, [](char c) { return c == '\r' || c == '\n'; });
        const qsizetype length = end - begin;
        // This is checked before the end-of-data case, so an unfinished line is refused as soon as
        // it passes the limit rather than when its end comes.
        if (length > max_) {
            overflowed_ = true;
            buffer_.clear();
            start_ = scanned_ = 0;
            break;
        }
        if (end == endOfData) {
            scanned_ = length;
            break;
        }
        // An empty line right after a CR line end is the LF of a CR LF and is not counted.
        const bool lfOfCrLf = length == 0 && *end == '\n' && afterCR_;
        afterCR_ = *end == '\r';
        start_ += length + 1;
        scanned_ = 0;
        if (length > 0)
            return QByteArray(begin, length);
        if (!lfOfCrLf)
            ++emptyLines_;
    }
    return std::nullopt;
}

}  // namespace qv::control
