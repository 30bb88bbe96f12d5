/*
 * Shows the tail of the FrontEndActions journal in a four-column tree, newest last, and appends
 * each entry that journalAppended brings. Each row keeps its raw origin as UserRole data in the
 * origin column. The filter and the language switch read that data back, so captions can change
 * language without losing the key. The combo box's item data holds the raw origins, with empty
 * data on the first "all" item, and an origin not in kOrigins gets its own item when it first
 * appears.
 */
#include "actions/eventlistwindow.h"

#include "actions/frontendactions.h"
#include "common/named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::ui {

namespace {

// Column indices in display order; add, applyFilter and applyLanguage all address cells by them.
enum Column { TimeColumn, OriginColumn, ActionColumn, OutcomeColumn };

struct OriginNames {
    const char* origin;
    const char* chinese;
    const char* english;
};

// The journal's origins, in the order the filter offers them.
constexpr OriginNames kOrigins[] = {
    {"window", "窗口", "Window"},     {"remote", "中控", "Remote control"}, {"web", "网页", "Web panel"},
    {"schedule", "定时", "Schedule"}, {"cycle", "循环", "Cycle"},           {"browse", "浏览", "Browse"},
    {"link", "连接", "Link"},
};

// An end other than a plain "done" is what the operator looks for.
QColor outcomeColour(const QString& outcome)
{
    // Only an exact "done" keeps the default colour; text that starts with "done" gets the second
    // colour, and anything else gets the last one.
    if (outcome == u"done")
        return {};
    if (outcome.startsWith(u"done"))
        return QColor(0xB0, 0x60, 0x00);  // done, but not all of it
    return QColor(0xC0, 0x10, 0x10);
}

}  // namespace

// An origin not in kOrigins comes back unchanged, so new journal origins still show something.
QString originCaption(const QString& origin, bool english)
{
    for (const OriginNames& o : kOrigins) {
        if (origin == QLatin1String(o.origin))
            return english ? QString::fromUtf8(o.english) : QString::fromUtf8(o.chinese);
    }
    return origin;
}

EventListWindow::EventListWindow(actions::FrontEndActions& actions, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , actions_(actions)
    , originLabel_(new QLabel(this))
    , origins_(named(new QComboBox(this), "EventOriginFilter"))
    , list_(named(new QTreeWidget(this), "EventList"))
{
    setObjectName(QStringLiteral("EventListWindow"));
    list_->setColumnCount(4);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->header()->setStretchLastSection(true);
    // Item 0 has empty data, which shownOrigin() reports as no filter; applyLanguage fills in the
    // item texts.
    origins_->addItem(QString(), QString());
    for (const OriginNames& o : kOrigins)
        origins_->addItem(QString(), QString::fromLatin1(o.origin));
    originLabel_->setBuddy(origins_);

    auto* filter = new QHBoxLayout;
    filter->addWidget(originLabel_);
    filter->addWidget(origins_);
    filter->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(filter);
    l->addWidget(list_, 1);
    resize(760, 420);

    applyLanguage();
    // Earlier entries go through the same add() as live ones, so trimming, origin choices and
    // filtering apply alike.
    for (const actions::JournalEntry& e : actions_.journalTail(kShownLines))
        add(e);
    // Sized once from a sample line plus padding; later lines do not change it.
    list_->setColumnWidth(ActionColumn, fontMetrics().horizontalAdvance(QStringLiteral("execute 10,10:15,15 VIDEO 99")) + 16);
    list_->scrollToBottom();

    connect(origins_, &QComboBox::currentIndexChanged, this, &EventListWindow::applyFilter);
    connect(&actions_, &actions::FrontEndActions::journalAppended, this, &EventListWindow::add);
    connect(&actions_, &actions::FrontEndActions::languageChanged, this, &EventListWindow::applyLanguage);
}

bool EventListWindow::english() const
{
    return actions_.language() != 0;
}

void EventListWindow::add(const actions::JournalEntry& e)
{
    QScrollBar* bar = list_->verticalScrollBar();
    // Read before the insert, since a new row raises the maximum.
    const bool atBottom = bar->value() == bar->maximum();
    auto* item = new QTreeWidgetItem;
    item->setText(TimeColumn, e.time.toString(QStringLiteral("MM-dd HH:mm:ss")));
    item->setData(OriginColumn, Qt::UserRole, e.origin);
    item->setText(OriginColumn, originCaption(e.origin, english()));
    item->setText(ActionColumn, e.action);
    item->setText(OutcomeColumn, e.outcome);
    // The tooltips hold each cell's whole text when the column is too narrow for it.
    for (int c = 0; c < list_->columnCount(); ++c)
        item->setToolTip(c, item->text(c));
    if (const QColor colour = outcomeColour(e.outcome); colour.isValid())
        item->setForeground(OutcomeColumn, colour);
    list_->addTopLevelItem(item);
    // takeTopLevelItem gives up the item, so it is deleted here; the 501st entry removes row 0.
    while (list_->topLevelItemCount() > kShownLines)
        delete list_->takeTopLevelItem(0);
    // Adding the choice first makes a new origin selectable as soon as its first line arrives.
    addOriginChoice(e.origin);
    const QString shown = shownOrigin();
    // An empty filter shows everything; otherwise only the matching origin is shown.
    item->setHidden(!shown.isEmpty() && shown != e.origin);
    // Whoever scrolled up to read stays where they are.
    if (atBottom)
        list_->scrollToBottom();
}

void EventListWindow::addOriginChoice(const QString& origin)
{
    // findData keeps one choice per origin.
    if (origins_->findData(origin) >= 0)
        return;
    origins_->addItem(originCaption(origin, english()), origin);
}

void EventListWindow::showOrigin(const QString& origin)
{
    addOriginChoice(origin);
    // addOriginChoice makes sure an item exists, so findData returns a valid index.
    origins_->setCurrentIndex(origins_->findData(origin));
}

QString EventListWindow::shownOrigin() const
{
    return origins_->currentData().toString();
}

void EventListWindow::applyFilter()
{
    const QString shown = shownOrigin();
    for (int k = 0; k < list_->topLevelItemCount(); ++k) {
        QTreeWidgetItem* item = list_->topLevelItem(k);
        // Rows are matched by their stored raw origin, not by the caption, which depends on the
        // language.
        item->setHidden(!shown.isEmpty() && item->data(OriginColumn, Qt::UserRole).toString() != shown);
    }
    list_->scrollToBottom();
}

void EventListWindow::applyLanguage()
{
    const bool en = english();
    setWindowTitle(en ? QStringLiteral("Event list") : QStringLiteral("事件列表"));
    originLabel_->setText(en ? QStringLiteral("Origin:") : QStringLiteral("来源："));
    list_->setHeaderLabels(en ? QStringList{QStringLiteral("Time"), QStringLiteral("Origin"), QStringLiteral("Action"),
                                            QStringLiteral("Outcome")}
                              : QStringList{QStringLiteral("时间"), QStringLiteral("来源"), QStringLiteral("操作"),
                                            QStringLiteral("结果")});
    origins_->setItemText(0, en ? QStringLiteral("All") : QStringLiteral("全部"));
    // Item 0 was set just above; the other items are recaptioned from their data.
    for (int k = 1; k < origins_->count(); ++k)
        origins_->setItemText(k, originCaption(origins_->itemData(k).toString(), en));
    for (int k = 0; k < list_->topLevelItemCount(); ++k) {
        QTreeWidgetItem* item = list_->topLevelItem(k);
        item->setText(OriginColumn, originCaption(item->data(OriginColumn, Qt::UserRole).toString(), en));
        item->setToolTip(OriginColumn, item->text(OriginColumn));
    }
    // Room for every origin's name and for the time, whatever lines come later.
    const QFontMetrics fm = list_->fontMetrics();
    // The column fits the header and every known origin's caption in this language, plus 16 px.
    int originWidth = fm.horizontalAdvance(list_->headerItem()->text(OriginColumn));
    for (const OriginNames& o : kOrigins)
        originWidth = std::max(originWidth, fm.horizontalAdvance(originCaption(QString::fromLatin1(o.origin), en)));
    list_->setColumnWidth(OriginColumn, originWidth + 16);
    // A wide sample timestamp sets the width for every time the list can show.
    list_->setColumnWidth(TimeColumn, fm.horizontalAdvance(QStringLiteral("12-31 23:59:59")) + 16);
}

}  // namespace qv::ui
