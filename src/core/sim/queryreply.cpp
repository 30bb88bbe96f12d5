/*
 * Answers the three query commands of a unit frame with a fixed six-byte reply; every other frame,
 * including frames of other kinds, gets no reply.
 */
#include "sim/queryreply.h"

#include "link/frames.h"

namespace qv::sim {

std::optional<QByteArray> queryReply(const Decoded& frame)
{
    if (frame.kind != Decoded::Kind::Unit)
        return std::nullopt;
    switch (frame.at(3)) {
    case cmd::VersionInfo: return QByteArray::fromHex("D582020003AA");
    case cmd::Information: return QByteArray::fromHex("D5FB515653AA");
    case cmd::UsageTime: return QByteArray::fromHex("D5FE003039AA");
    default: return std::nullopt;
    }
}

}  // namespace qv::sim
