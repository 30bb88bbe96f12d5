#pragma once

#include "base/pagenames.h"

#include <QList>
#include <QStringList>

class QTabWidget;
class QWidget;

namespace qv::ui {

class Page;

// The main window's page control `PageControl1`: the pages in their fixed
// order, their tab captions in both languages, and the main-window steps the
// pages take part in. It holds no page's logic.
class PageHost : public PageVisibility {
public:
    explicit PageHost(QTabWidget* tabs);

    QTabWidget* tabs() const { return tabs_; }

    // The page names in their order.
    static QList<PageName> order();

    // Appends the next page in order: a Page, or a plain widget for a page
    // without behaviour of its own. The page's objectName is its name.
    void add(QWidget* page);

    QWidget* page(PageName name) const;
    // The page as its class, built; null when the name is not a page of that class.
    template <typename P>
    P* built(PageName name) const
    {
        P* p = qobject_cast<P*>(page(name));
        if (p)
            p->ensureBuilt();
        return p;
    }

    void setPageVisible(PageName name, bool visible) override;
    void setPageVisible(QWidget* page, bool visible);
    bool isPageVisible(PageName name) const;
    void setCurrent(PageName name);

    // The pages' parts of the main window's steps and caption set.
    void firstShow();
    void everyShow();
    void closing();
    void applyLanguage(int language);  // tab captions and every page's own set

private:
    QList<Page*> pages() const;

    QTabWidget* tabs_;
};

}  // namespace qv::ui
