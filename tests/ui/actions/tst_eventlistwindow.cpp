// The event list over the front ends' actions: what the journal held when
// it was made, lines as they come, one origin at a time, both languages.

#include "fakefrontendactions.h"

#include "actions/eventlistwindow.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

using namespace qv;
using namespace qv::ui;
using actions::JournalEntry;

namespace {

JournalEntry entry(const char* origin, const QString& action, const char* outcome = "done")
{
    // Every entry has the same time, which is why the time column reads 12-14 03:00:00 in any row;
    // the outcome defaults to plain done.
    return {QDateTime(QDate(2026, 12, 14), QTime(3, 0)), QString::fromLatin1(origin), action,
            QString::fromLatin1(outcome)};
}

struct List {
    // The journal is filled before the window is made, so these entries test what the window reads
    // at construction, while later appendJournal calls test lines as they come.
    explicit List(QList<JournalEntry> before = {})
    {
        for (const JournalEntry& e : before)
            actions.appendJournal(e);
        window = std::make_unique<EventListWindow>(actions);
        // As the tests read it, column 0 holds the time, 1 the origin, 2 the action and 3 the
        // outcome.
        rows = window->findChild<QTreeWidget*>(QStringLiteral("EventList"));
    }
    // The actions of the rows shown, oldest first.
    QStringList shown() const
    {
        QStringList texts;
        for (int k = 0; k < rows->topLevelItemCount(); ++k) {
            // A filter hides rows instead of removing them, so hidden ones are skipped here and
            // reappear when the origin is set back to all.
            if (!rows->topLevelItem(k)->isHidden())
                texts << rows->topLevelItem(k)->text(2);
        }
        return texts;
    }

    test::FakeFrontEndActions actions;
    std::unique_ptr<EventListWindow> window;
    QTreeWidget* rows = nullptr;
};

}  // namespace

class TestEventListWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneOriginAtATime_data();
    void oneOriginAtATime();
    void anEndOtherThanDoneStandsOut();
    void theOldestLinesGo();
    void textsFollowTheLanguage();
};

void TestEventListWindow::oneOriginAtATime_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QStringList>("shown");  // before and after the lines that come later
    QTest::addColumn<QStringList>("later");
    // An empty origin means all: every line is shown, with the two later ones appended in arrival
    // order.
    QTest::newRow("all") << QString() << QStringList{"execute", "power on", "scene recall 5"}
                         << QStringList{"execute", "power on", "scene recall 5", "power off", "link lost"};
    QTest::newRow("the web panel") << "web" << QStringList{"power on"} << QStringList{"power on", "power off"};
    QTest::newRow("the window") << "window" << QStringList{"execute"} << QStringList{"execute"};
    // An origin the list has not met yet is offered once a line of it comes.
    QTest::newRow("an origin not seen before") << "link" << QStringList{} << QStringList{"link lost"};
    // No remote line is ever appended, so the list stays empty before and after.
    QTest::newRow("none of its lines") << "remote" << QStringList{} << QStringList{};
}

void TestEventListWindow::oneOriginAtATime()
{
    QFETCH(QString, origin);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, later);
    List l({entry("window", QStringLiteral("execute")), entry("web", QStringLiteral("power on")),
            entry("schedule", QStringLiteral("scene recall 5"))});
    l.window->showOrigin(origin);
    QCOMPARE(l.window->shownOrigin(), origin);
    QCOMPARE(l.shown(), shown);
    // Two lines arrive after filtering: one of an origin already offered, one of an origin not
    // seen yet.
    l.actions.appendJournal(entry("web", QStringLiteral("power off"), "refused: link closed"));
    l.actions.appendJournal(entry("link", QStringLiteral("link lost"), "lost: peer gone"));
    QCOMPARE(l.shown(), later);
    // Back to all: nothing was dropped by the filter.
    l.window->showOrigin(QString());
    QCOMPARE(l.shown().size(), 5);
    auto* box = l.window->findChild<QComboBox*>(QStringLiteral("EventOriginFilter"));
    // The filter's item data is the origin key, so a link entry must exist once the link line has
    // arrived.
    QVERIFY(box->findData(QStringLiteral("link")) >= 0);
}

void TestEventListWindow::anEndOtherThanDoneStandsOut()
{
    List l({entry("window", QStringLiteral("execute"), "done"),
            entry("window", QStringLiteral("execute 2"), "done: matrix not switched (no matrix port)"),
            entry("remote", QStringLiteral("power on"), "refused: link closed"),
            entry("window", QStringLiteral("execute 3"), "stopped: link lost")});
    const auto colour = [&l](int row) { return l.rows->topLevelItem(row)->foreground(3).color(); };
    // Row 0's plain done keeps the default foreground, a brush with no style, which the other rows
    // are compared against.
    const QColor plain = l.rows->topLevelItem(0)->foreground(3).color();
    QCOMPARE(l.rows->topLevelItem(0)->foreground(3).style(), Qt::NoBrush);  // the list's own colour
    QVERIFY(colour(1) != plain);
    QVERIFY(colour(2) != plain);
    // A done with a remark, a refusal and a stop give three rows to compare: the first differs
    // from the failures, and the failures share one colour.
    QVERIFY(colour(1) != colour(2));  // done in part is not a failure
    QCOMPARE(colour(3), colour(2));
    // The whole line is in the row, and in its tooltips.
    QCOMPARE(l.rows->topLevelItem(1)->toolTip(3), QStringLiteral("done: matrix not switched (no matrix port)"));
    QCOMPARE(l.rows->topLevelItem(1)->text(0), QStringLiteral("12-14 03:00:00"));
}

void TestEventListWindow::theOldestLinesGo()
{
    List l;
    for (int k = 0; k < EventListWindow::kShownLines + 10; ++k)
        l.actions.appendJournal(entry("window", QStringLiteral("line %1").arg(k)));
    QCOMPARE(l.rows->topLevelItemCount(), EventListWindow::kShownLines);
    QCOMPARE(l.rows->topLevelItem(0)->text(2), QStringLiteral("line 10"));
    QCOMPARE(l.rows->topLevelItem(EventListWindow::kShownLines - 1)->text(2),
             QStringLiteral("line %1").arg(EventListWindow::kShownLines + 9));
}

void TestEventListWindow::textsFollowTheLanguage()
{
    List l({entry("web", QStringLiteral("power on"))});
    auto* box = l.window->findChild<QComboBox*>(QStringLiteral("EventOriginFilter"));
    // Language 0 gives the Chinese texts checked here, and language 1 the English ones below.
    QCOMPARE(l.window->windowTitle(), QStringLiteral("事件列表"));
    QCOMPARE(l.rows->headerItem()->text(3), QStringLiteral("结果"));
    QCOMPARE(l.rows->topLevelItem(0)->text(1), QStringLiteral("网页"));
    QCOMPARE(box->itemText(0), QStringLiteral("全部"));
    // The filter is chosen before the switch, so the selected entry must keep its place and take
    // the new language's text.
    l.window->showOrigin(QStringLiteral("web"));
    l.actions.setLanguage(1);
    QCOMPARE(l.window->windowTitle(), QStringLiteral("Event list"));
    QCOMPARE(l.rows->headerItem()->text(3), QStringLiteral("Outcome"));
    QCOMPARE(l.rows->topLevelItem(0)->text(1), QStringLiteral("Web panel"));
    QCOMPARE(box->itemText(0), QStringLiteral("All"));
    QCOMPARE(box->currentText(), QStringLiteral("Web panel"));
    // The journal's own words stay as written.
    QCOMPARE(l.rows->topLevelItem(0)->text(3), QStringLiteral("done"));
    // Switching back retranslates the same widgets again, the current filter entry included.
    l.actions.setLanguage(0);
    QCOMPARE(box->currentText(), QStringLiteral("网页"));
    QCOMPARE(l.rows->topLevelItem(0)->text(1), QStringLiteral("网页"));
}

QTEST_MAIN(TestEventListWindow)
#include "tst_eventlistwindow.moc"
