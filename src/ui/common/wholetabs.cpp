#include "common/wholetabs.h"

#include <QProxyStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace qv::ui {

namespace {

class WholeTabsStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_TabBarTab && !shownWhole(option->rect, widget))
            return;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The mark of a torn tab belongs to a tab that is no longer drawn.
        if (element == PE_IndicatorTabTearLeft || element == PE_IndicatorTabTearRight)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // Within the row and clear of its scroll buttons, the only tool buttons a tab bar has.
    static bool shownWhole(const QRect& tab, const QWidget* bar)
    {
        if (!bar)
            return true;
        QRect room = bar->rect();
        for (const QToolButton* scroll : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!scroll->isVisible())
                continue;
            const QRect b = scroll->geometry();
            if (b.center().x() > room.center().x())
                room.setRight(std::min(room.right(), b.left() - 1));
            else
                room.setLeft(std::max(room.left(), b.right() + 1));
        }
        return tab.left() >= room.left() && tab.right() <= room.right();
    }
};

}  // namespace

void showOnlyWholeTabs(QTabBar* bar)
{
    bar->setUsesScrollButtons(true);
    bar->setElideMode(Qt::ElideNone);
    // Based on the application's style; the bar owns it.
    auto* style = new WholeTabsStyle;
    style->setParent(bar);
    bar->setStyle(style);
}

}  // namespace qv::ui
