#include "shell/pagehost.h"

#include "base/page.h"
#include "common/wholetabs.h"

#include <QTabWidget>

#include <cstring>

namespace qv::ui {

namespace {

// Every page in order, with its design caption and the captions of the two
// languages (null: the design caption stays in both).
struct PageDef {
    const char* name;
    const char* design;
    const char* english;
    const char* chinese;
};
constexpr PageDef kPages[] = {
    {"TabSheet2", "框架效果", "Border Effect", "框架效果"},
    {"TabSheet3", "温度控制", "Temperature Control", "温度控制"},
    {"TabSheet4", "测试", "Test", "测试"},
    {"TabSheet5", "预案管理", "Management Plan", "预案管理"},
    {"TabSheet1", "其他", "Others", "其他"},
    {"TabSheet6", "矩阵浏览", nullptr, nullptr},
    {"TabSheet7", "预案浏览", nullptr, nullptr},
    {"TabSheet8", "软ID设定", "ID Setting", "ID 设置"},
    {"TabSheet9", "重显率", "Reproduction ratio", "重显率"},
    {"TabSheet10", "程序升级", "Upgrade program", "程序升级"},
    {"TabSheet11", "矩阵循环", "Matrix cycle", "矩阵循环"},
    {"TabSheet14", "LOGO", nullptr, nullptr},
    {"TabSheet17", "烤机模式", nullptr, nullptr},
    {"TabSheet19", "背光控制", "Lights On", "背光控制"},
    {"TabSheet16", "定时开关机", "Automatic Switching", "自动开关机"},
    {"TabSheet18", "总复位", "General Reset", "总复位"},
    {"ts1", "系统配置", "Msconfig ", "系统配置 "},
    {"TabSheet21", "查询系统使用时间", "Time for the system using", "查询系统使用时间"},
};

const PageDef* definition(const QString& name)
{
    for (const PageDef& d : kPages) {
        if (name == QLatin1String(d.name))
            return &d;
    }
    return nullptr;
}

}  // namespace

PageHost::PageHost(QTabWidget* tabs)
    : tabs_(tabs)
{
    showOnlyWholeTabs(tabs_->tabBar());
}

QList<const char*> PageHost::order()
{
    QList<const char*> names;
    for (const PageDef& d : kPages)
        names << d.name;
    return names;
}

void PageHost::add(QWidget* page)
{
    Q_ASSERT(tabs_->count() < int(std::size(kPages))
             && page->objectName() == QLatin1String(kPages[tabs_->count()].name));
    // In without a caption: with one, every insert would measure every caption
    // again. The captions follow once all pages are in.
    tabs_->addTab(page, QString());
    if (tabs_->count() == int(std::size(kPages))) {
        for (int k = 0; k < tabs_->count(); ++k)
            tabs_->setTabText(k, QString::fromUtf8(kPages[k].design));
    }
}

QWidget* PageHost::page(const char* name) const
{
    for (int k = 0; k < tabs_->count(); ++k) {
        QWidget* w = tabs_->widget(k);
        if (w->objectName() == QLatin1String(name))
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

void PageHost::setPageVisible(const char* name, bool visible)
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

bool PageHost::isPageVisible(const char* name) const
{
    const int index = tabs_->indexOf(page(name));
    return index >= 0 && tabs_->isTabVisible(index);
}

void PageHost::setCurrent(const char* name)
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

bool PageHost::stopTimedSending()
{
    bool stopped = false;
    for (Page* p : pages())
        stopped = p->stopTimedSending() || stopped;
    return stopped;
}

void PageHost::applyLanguage(int language)
{
    if (language != 0 && language != 1)
        return;
    for (int k = 0; k < tabs_->count(); ++k) {
        const PageDef* d = definition(tabs_->widget(k)->objectName());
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
