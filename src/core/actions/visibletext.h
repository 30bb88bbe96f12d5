#pragma once

#include <QString>
#include <QStringView>

namespace qv::actions {

// Text a client typed, made safe to show beside the program's own: control
// characters (C0 but tab and line feed, DEL, C1), invisible format characters
// (zero-width, soft hyphen, byte-order mark) and direction overrides
// (U+202A..202E, U+2066..2069) are written out as `\u202E`, so that nobody
// can hide or reverse text in the journal, the pages or the window.
QString visibleText(QStringView text);

}  // namespace qv::actions
