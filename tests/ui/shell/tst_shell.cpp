/*
 * Tests the shell's building blocks one at a time. These are the rights policy that enables, shows
 * or hides registered controls and page tabs from a state snapshot and from model decisions, pages
 * built on first show with their language captions, the page host's tab captions, the on-demand
 * window holder, and one real page sending a command through the fake shell. PolicyFixture wires a
 * RightsPolicy to a PageHost that holds a placeholder widget for each page name, so a policy test
 * only sets state fields and calls refresh(). ProbePage counts its build() calls and records the
 * last language handed to retranslate(), so tests can see when a page was built and which caption
 * set reached it.
 */
#include "fakeshell.h"
#include "common/lazywindow.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "base/shellcontext.h"
#include "uifakes.h"
#include "base/page.h"
#include "scenes/schedulepage.h"
#include "shell/pagehost.h"
#include "base/rightspolicy.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace qv;
using namespace qv::ui;

namespace {

// Members are built in declaration order, and that order matters. The host is given the tab
// widget's address, and the policy's two lambdas capture this and later read state and host. So
// state, tabs and host must come before policy.
struct PolicyFixture {
    RightsState state;
    QTabWidget tabs;
    PageHost host{&tabs};
    RightsPolicy policy{[this] { return state; }, [this](QWidget* p, bool v) { host.setPageVisible(p, v); }};
    PolicyFixture()
    {
        // Gives the host one widget for each name in PageHost::order(), with the page's object
        // name, so every page name the tests look up has a widget and a tab.
        for (const PageName name : PageHost::order()) {
            auto* w = new QWidget;
            w->setObjectName(QString::fromLatin1(name.objectName()));
            host.add(w);
        }
    }
};

// A context for pages that never reach the program.
using QuietContext = qv::test::FakeShell;

// A page that counts its builds and carries one caption.
class ProbePage : public Page {
public:
    using Page::Page;
    // Counts build() calls. A page must stay at 1 however often it is shown again.
    int builds = 0;
    QLabel* label = nullptr;
    // Stays -1 until retranslate() is called, so a test can tell that no caption set ever reached
    // the page.
    int lastLanguage = -1;

protected:
    void build() override
    {
        ++builds;
        label = new QLabel(QStringLiteral("design"), this);
        (new QVBoxLayout(this))->addWidget(label);
    }
    void retranslate(int language) override
    {
        lastLanguage = language;
        // Any language other than 1 gets the Chinese caption here. Whether retranslate is called
        // at all for other values is up to Page, which
        // captionSetsOtherThanTheTwoLanguagesChangeNothing checks with 2.
        label->setText(language == 1 ? QStringLiteral("English") : QStringLiteral("中文"));
    }
};

}  // namespace

class TestShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rulesFollowTheState_data();
    void rulesFollowTheState();
    void aControlAddedLaterGetsTheStateAtOnce();
    void upgradePageIsOnlyEverHiddenForGorse();
    void modelGroupsKeepWhatEarlierModelsDecided();
    void pagesAreBuiltWhenFirstShown();
    void aPageBuiltLateGetsTheLastCaptionSet();
    void captionSetsOtherThanTheTwoLanguagesChangeNothing();
    void tabCaptionsFollowTheLanguage();
    void lazyWindowIsMadeOnceOnFirstUse();
    void aControlHiddenByItsRuleStaysHiddenWhenItsPageIsBuiltOnScreen();
    void aPageSendsThroughWhatItIsHanded();
};

// Each row gives the four state flags and the five outcomes, in the order compared in
// rulesFollowTheState. For example, in "closed super administrator" the link is closed, so only
// LinkClosed's button is enabled, and superAdmin shows both the tool and the Fan tab. In "open
// administrator", admin alone adds only the LinkOpenAdministrator button.
void TestShell::rulesFollowTheState_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("connecting");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("superAdmin");
    // Expected: LinkOpen, LinkClosed, LinkOpenAdministrator enabled; tool shown; page tab visible.
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("closed operator") << false << false << false << false << QList<bool>{false, true, false, false, false};
    // While connecting, neither the open nor the closed rule enables its button: connecting counts
    // as neither state.
    QTest::newRow("connecting") << false << true << false << false << QList<bool>{false, false, false, false, false};
    QTest::newRow("open operator") << true << false << false << false << QList<bool>{true, false, false, false, false};
    QTest::newRow("open administrator") << true << false << true << false << QList<bool>{true, false, true, false, false};
    QTest::newRow("closed super administrator") << false << false << true << true << QList<bool>{false, true, false, true, true};
}

void TestShell::rulesFollowTheState()
{
    QFETCH(bool, open);
    QFETCH(bool, connecting);
    QFETCH(bool, admin);
    QFETCH(bool, superAdmin);
    QFETCH(QList<bool>, expected);
    PolicyFixture f;
    QPushButton execute, openButton, image;
    QAction console(nullptr);
    f.policy.add(&execute, Rule::LinkOpen);
    f.policy.add(&openButton, Rule::LinkClosed);
    f.policy.add(&image, Rule::LinkOpenAdministrator);
    f.policy.add(&console, Rule::SuperAdministratorTool);
    f.policy.add(f.host.page(qv::ui::Pages::Fan), Rule::SuperAdministratorPage);
    // The remaining state fields are set to nullopt and false, so only the four row flags vary
    // between rows.
    f.state = {open, connecting, admin, superAdmin, std::nullopt, false, false, false};
    // The controls were added before the state was set, so this refresh alone must bring them in
    // line; it reads the state through the fixture's lambda.
    f.policy.refresh();
    // The action has no widget, so isVisible() here reports the action's own visible flag as set
    // by the policy.
    QCOMPARE((QList<bool>{execute.isEnabled(), openButton.isEnabled(), image.isEnabled(), console.isVisible(),
                          f.host.isPageVisible(qv::ui::Pages::Fan)}),
             expected);
}

// add() applies the current state to a control at once, with no refresh needed after registering.
void TestShell::aControlAddedLaterGetsTheStateAtOnce()
{
    PolicyFixture f;
    f.state.linkOpen = true;
    f.state.subtitleSync = true;
    f.policy.refresh();
    QPushButton late, sync;
    // Hidden before it is registered, so the test shows that the SubtitleSync rule makes the
    // control shown as well as enabled.
    sync.setVisible(false);
    f.policy.add(&late, Rule::LinkOpen);
    f.policy.add(&sync, Rule::SubtitleSync);
    QVERIFY(late.isEnabled());
    QVERIFY(!sync.isHidden());
    QVERIFY(sync.isEnabled());
    // Closing the link also disables the SubtitleSync control, so that rule needs the link open as
    // well as the subtitleSync flag.
    f.state.linkOpen = false;
    f.policy.refresh();
    QVERIFY(!late.isEnabled());
    QVERIFY(!sync.isEnabled());
}

void TestShell::upgradePageIsOnlyEverHiddenForGorse()
{
    PolicyFixture f;
    QWidget* upgrade = f.host.page(qv::ui::Pages::Upgrade);
    f.policy.add(upgrade, Rule::UpgradePage);
    // Hidden by hand before the first refresh. Under the Ebony model the refresh must leave it
    // hidden, because this rule only ever hides.
    f.host.setPageVisible(upgrade, false);
    f.state.model = wall::Model::Ebony;
    f.policy.refresh();
    QVERIFY(!f.host.isPageVisible(qv::ui::Pages::Upgrade));  // the refresh never shows it
    // Shown by hand: a refresh under Ebony keeps it shown, and only switching the model to Gorse
    // hides it again.
    f.host.setPageVisible(upgrade, true);
    f.policy.refresh();
    QVERIFY(f.host.isPageVisible(qv::ui::Pages::Upgrade));
    f.state.model = wall::Model::Gorse;
    f.policy.refresh();
    QVERIFY(!f.host.isPageVisible(qv::ui::Pages::Upgrade));
}

void TestShell::modelGroupsKeepWhatEarlierModelsDecided()
{
    PolicyFixture f;
    QWidget parent;
    auto* edge = new QPushButton(&parent);
    auto* play = new QPushButton(&parent);
    f.policy.add(edge, Rule::ModelOverscanEdge);
    f.policy.add(play, Rule::ModelPlayMode);
    // Before any modelApplied call, a model rule leaves its control as it was created.
    QVERIFY(!edge->isHidden() && !play->isHidden());  // nothing decided yet: as designed
    wall::ModelControls c{};
    c.overscanEdge = wall::Visibility::Hidden;
    c.playMode = wall::Visibility::Hidden;
    f.policy.modelApplied(c);
    QVERIFY(edge->isHidden() && play->isHidden());
    // Unchanged keeps the earlier Hidden for the edge control, while Shown overrides the earlier
    // Hidden for play mode. The policy keeps the last decision that was not Unchanged for each
    // group.
    c.overscanEdge = wall::Visibility::Unchanged;
    c.playMode = wall::Visibility::Shown;
    f.policy.modelApplied(c);
    QVERIFY(edge->isHidden());
    QVERIFY(!play->isHidden());
    // A control built after the models were applied gets what they left.
    auto* lateEdge = new QPushButton(&parent);
    f.policy.add(lateEdge, Rule::ModelOverscanEdge);
    // The late control receives the Hidden left by the first modelApplied, because the second one
    // said Unchanged for this group.
    QVERIFY(lateEdge->isHidden());
}

// Showing the tab widget builds only the current tab's page. The other page waits until it is
// selected, and switching back and forth never builds it a second time.
void TestShell::pagesAreBuiltWhenFirstShown()
{
    QTabWidget tabs;
    tabs.resize(300, 200);
    QuietContext quiet;
    auto* first = new ProbePage("TabSheet2", quiet.context);
    auto* second = new ProbePage("TabSheet3", quiet.context);
    tabs.addTab(first, QStringLiteral("a"));
    tabs.addTab(second, QStringLiteral("b"));
    QCOMPARE(first->builds + second->builds, 0);
    tabs.show();
    // The first build happens on show, so the test waits until the window is exposed before
    // counting.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QCOMPARE(first->builds, 1);
    QCOMPARE(second->builds, 0);
    tabs.setCurrentWidget(second);
    QCOMPARE(second->builds, 1);
    // Built while on screen, its controls show at once.
    QVERIFY(second->label->isVisible());
    // Going away and back must not call build() again.
    tabs.setCurrentWidget(first);
    tabs.setCurrentWidget(second);
    QCOMPARE(second->builds, 1);
}

void TestShell::aPageBuiltLateGetsTheLastCaptionSet()
{
    QuietContext quiet;
    ProbePage page("TabSheet2", quiet.context);
    // On an unbuilt page applyLanguage only records the language. ensureBuilt then applies the
    // last one, 0, which gives the Chinese caption rather than English.
    page.applyLanguage(1);
    page.applyLanguage(0);
    QCOMPARE(page.builds, 0);
    page.ensureBuilt();
    QCOMPARE(page.label->text(), QStringLiteral("中文"));
    page.applyLanguage(1);
    QCOMPARE(page.label->text(), QStringLiteral("English"));
}

void TestShell::captionSetsOtherThanTheTwoLanguagesChangeNothing()
{
    QuietContext quiet;
    ProbePage page("TabSheet2", quiet.context);
    // Language 2 is neither of the two known values, so it is not recorded and retranslate is
    // never called. The label keeps its design text and lastLanguage stays -1.
    page.applyLanguage(2);
    page.ensureBuilt();
    QCOMPARE(page.label->text(), QStringLiteral("design"));
    QCOMPARE(page.lastLanguage, -1);
}

void TestShell::tabCaptionsFollowTheLanguage()
{
    PolicyFixture f;
    const auto tabText = [&](PageName name) { return f.tabs.tabText(f.tabs.indexOf(f.host.page(name))); };
    QCOMPARE(tabText(Pages::Schedule), QStringLiteral("定时开关机"));
    // The host's captions start as the design texts. Language 1 gives English; language 0 gives a
    // Chinese caption that, for Schedule, differs from the design one.
    f.host.applyLanguage(1);
    QCOMPARE(tabText(Pages::Schedule), QStringLiteral("Automatic Switching"));
    QCOMPARE(tabText(Pages::MatrixBrowse), QStringLiteral("矩阵浏览"));  // keeps its design caption
    f.host.applyLanguage(0);
    QCOMPARE(tabText(Pages::Schedule), QStringLiteral("自动开关机"));
    // The expected caption ends in a space and is compared exactly.
    QCOMPARE(tabText(Pages::SystemSettings), QStringLiteral("系统配置 "));
}

void TestShell::lazyWindowIsMadeOnceOnFirstUse()
{
    int made = 0;
    // The factory counts its calls, so the test can prove it runs on the first get() only.
    LazyWindow<QWidget> lazy([&] {
        ++made;
        return std::make_unique<QWidget>();
    });
    // Before any get(), isBuilt() is false and ifBuilt() returns null without making the window.
    QVERIFY(!lazy.isBuilt());
    QCOMPARE(lazy.ifBuilt(), nullptr);
    QWidget* w = &lazy.get();
    w->setObjectName(QStringLiteral("kept"));
    // Later get() calls return the same object, with the name set earlier kept.
    QCOMPARE(&lazy.get(), w);
    QCOMPARE(lazy.get().objectName(), QStringLiteral("kept"));
    QCOMPARE(made, 1);
}

void TestShell::aControlHiddenByItsRuleStaysHiddenWhenItsPageIsBuiltOnScreen()
{
    // The model hid the group before the page existed; the page is built by
    // its first show, and registers the control in build().
    struct RulePage : Page {
        using Page::Page;
        QPushButton* edge = nullptr;
        void build() override
        {
            edge = new QPushButton(this);
            // Registering inside build() must apply the decision the policy remembered from
            // modelApplied. Otherwise the tab's first show would leave this button visible.
            context_.policy.add(edge, Rule::ModelOverscanEdge);
        }
    };
    QuietContext quiet;
    wall::ModelControls c{};
    c.overscanEdge = wall::Visibility::Hidden;
    // The model decision reaches the fake shell's policy before the page or its button exists.
    quiet.policy.modelApplied(c);
    QTabWidget tabs;
    auto* page = new RulePage("TabSheet9", quiet.context);
    tabs.addTab(page, QStringLiteral("a"));
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QVERIFY(page->edge);
    QVERIFY(page->edge->isHidden());
}

// Defines main(), which makes a TestShell and runs its private slots, including the one defined
// below.
QTEST_MAIN(TestShell)
// A real page on the fake shell: what it sends, named and with its origin,
// and nothing of the program behind it.
void TestShell::aPageSendsThroughWhatItIsHanded()
{
    QuietContext quiet;
    quiet.state.superAdministrator = true;  // every command echoed to the log
    SchedulePage page(quiet.context);
    page.ensureBuilt();
    // The button exists only after ensureBuilt, which is why the page is built first. It is found
    // by object name, and one click must send exactly one command.
    page.findChild<QPushButton*>(QStringLiteral("Button18"))->click();
    QCOMPARE(quiet.commands.sent.size(), 1);
    const auto& sent = quiet.commands.sent.first();
    QCOMPARE(sent.label.journal, QStringLiteral("power off"));
    QCOMPARE(sent.origin, actions::Origin::Window);
    // Only containment is checked, so the recorded lines may hold more than this wall write, such
    // as a log echo.
    QVERIFY(sent.lines.contains(QStringLiteral("write wall D5 11 FF 10 00 AA")));
}

#include "tst_shell.moc"
