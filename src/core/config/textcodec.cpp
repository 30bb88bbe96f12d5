/*
 * Decodes bytes as UTF-8 when they are valid UTF-8 and as GBK otherwise, and encodes text as GBK.
 * When no GBK codec is available, decoding falls back to Latin-1 and encoding falls back to UTF-8.
 */
#include "config/textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace qv {

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless makes an incomplete sequence at the end an error, rather than state kept for a
    // later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);  // the decoder works only when converted
    return !decoder.hasError();
}

QString decodeGbk(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString decodeUtf8OrGbk(const QByteArray& bytes)
{
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : decodeGbk(bytes);
}

QByteArray encodeGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

}  // namespace qv
