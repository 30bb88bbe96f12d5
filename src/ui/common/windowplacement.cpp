#include "common/windowplacement.h"

#include <QLayout>
#include <QScreen>
#include <QStyle>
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

void fitOnScreen(QWidget& window, int designedWidth, int designedHeight)
{
    const QScreen* screen = window.screen();
    if (!screen) {
        window.resize(designedWidth, designedHeight);
        return;
    }
    // Before the first show the frame is not known: the style's title bar and borders stand in for it.
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const QRect room = screen->availableGeometry();
    const int width = std::min(designedWidth, room.width() - 2 * border);
    const int height = std::min(designedHeight, room.height() - title - 2 * border);
    window.resize(width, height);
    if (width < designedWidth || height < designedHeight)
        window.move(room.topLeft());
}

}  // namespace qv::ui
