#include "common/windowplacement.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qv::ui {

namespace {

// Moves [start, start + length) inside [low, high) where it fits.
int within(int start, int length, int low, int high)
{
    if (length > high - low)
        return start;
    return std::clamp(start, low, high - length);
}

}  // namespace

void openOverMainWindow(QWidget& window, const QWidget* main)
{
    // Without this, every opening sizes the window afresh to what its
    // captions of the moment ask for.
    if (!window.testAttribute(Qt::WA_Resized))
        window.resize(window.size());
    // The captions of this opening are in: the room they need is taken
    // before the window is placed, not after.
    if (QLayout* layout = window.layout())
        layout->activate();
    if (!main)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(main->frameGeometry().center());
    if (const QScreen* screen = main->screen()) {
        const QRect room = screen->availableGeometry();
        frame.moveTo(within(frame.left(), frame.width(), room.left(), room.left() + room.width()),
                     within(frame.top(), frame.height(), room.top(), room.top() + room.height()));
    }
    window.move(frame.topLeft());
}

}  // namespace qv::ui
