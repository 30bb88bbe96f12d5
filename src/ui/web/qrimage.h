#pragma once

#include <QImage>

namespace qv::ui {

// `text` as a QR code (error correction M), black on white with its quiet
// zone, each module `scale` pixels square. Null when it does not fit a QR code.
QImage qrImage(const QByteArray& text, int scale);

}  // namespace qv::ui
