#pragma once

#include <QLineEdit>

namespace qv::ui {

// A password box as the rights windows have it: at most 8 characters, each
// shown as "*".
inline QLineEdit* makeSecretBox(QLineEdit* box)
{
    box->setMaxLength(8);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}

}  // namespace qv::ui
