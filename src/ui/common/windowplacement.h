#pragma once

class QWidget;

namespace qv::ui {

// Run by a secondary window at each opening, so that it opens the same way
// every time: over the middle of the main window (kept on that window's
// screen where it fits), at the size of its first opening or the one the
// operator gave it. Only a layout that needs more room, as longer captions
// in another language may, makes it larger.
void openOverMainWindow(QWidget& window, const QWidget* main);

}  // namespace qv::ui
