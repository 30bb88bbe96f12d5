/*
 * Turns subtitle text into the wall's frame sequence, and measures text against the subtitle box's
 * byte limit. textBytes gives the high-byte-first UTF-16 bytes that buildSubtitleText cuts into
 * 12-byte chunks. Each chunk goes through sendFrame, followed by a pause, and its check is
 * gathered into a closing summary frame. memoText, memoLength and fittingPrefix work on the
 * editable text: memoText adds the CR to bare line breaks, and memoLength and fittingPrefix count
 * bytes with measure so that an insertion can be trimmed to what still fits.
 */
#include "subtitles/subtitleframes.h"

#include <utility>

namespace qv::subtitles {

namespace {

// Serial links write to the wall port; network links send only when a client exists, so a network
// link without one sends nothing.
void sendFrame(Plan& plan, const WallLink& link, const QByteArray& frame)
{
    if (link.mode == LinkMode::Serial)
        plan.write(PortId::Wall, frame);
    else if (link.networkClient)
        networkSend(plan, frame);
    // Logged even when the frame had nowhere to go.
    plan.log(QString::fromLatin1(frame.toHex(',').toUpper()));
}

}  // namespace

QByteArray textBytes(const QString& text)
{
    QByteArray bytes;
    // Two bytes per UTF-16 unit: "AB" gives 00 41 00 42.
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

QString memoText(const QString& text)
{
    QString memo;
    memo.reserve(text.size() + 8);
    for (qsizetype k = 0; k < text.size(); ++k) {
        // Only a LF without a CR just before it gets one, so "a\nb" becomes "a\r\nb" while
        // "a\r\nb" is left as it is.
        if (text[k] == u'\n' && (k == 0 || text[k - 1] != u'\r'))
            memo += u'\r';
        memo += text[k];
    }
    return memo;
}

namespace {

// Bytes of the character at k, and how many UTF-16 units it takes.
std::pair<int, int> measure(const QString& text, qsizetype k)
{
    const QChar c = text[k];
    if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
        return {2, 2};
    if (c == u'\n')
        return {2, 1};
    if (c.unicode() < 0x80)
        return {1, 1};
    if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate())
        return {4, 2};
    return {2, 1};
}

}  // namespace

int memoLength(const QString& text)
{
    int bytes = 0;
    for (qsizetype k = 0; k < text.size();) {
        const auto [b, units] = measure(text, k);
        bytes += b;
        k += units;
    }
    return bytes;
}

qsizetype fittingPrefix(const QString& rest, const QString& inserted, int limit)
{
    int bytes = memoLength(rest);
    qsizetype k = 0;
    while (k < inserted.size()) {
        const auto [b, units] = measure(inserted, k);
        if (bytes + b > limit)
            break;
        bytes += b;
        k += units;
    }
    return k;
}

void buildSubtitleText(Plan& plan, const WallLink& link, const QString& text)
{
    QByteArray bytes = textBytes(text);
    const int length = int(bytes.size());
    // Rounded up: 4 bytes make 1 chunk, while 122 bytes (61 characters) make 11, which is over the
    // limit.
    const int chunks = (length + kChunkBytes - 1) / kChunkBytes;
    if (chunks > kMaxChunks) {
        plan.stop(QStringLiteral("subtitle text too long: %1 characters need %2 frames, at most %3 fit "
                                 "(%4 characters)")
                      .arg(text.size())
                      .arg(chunks)
                      .arg(kMaxChunks)
                      .arg(kMaxChunks * kChunkBytes / 2));
        return;
    }
    // Zero padding fills the last chunk so that every frame reads a full 12 bytes.
    bytes.append(QByteArray(chunks * kChunkBytes - length, '\0'));

    QByteArray summary(15, '\0');
    summary[0] = char(0x37);
    summary[1] = char(0xFF);
    // The summary total starts from the length plus 0xFF and adds each chunk's check; for "AB"
    // that is 4 + 0xFF + 0x83 = 0x186, sent as 0x86.
    int total = length + 0xFF;
    for (int k = 0; k < chunks; ++k) {
        const int offset = k * kChunkBytes;
        QByteArray frame(15, '\0');
        frame[0] = char(0x37);
        // Worked example: "AB" is one chunk at offset 0; the swap below puts 41 00 42 00 in
        // frame[2..5], and the check is 0 + 0x41 + 0x42 = 0x83.
        frame[1] = char(offset & 0xFF);
        int check = offset;
        for (int t = 0; t < kChunkBytes; ++t) {
            const uchar b = uchar(bytes[offset + t]);
            check += b;
            // Each UTF-16 unit goes low byte first.
            frame[2 + (t ^ 1)] = char(b);
        }
        check &= 0xFF;
        frame[14] = char(check);
        sendFrame(plan, link, frame);
        plan.pause(kTextFramePauseMs);
        summary[2 + k] = char(check);
        total += check;
    }
    summary[12] = char(length & 0xFF);
    summary[14] = char(total & 0xFF);
    sendFrame(plan, link, summary);
}

void buildSubtitleSync(Plan& plan, const WallLink& link)
{
    sendSixBytes(plan, link, identificationCodeFrame(idcode::CloseMenu));
}

}  // namespace qv::subtitles
