/*
 * Paints a fixed grid of colour swatches, whose colours and hints come from the image adjustment
 * module, and turns pointer events into swatch coordinates. Pointer moves set the raised swatch. A
 * left press and release on the same swatch sets the lowered one and emits swatchClicked. Tooltip
 * events show the hint of the swatch under the pointer. All geometry comes from the constants
 * below through swatchRect and swatchAt, which are static, so they need no widget.
 */
#include "unitsettings/colourtable.h"

#include "unitsettings/imageadjust.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace qv::ui {

namespace {

// Swatches are 23 pixels square on a 28 by 30 pitch, which leaves gaps of 5 pixels across and 7
// down. The 2-pixel raised border of neighbouring swatches therefore never overlaps.
constexpr int kLeft = 40, kTop = 15, kStepX = 28, kStepY = 30, kSide = 23;

QColor colourOf(int i, int j)
{
    const unitsettings::Rgb c = unitsettings::swatchColour(i, j);
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

ColourTable::ColourTable(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColourTable"));
    setMouseTracking(true);
    // Fixed to the hint. With the last swatch at column 31, row 6, its rect ends at 930, 217,
    // which gives a size of 940 by 227.
    setFixedSize(sizeHint());
}

QSize ColourTable::sizeHint() const
{
    const QRect last = swatchRect(unitsettings::kSwatchColumns - 1, unitsettings::kSwatchRows - 1);
    return {last.right() + 10, last.bottom() + 10};
}

QRect ColourTable::swatchRect(int i, int j)
{
    return {kLeft + kStepX * i, kTop + kStepY * j, kSide, kSide};
}

std::optional<QPoint> ColourTable::swatchAt(const QPoint& p)
{
    // Example: point (100, 50) gives i = 60/28 = 2 and j = 35/30 = 1. Swatch (2, 1) spans x 96 to
    // 118 and y 45 to 67, so the point hits it. At x = 120 the same column is found, but the rect
    // test fails, so points in the gaps give no swatch.
    const int i = (p.x() - kLeft) / kStepX;
    const int j = (p.y() - kTop) / kStepY;
    // Points left of or above the grid are rejected first. Division truncates toward zero, so x
    // from 13 to 39 would still yield column 0.
    if (p.x() < kLeft || p.y() < kTop || i >= unitsettings::kSwatchColumns || j >= unitsettings::kSwatchRows
        || !swatchRect(i, j).contains(p))
        return std::nullopt;
    return QPoint(i, j);
}

QString ColourTable::hintAt(const QPoint& position)
{
    const auto s = swatchAt(position);
    return s ? unitsettings::swatchHint(s->x(), s->y()) : QString();
}

void ColourTable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int j = 0; j < unitsettings::kSwatchRows; ++j) {
        for (int i = 0; i < unitsettings::kSwatchColumns; ++i) {
            const QRect r = swatchRect(i, j);
            p.fillRect(r, colourOf(i, j));
            // The grey pen is set again for every swatch because the border code below can leave
            // the pen white.
            p.setPen(QColor(160, 160, 160));
            // Shrunk by one pixel because a rect drawn with the pen covers one pixel more than the
            // filled one.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            const QPoint s(i, j);
            if (raised_ == s) {  // raised outer border
                p.setPen(Qt::white);
                p.drawLine(r.left() - 2, r.top() - 2, r.right() + 2, r.top() - 2);
                p.drawLine(r.left() - 2, r.top() - 2, r.left() - 2, r.bottom() + 2);
                p.setPen(QColor(64, 64, 64));
                p.drawLine(r.left() - 2, r.bottom() + 2, r.right() + 2, r.bottom() + 2);
                p.drawLine(r.right() + 2, r.top() - 2, r.right() + 2, r.bottom() + 2);
            }
            if (lowered_ == s) {  // lowered inner border
                // Inset by 2 pixels at the top and left and by 3 at the bottom and right, so the
                // sunken edge sits inside the grey outline.
                const QRect in = r.adjusted(2, 2, -3, -3);
                p.setPen(QColor(64, 64, 64));
                p.drawLine(in.topLeft(), in.topRight());
                p.drawLine(in.topLeft(), in.bottomLeft());
                p.setPen(Qt::white);
                p.drawLine(in.bottomLeft(), in.bottomRight());
                p.drawLine(in.topRight(), in.bottomRight());
            }
        }
    }
}

void ColourTable::setRaised(std::optional<QPoint> swatch)
{
    // Unchanged values are skipped, so moves within one swatch cause no repaint.
    if (raised_ == swatch)
        return;
    raised_ = swatch;
    update();
}

void ColourTable::mouseMoveEvent(QMouseEvent* event)
{
    setRaised(swatchAt(event->position().toPoint()));
}

void ColourTable::leaveEvent(QEvent*)
{
    setRaised(std::nullopt);
}

void ColourTable::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on a swatch arms a click; any other press clears it.
    pressed_ = event->button() == Qt::LeftButton ? swatchAt(event->position().toPoint()) : std::nullopt;
}

void ColourTable::mouseReleaseEvent(QMouseEvent* event)
{
    const auto s = swatchAt(event->position().toPoint());
    // A click needs the press and the release on the same swatch, so dragging to another swatch
    // cancels it. The lowered swatch stays until the next click.
    const bool click = event->button() == Qt::LeftButton && s && s == pressed_;
    pressed_.reset();
    if (!click)
        return;
    lowered_ = s;
    update();
    Q_EMIT swatchClicked(s->x(), s->y());
}

bool ColourTable::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto s = swatchAt(help->pos()))
            QToolTip::showText(help->globalPos(), unitsettings::swatchHint(s->x(), s->y()), this,
                               swatchRect(s->x(), s->y()));
        else
            QToolTip::hideText();
        // Tooltip events are consumed in both branches, so the base class never handles them.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace qv::ui
