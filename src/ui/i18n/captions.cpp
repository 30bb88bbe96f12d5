/*
 * Builds text setters for widgets and applies bilingual caption sets through them.
 */
#include "i18n/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace qv::ui {

std::function<void(const QString&)> textOf(QObject* target)
{
    // The specific kinds are tested before the QWidget fallback, because group boxes, labels,
    // buttons and menus are widgets too and would otherwise get only a window title.
    if (auto* g = qobject_cast<QGroupBox*>(target))
        return [g](const QString& t) { g->setTitle(t); };
    if (auto* l = qobject_cast<QLabel*>(target))
        return [l](const QString& t) { l->setText(t); };
    if (auto* b = qobject_cast<QAbstractButton*>(target))
        return [b](const QString& t) { b->setText(t); };
    if (auto* m = qobject_cast<QMenu*>(target))
        return [m](const QString& t) { m->setTitle(t); };
    if (auto* a = qobject_cast<QAction*>(target))
        return [a](const QString& t) { a->setText(t); };
    if (auto* w = qobject_cast<QWidget*>(target))
        return [w](const QString& t) { w->setWindowTitle(t); };
    // An object of any other kind gets a setter that does nothing.
    return [](const QString&) {};
}

std::function<void(const QString&)> tabTextOf(QTabWidget* tabs, QWidget* page)
{
    return [tabs, page](const QString& t) {
        // The index is looked up on every call, so the setter follows a page that moved. A page
        // that is not in the tabs is left alone.
        const int i = tabs->indexOf(page);
        if (i >= 0 && tabs->tabText(i) != t)  // an unchanged text would still re-measure every tab
            tabs->setTabText(i, t);
    };
}

std::function<void(const QString&)> toolTipOf(QObject* target)
{
    if (auto* a = qobject_cast<QAction*>(target))
        return [a](const QString& t) { a->setToolTip(t); };
    if (auto* w = qobject_cast<QWidget*>(target))
        return [w](const QString& t) { w->setToolTip(t); };
    return [](const QString&) {};
}

void applyCaptions(int language, std::initializer_list<Caption> captions)
{
    // Any value other than 0 or 1 leaves every text as it is.
    if (language != 0 && language != 1)
        return;
    for (const Caption& c : captions)
        c.set(QString::fromUtf8(language == 1 ? c.english : c.chinese));
}

}  // namespace qv::ui
