#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qv {

// The wall's world is Windows in a Chinese locale: text that is not valid
// UTF-8 is GBK.
bool isValidUtf8(QByteArrayView bytes);
QString decodeUtf8OrGbk(const QByteArray& bytes);
QString decodeGbk(const QByteArray& bytes);
QByteArray encodeGbk(const QString& text);

}  // namespace qv
