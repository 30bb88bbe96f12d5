/*
 * Measures texts against the label's room in its font, so callers can pick the fullest text that
 * fits. It paints the current text elided on the right when it is still too wide.
 */
#include "common/fittedlabel.h"

#include <QPainter>
#include <QStyle>

namespace qv::ui {

bool FittedLabel::fits(const QString& text) const
{
    // A fixed width is its room already before the first layout.
    const int outer = minimumWidth() == maximumWidth() ? maximumWidth() : width();
    const QMargins m = contentsMargins();
    return fontMetrics().horizontalAdvance(text) <= outer - m.left() - m.right() - 2 * margin();
}

QString FittedLabel::fitting(const QStringList& fullestFirst) const
{
    for (const QString& text : fullestFirst) {
        if (fits(text))
            return text;
    }
    // With no alternatives the result is an empty string.
    return fullestFirst.isEmpty() ? QString() : fullestFirst.last();
}

QString FittedLabel::shownText() const
{
    const int width = contentsRect().width();
    return fontMetrics().horizontalAdvance(text()) <= width ? text() : shortened(text(), width);
}

QString FittedLabel::shortened(const QString& text, int width) const
{
    return fontMetrics().elidedText(text, Qt::ElideRight, width);
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = contentsRect();
    const QString shown = shownText();
    // The alignment is mirrored for right-to-left layouts, and a disabled label is drawn in the
    // style's disabled colours.
    style()->drawItemText(&painter, r, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

}  // namespace qv::ui
