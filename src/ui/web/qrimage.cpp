/*
 * Encodes bytes as a QR symbol at error-correction level M in 8-bit mode, and draws it into a
 * one-bit white image. Each module is a block of scale × scale pixels inside a 4-module white
 * border. Encoding failure or a scale below 1 yields a null image.
 */
#include "web/qrimage.h"

#include <qrencode.h>

#include <memory>

namespace qv::ui {

QImage qrImage(const QByteArray& text, int scale)
{
    // Version 0 lets the library pick the smallest symbol that fits; the deleter frees the code on
    // every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code || scale < 1)
        return {};
    constexpr int kQuietZone = 4;  // modules of white around it, as readers expect
    // A 21-module symbol at scale 4 gives (21 + 8) × 4 = 116 pixels per side.
    const int side = (code->width + 2 * kQuietZone) * scale;
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Colour index 0 is white, so the whole image starts as background.
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the low bit of each module byte marks it dark.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx)
                    image.setPixel((x + kQuietZone) * scale + dx, (y + kQuietZone) * scale + dy, 1);
            }
        }
    }
    return image;
}

}  // namespace qv::ui
