#pragma once

class QLineEdit;

namespace qv::ui {

// The box refuses typed or pasted text with a line break or another control
// character: its text goes to cfg.ini, which must never take one.
QLineEdit* refuseControlCharacters(QLineEdit* box);

}  // namespace qv::ui
