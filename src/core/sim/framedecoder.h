#pragma once

#include <QByteArray>
#include <QList>

namespace qv::sim {

// One piece of what arrived on the wall line.
struct Decoded {
    enum class Kind {
        Unit,             // D5 start end command value AA
        ColourTable,      // C6 start end command value AA
        IdentCode,        // D5 55 55 55 v 55
        SoftAddress,      // D5 id1 id2 ~id1 row*16+column ~id2
        SubtitleText,     // 37 offset T1 T0 ... T11 T10 checksum
        SubtitleSummary,  // 37 FF checksums... length 00 sum
        Undecodable,      // bytes that start no frame
    };
    Kind kind = Kind::Undecodable;
    QByteArray bytes;

    int at(int k) const { return quint8(bytes.at(k)); }
    bool operator==(const Decoded&) const = default;
};

// Cuts the byte stream of the wall line into frames. Bytes that start no
// valid frame are collected as undecodable, and decoding picks up again at
// the next byte that starts a valid frame. A frame may arrive in pieces.
class FrameDecoder {
public:
    static constexpr int kUnitFrameSize = 6;
    static constexpr int kSubtitleFrameSize = 15;

    // Everything that can be decided with these bytes; a frame still
    // incomplete waits for the next feed.
    QList<Decoded> feed(const QByteArray& bytes);
    // The line fell silent: what is left can never complete a frame.
    QList<Decoded> flush();
    bool hasPending() const { return !buffer_.isEmpty(); }

private:
    QList<Decoded> decode(bool final);

    QByteArray buffer_;
};

// Whether six bytes starting with D5 or C6, or fifteen starting with 37,
// make a valid frame, and which kind.
bool decodeFrame(const QByteArray& bytes, Decoded::Kind* kind);

}  // namespace qv::sim
