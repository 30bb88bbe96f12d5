// Whatever arrives on the wall line: decoding never crashes, never loses or
// invents a byte, every frame it finds is valid, and the simulated wall takes
// every frame in.
#include "sim/framedecoder.h"
#include "sim/wallstate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte sets how the rest arrives: in pieces of 1 to 16 bytes.
    const size_t piece = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    qv::sim::FrameDecoder decoder;
    qv::sim::WallState wall(1 + data[0] % 15, 1 + (data[0] / 16) % 15);
    QList<qv::sim::Decoded> items;
    for (qsizetype pos = 0; pos < bytes.size(); pos += qsizetype(piece))
        items += decoder.feed(bytes.mid(pos, qsizetype(piece)));
    items += decoder.flush();
    QByteArray back;
    for (const qv::sim::Decoded& d : items) {
        back += d.bytes;
        qv::sim::Decoded::Kind kind;
        if (d.kind != qv::sim::Decoded::Kind::Undecodable && (!qv::sim::decodeFrame(d.bytes, &kind) || kind != d.kind))
            std::abort();
        if (wall.apply(d).isEmpty())
            std::abort();
    }
    if (back != bytes)
        std::abort();
    (void)wall.report();
    (void)wall.toJson();
    return 0;
}
