/*
 * Wraps the window's tab widget: pages are appended in page-table order, get their captions once
 * the last is in, and are found again by object name through linear searches. Visibility and
 * caption changes go through only when they differ from what the tab shows, since each change
 * re-lays out all tabs. The show, close and language steps go, in tab order, to every tab whose
 * widget is a Page; plain widgets are skipped.
 */
#include "shell/pagehost.h"

#include "base/page.h"
#include "common/wholetabs.h"
#include "shell/pagetable.h"

#include <QTabWidget>


namespace qv::ui {

namespace {

const PageRow* definition(const QString& name)
{
    // Linear search by object name; a name missing from the table gives null.
    for (const PageRow& row : pageTable()) {
        if (name == QLatin1String(row.name.objectName()))
            return &row;
    }
    return nullptr;
}

}  // namespace

PageHost::PageHost(QTabWidget* tabs)
    : tabs_(tabs)
{
    showOnlyWholeTabs(tabs_->tabBar());
}

QList<PageName> PageHost::order()
{
    QList<PageName> names;
    for (const PageRow& row : pageTable())
        names << row.name;
    return names;
}

void PageHost::add(QWidget* page)
{
    const auto rows = pageTable();
    // Debug builds check the arrival order: the page must carry the name of the table row at the
    // next free tab position.
    Q_ASSERT(tabs_->count() < int(rows.size())
             && page->objectName() == QLatin1String(rows[tabs_->count()].name.objectName()));
    // In without a caption: with one, every insert would measure every caption
    // again. The captions follow once all pages are in.
    tabs_->addTab(page, QString());
    // Until the last row's page is in, every tab has an empty caption; then all take their design
    // caption at once.
    if (tabs_->count() == int(rows.size())) {
        for (int k = 0; k < tabs_->count(); ++k)
            tabs_->setTabText(k, QString::fromUtf8(rows[k].design));
    }
}

QWidget* PageHost::page(PageName name) const
{
    for (int k = 0; k < tabs_->count(); ++k) {
        QWidget* w = tabs_->widget(k);
        if (w->objectName() == QLatin1String(name.objectName()))
            return w;
    }
    return nullptr;
}

QList<Page*> PageHost::pages() const
{
    QList<Page*> list;
    for (int k = 0; k < tabs_->count(); ++k) {
        if (auto* p = qobject_cast<Page*>(tabs_->widget(k)))
            list << p;
    }
    return list;
}

void PageHost::setPageVisible(PageName name, bool visible)
{
    setPageVisible(page(name), visible);
}

void PageHost::setPageVisible(QWidget* page, bool visible)
{
    // Every change lays out and measures all tabs again; most calls change nothing.
    const int index = tabs_->indexOf(page);
    if (index >= 0 && tabs_->isTabVisible(index) != visible)
        tabs_->setTabVisible(index, visible);
}

bool PageHost::isPageVisible(PageName name) const
{
    const int index = tabs_->indexOf(page(name));
    return index >= 0 && tabs_->isTabVisible(index);
}

void PageHost::setCurrent(PageName name)
{
    if (QWidget* p = page(name))
        tabs_->setCurrentWidget(p);
}

void PageHost::firstShow()
{
    for (Page* p : pages())
        p->firstShow();
}

void PageHost::everyShow()
{
    for (Page* p : pages())
        p->everyShow();
}

void PageHost::closing()
{
    for (Page* p : pages())
        p->closing();
}

void PageHost::applyLanguage(int language)
{
    // Only 0 and 1 are handled: 1 picks the English caption, 0 the Chinese one, and any other
    // value touches neither tabs nor pages.
    if (language != 0 && language != 1)
        return;
    for (int k = 0; k < tabs_->count(); ++k) {
        const PageRow* d = definition(tabs_->widget(k)->objectName());
        // Rows without an English caption keep their design caption in both languages.
        if (!d || !d->english)
            continue;
        const QString text = QString::fromUtf8(language == 1 ? d->english : d->chinese);
        if (tabs_->tabText(k) != text)  // an unchanged text would still re-measure every tab
            tabs_->setTabText(k, text);
    }
    for (Page* p : pages())
        p->applyLanguage(language);
}

}  // namespace qv::ui
