#pragma once

class QWidget;

namespace qv::ui {

// Run by a secondary window at each opening, so that it opens the same way
// every time: over the middle of the main window (kept on that window's
// screen where it fits), at the size of its first opening or the one the
// operator gave it. Only a layout that needs more room, as longer captions
// in another language may, makes it larger.
void openOverMainWindow(QWidget& window, const QWidget* main);

// The main window's start size: the designed size, made smaller where the
// screen's free area (less taskbars, at any scaling) is smaller, frame and
// title bar included, and moved into that area when it had to shrink.
void fitOnScreen(QWidget& window, int designedWidth, int designedHeight);

}  // namespace qv::ui
