#include "control/linebuffer.h"

namespace qv::control {

void LineBuffer::append(QByteArrayView bytes)
{
    if (!overflowed_)
        buffer_.append(bytes);
}

std::optional<QByteArray> LineBuffer::takeLine()
{
    while (!overflowed_) {
        qsizetype end = -1;
        for (qsizetype k = 0; k < buffer_.size(); ++k) {
            if (buffer_[k] == '\r' || buffer_[k] == '\n') {
                end = k;
                break;
            }
        }
        if (end < 0 ? buffer_.size() > max_ : end > max_) {
            overflowed_ = true;
            buffer_.clear();
            break;
        }
        if (end < 0)
            break;
        QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        if (!line.isEmpty())
            return line;
    }
    return std::nullopt;
}

}  // namespace qv::control
