#pragma once

#include <QLineEdit>

namespace qv::ui {

// A code box that shows "*" for each character, whatever the style's own
// password character.
inline QLineEdit* makeStarredBox(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}

// A password box as the rights windows have it: at most 8 characters, each
// shown as "*".
inline QLineEdit* makeSecretBox(QLineEdit* box)
{
    box->setMaxLength(8);
    return makeStarredBox(box);
}

}  // namespace qv::ui
