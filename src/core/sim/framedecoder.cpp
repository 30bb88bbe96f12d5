/*
 * Splits the bytes heard on the wall line into frames and classifies each. FrameDecoder keeps the
 * bytes not yet decided in a buffer; each feed appends to it and decode walks it from the front.
 * Where decodeFrame accepts a whole frame it takes it, and otherwise it moves on by a single byte,
 * so it resynchronises on the next header. Each run of rejected bytes comes out as one undecodable
 * piece, in stream order.
 */
#include "sim/framedecoder.h"

#include "link/frames.h"
#include "sim/commandnames.h"

namespace qv::sim {

namespace {

constexpr int kSubtitleHeader = 0x37;

// Zero means the byte cannot start a frame; unit and colour-table frames are six bytes, subtitle
// frames fifteen.
int frameSize(int header)
{
    if (header == kUnitHeader || header == kColourHeader)
        return FrameDecoder::kUnitFrameSize;
    if (header == kSubtitleHeader)
        return FrameDecoder::kSubtitleFrameSize;
    return 0;
}

int byteAt(const QByteArray& b, int k)
{
    return quint8(b.at(k));
}

bool isKnownCommand(int c)
{
    return !commandName(c).isEmpty();
}

}  // namespace

bool decodeFrame(const QByteArray& b, Decoded::Kind* kind)
{
    if (b.isEmpty() || b.size() != frameSize(byteAt(b, 0)))
        return false;
    auto is = [&](Decoded::Kind k) {
        if (kind)
            *kind = k;
        return true;
    };
    const int h = byteAt(b, 0);
    if (h == kColourHeader)
        return byteAt(b, 5) == kTrailer && is(Decoded::Kind::ColourTable);
    if (h == kUnitHeader) {
        if (byteAt(b, 1) == 0x55 && byteAt(b, 2) == 0x55 && byteAt(b, 3) == 0x55 && byteAt(b, 5) == 0x55)
            return is(Decoded::Kind::IdentCode);
        // Soft-address frames carry each id next to its complement: byte 3 must be ~byte 1 and
        // byte 5 must be ~byte 2.
        const bool softAddress = byteAt(b, 3) == (~byteAt(b, 1) & 0xFF) && byteAt(b, 5) == (~byteAt(b, 2) & 0xFF);
        // A frame ending in the trailer that also has the soft-address shape counts as a unit
        // frame only when byte 3 names a command; e.g. id1 0x12 makes byte 3 0xED, which names
        // none, so the frame falls through to the soft-address check.
        if (byteAt(b, 5) == kTrailer && !(softAddress && !isKnownCommand(byteAt(b, 3))))
            return is(Decoded::Kind::Unit);
        return softAddress && is(Decoded::Kind::SoftAddress);
    }
    // Subtitle frames carry checksums: only a frame that adds up counts.
    int sum = 0;
    if (byteAt(b, 1) == 0xFF) {
        for (int k = 2; k <= 12; ++k)
            sum += byteAt(b, k);
        // Byte 1 is 0xFF here, so adding 0xFF makes this the low byte of the sum of bytes 1–13,
        // the same sum the text check uses, since byte 13 is zero.
        return byteAt(b, 13) == 0 && byteAt(b, 14) == ((sum + 0xFF) & 0xFF) && is(Decoded::Kind::SubtitleSummary);
    }
    // Text offsets step by twelve: 0, 12, 24 and so on.
    if (byteAt(b, 1) % 12 != 0)
        return false;
    for (int k = 1; k <= 13; ++k)
        sum += byteAt(b, k);
    return byteAt(b, 14) == (sum & 0xFF) && is(Decoded::Kind::SubtitleText);
}

QList<Decoded> FrameDecoder::feed(const QByteArray& bytes)
{
    buffer_ += bytes;
    return decode(false);
}

QList<Decoded> FrameDecoder::flush()
{
    return decode(true);
}

QList<Decoded> FrameDecoder::decode(bool final)
{
    QList<Decoded> out;
    QByteArray junk;
    auto flushJunk = [&] {
        if (!junk.isEmpty())
            out.append({Decoded::Kind::Undecodable, std::exchange(junk, {})});
    };
    qsizetype pos = 0;
    while (pos < buffer_.size()) {
        const int size = frameSize(byteAt(buffer_, int(pos)));
        if (size == 0) {
            junk.append(buffer_.at(pos++));
            continue;
        }
        // A frame cut off at the end of the buffer is kept for the next feed; on flush no more
        // bytes will come, so its first byte becomes junk and scanning goes on.
        if (buffer_.size() - pos < size) {
            if (!final)
                break;  // may still complete
            junk.append(buffer_.at(pos++));
            continue;
        }
        Decoded d;
        const QByteArray candidate = buffer_.mid(pos, size);
        if (decodeFrame(candidate, &d.kind)) {
            flushJunk();
            d.bytes = candidate;
            out.append(d);
            pos += size;
        } else {
            // Only one byte is dropped, because a real header may sit inside the rejected
            // candidate.
            junk.append(buffer_.at(pos++));
        }
    }
    flushJunk();
    // Keeps only the undecided tail; after flush, pos has reached the end, so the buffer is left
    // empty.
    buffer_.remove(0, pos);
    return out;
}

}  // namespace qv::sim
