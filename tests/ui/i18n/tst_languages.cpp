// The language toggle across the windows, Qt's own texts, and the texts the
// program produces at run time.

#include "runningprogram.h"

#include "common/renamedialog.h"
#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "i18n/qttranslations.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "plan/sequencer.h"
#include "rights/administratorwindow.h"
#include "rights/operatorrights.h"
#include "shell/aboutdialog.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "base/page.h"
#include "shell/program.h"
#include "subtitles/subtitlewindow.h"
#include "unitsettings/imageadjustwindow.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Adds to the running program the caption reads, the language toggle and the close-and-show cycle
// that the language tests use.
struct Running : test::RunningProgram {
    using RunningProgram::RunningProgram;
    QString text(QWidget& w, const char* name) const
    {
        // Looks the object up by objectName under the given window and reads its caption according
        // to its type: a button's or label's text, a group box's title, or an action's text with
        // its accelerator taken out. Any other type, or no object of that name, ends the run
        // through qFatal, naming the object.
        QObject* o = w.findChild<QObject*>(QString::fromLatin1(name));
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return g->title();
        if (auto* a = qobject_cast<QAction*>(o))
            return test::withoutAccelerator(a->text());
        qFatal("no caption %s", name);
    }
    // The English1 menu action is the language toggle; triggering it switches the language and
    // writes it to the configuration file.
    void toggle() const { find<QAction>(main(), "English1")->trigger(); }
    // Closing and showing again is what makes an open window take up the current language; until
    // then it keeps the language it was shown in.
    void reopen(QWidget& w) const
    {
        w.close();
        w.show();
    }
    // "OK" of the standard buttons, as Qt's own translation gives it now.
    static QString standardOk() { return QCoreApplication::translate("QPlatformTheme", "OK"); }
};

}  // namespace

class TestLanguages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toggleReachesEachWindowAtItsNextShow();
    void otherValuesKeepTheDesign();
    void qtTextsFollowTheLanguage();
    void missingTranslationStaysEnglish();
    void runTimeTextsPickTheirLanguage_data();
    void runTimeTextsPickTheirLanguage();
    void menusHaveAccelerators_data();
    void menusHaveAccelerators();
    void arrowsAndShortCaptionsHaveTooltips_data();
    void arrowsAndShortCaptionsHaveTooltips();
    void englishLeavesNoChineseCaption_data();
    void englishLeavesNoChineseCaption();
};

void TestLanguages::toggleReachesEachWindowAtItsNextShow()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=0\r\n"));
    Running r(cfg);
    MainWindow& m = r.main();
    QCOMPARE(r.text(m, "BitBtn6"), QStringLiteral("电源关"));
    QCOMPARE(r.text(m, "English1"), QStringLiteral("英文 | 中文"));
    // Windows shown in Chinese first.
    CommSettingsDialog& comm = r.program->commSettings();
    comm.show();
    QCOMPARE(comm.windowTitle(), QStringLiteral("通讯配置"));
    r.main().rights().openAdministratorWindow();
    AdministratorWindow& admin = r.main().rights().administratorWindow();
    QCOMPARE(r.text(admin, "Button1"), QStringLiteral("登录"));
    // Raises the rights to administrator before the toggle, so the English user panel check after
    // it shows that panel saying operator whatever the rights are.
    r.main().rights().run(rights::Step{rights::Action::ShowStatus, std::nullopt, rights::Level::Administrator});

    r.toggle();
    // The toggle writes the new language to the file: 0 becomes 1 here and 1 goes back to 0
    // further down.
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Language), 1);
    QCOMPARE(r.text(m, "BitBtn6"), QStringLiteral("Power Off"));
    QCOMPARE(r.text(m, "English1"), QStringLiteral("English | Chinese"));
    QCOMPARE(r.text(m, "N8"), QStringLiteral("Set the subtitles"));
    QCOMPARE(r.text(m, "StatusBar1Panel1"), QStringLiteral("User : operator"));  // whatever the rights
    QCOMPARE(r.text(m, "EventList1"), QStringLiteral("Event list"));
    QCOMPARE(r.text(m, "EventListButton"), QStringLiteral("Events"));
    QVERIFY2(r.text(m, "StatusBar1Panel0").startsWith(QStringLiteral("Link ")), qPrintable(r.text(m, "StatusBar1Panel0")));
    // The main window title is the same in both languages.
    QCOMPARE(m.windowTitle(), QStringLiteral("Quorvane V2.0.3"));
    // Open windows keep their language until they are shown again.
    QCOMPARE(comm.windowTitle(), QStringLiteral("通讯配置"));
    QCOMPARE(r.text(admin, "Button1"), QStringLiteral("登录"));
    r.reopen(comm);
    QCOMPARE(comm.windowTitle(), QStringLiteral("Comm Config"));
    QCOMPARE(r.text(comm, "Button3"), QStringLiteral("Refresh Serial"));
    r.reopen(admin);
    QCOMPARE(r.text(admin, "Button1"), QStringLiteral("Login"));

    SystemConfigDialog& system = r.program->systemConfig();
    system.show();
    // The English window titles of the system configuration and about windows start with a space,
    // and the expected texts keep it.
    QCOMPARE(system.windowTitle(), QStringLiteral(" System Config"));
    QCOMPARE(r.text(system, "Button3"), QStringLiteral("Port Match"));  // the matrix page
    AboutDialog& about = r.program->about();
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral(" About"));
    ConsoleWindow& console = r.program->console();
    console.show();
    QCOMPARE(r.text(console, "Button3"), QStringLiteral("Empty"));
    QCOMPARE(r.text(console, "GroupBox1"), QStringLiteral("Feedback message"));
    RenameDialog& names = r.program->channelNames();
    // The rename window is reached through openFor with channel "1", not through show, and its
    // title names the matrix input channel.
    names.openFor(QStringLiteral("1"));
    QCOMPARE(names.windowTitle(), QStringLiteral("Change matrix input channel"));
    SubtitleWindow& subtitles = m.subtitles();
    subtitles.show();
    QCOMPARE(subtitles.windowTitle(), QStringLiteral("Set Subtitles"));

    // And back.
    r.toggle();
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Language), 0);
    QCOMPARE(r.text(m, "BitBtn6"), QStringLiteral("电源关"));
    QCOMPARE(r.text(m, "StatusBar1Panel1"), QStringLiteral("操作权限 ：操作员"));
    QCOMPARE(r.text(m, "EventList1"), QStringLiteral("事件列表"));
    QCOMPARE(r.text(m, "EventListButton"), QStringLiteral("事件"));
    QVERIFY2(r.text(m, "StatusBar1Panel0").startsWith(QStringLiteral("连接")), qPrintable(r.text(m, "StatusBar1Panel0")));
    // Every window last shown in English is closed and shown again, so that each one picks up the
    // Chinese captions checked next.
    for (QWidget* w : std::initializer_list<QWidget*>{&system, &about, &console, &names, &subtitles})
        r.reopen(*w);
    QCOMPARE(system.windowTitle(), QStringLiteral("系统配置"));
    QCOMPARE(r.text(system, "Button3"), QStringLiteral("矩阵输出通道默认对应关系"));
    QCOMPARE(about.windowTitle(), QStringLiteral("关于"));
    QCOMPARE(r.text(console, "Button3"), QStringLiteral("清空"));
    QCOMPARE(names.windowTitle(), QStringLiteral("更改矩阵名称"));
    QCOMPARE(subtitles.windowTitle(), QStringLiteral("字幕设定"));
}

void TestLanguages::otherValuesKeepTheDesign()
{
    // A language value of 2 is neither Chinese nor English: the windows keep their design
    // captions, a mix of Chinese and English such as "语言| English", a group box caption ending in
    // a colon and spaces, and "99" as a radio group caption.
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=2\r\n"));
    Running r(cfg);
    QCOMPARE(r.text(r.main(), "English1"), QStringLiteral("语言| English"));
    QCOMPARE(r.text(r.main(), "BitBtn1"), QStringLiteral("打开串口"));
    ConsoleWindow& console = r.program->console();
    console.show();
    QCOMPARE(r.text(console, "GroupBox1"), QStringLiteral("反馈消息:  "));
    SubtitleWindow& subtitles = r.main().subtitles();
    subtitles.show();
    QCOMPARE(r.text(subtitles, "RadioGroup1"), QStringLiteral("99"));
    // From any other value the toggle goes to English.
    r.toggle();
    // The toggle never goes back to 2: from any value other than 1 it stores 1.
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Language), 1);
    QCOMPARE(r.text(r.main(), "BitBtn1"), QStringLiteral("Open Comm"));
}

void TestLanguages::qtTextsFollowTheLanguage()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=0\r\n"));
    Running r(cfg);
    QVERIFY(r.program->qtTranslations().chineseInstalled());
    QCOMPARE(Running::standardOk(), QStringLiteral("确定"));
    r.toggle();
    QVERIFY(!r.program->qtTranslations().chineseInstalled());
    QCOMPARE(Running::standardOk(), QStringLiteral("OK"));
    r.toggle();
    QCOMPARE(Running::standardOk(), QStringLiteral("确定"));
    // Destroying the program must take Qt's Chinese translation away with it: after the reset the
    // standard OK is English again.
    r.program.reset();
    QCOMPARE(Running::standardOk(), QStringLiteral("OK"));  // nothing left installed
}

void TestLanguages::missingTranslationStaysEnglish()
{
    // A translation directory that does not exist: asking for Chinese installs nothing and Qt's
    // own texts stay English, also after a round through English and back.
    QtTranslations t(QStringLiteral("/nonexistent"));
    t.apply(0);
    QVERIFY(!t.chineseInstalled());
    QCOMPARE(Running::standardOk(), QStringLiteral("OK"));
    t.apply(1);
    t.apply(0);
    QCOMPARE(Running::standardOk(), QStringLiteral("OK"));
}

void TestLanguages::runTimeTextsPickTheirLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("channelError");
    QTest::addColumn<QString>("loopError");
    QTest::addColumn<QString>("errorCaption");
    QTest::addColumn<QString>("linkOpen");
    QTest::addColumn<QString>("stopped");  // said in the progress field at its end
    // The channel error keeps its English opening in both languages; only the field name in
    // parentheses follows the language. The loop-through error in English keeps the page caption
    // 环接, as that page has no English caption.
    QTest::newRow("Chinese") << 0 << "停止" << "'Camera' is not a valid integer value (矩阵输入通道)"
                             << "未选取接点：请先在“环接”页按“应用”选取接点" << "错误" << "连接已打开" << "停止";
    QTest::newRow("English") << 1 << "Stop" << "'Camera' is not a valid integer value (Matrix input)"
                             << "No loop-through node chosen: press Apply on the page 环接 first" << "Error"
                             << "Link open" << "Stopped";
    // Any language value other than 0 gives the same run-time texts as 1.
    QTest::newRow("other values are English") << 4 << "Stop" << "'Camera' is not a valid integer value (Matrix input)"
                                              << "No loop-through node chosen: press Apply on the page 环接 first"
                                              << "Error" << "Link open" << "Stopped";
}

void TestLanguages::runTimeTextsPickTheirLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, stop);
    QFETCH(QString, channelError);
    QFETCH(QString, loopError);
    QFETCH(QString, errorCaption);
    QFETCH(QString, linkOpen);
    QFETCH(QString, stopped);
    // A serial link (NET连接=0), model FIR, matrix linkage on with port A opened at start, and VIDEO
    // as the signal type; the language comes from the data row.
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\nlanguage=%1\r\n[setting]\r\nmodel=FIR\r\n矩阵联动=1\r\n"
                                     "auto open port A=1\r\n信号类型=VIDEO\r\n")
                          .arg(language));
    // fakeLink makes the link open without a real port, and setLinkOpen then puts it in the open
    // state for the status panel check.
    Running r(cfg, {.fakeLink = true});
    MainWindow& m = r.main();
    r.setLinkOpen();
    QCOMPARE(r.text(m, "StatusBar1Panel0"), linkOpen);

    // A plan long enough to show its progress and its stop button.
    m.subtitles().show();
    auto* memo = r.find<QPlainTextEdit>(m.subtitles(), "Memo1");
    memo->setPlainText(QString(18, u'x'));
    // Button2 of the subtitle window starts a plan from the 18 characters in Memo1, and the main
    // window's PlanStop button appears for it.
    QTest::mouseClick(r.find<QPushButton>(m.subtitles(), "Button2"), Qt::LeftButton);
    auto* stopButton = r.find<QPushButton>(m, "PlanStop");
    QVERIFY(!stopButton->isHidden());
    QCOMPARE(stopButton->text(), stop);
    QTest::mouseClick(stopButton, Qt::LeftButton);
    // After the stop the sequencer goes idle and the progress field keeps its end text, which
    // contains the stopped word of the current language.
    QVERIFY(QTest::qWaitFor([&] { return r.idle(); }));
    const QString end = r.text(m, "PlanProgressText");
    QVERIFY2(end.contains(stopped), qPrintable(end));

    // A named channel where a number is needed.
    m.grid()->select(Selection{1, 1, 1, 1});
    auto* channel = r.find<QComboBox>(m, "ComboBox5");
    // A name where ComboBox5 needs a number: the execute (BitBtn3) reports it in an error box,
    // which the notifier records instead of showing.
    channel->setCurrentText(QStringLiteral("Camera"));
    QTest::mouseClick(r.find<QPushButton>(m, "BitBtn3"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !r.notifier.boxes.isEmpty(); }));
    QCOMPARE(r.notifier.boxes.back().text, channelError);
    QCOMPARE(r.notifier.boxes.back().caption, errorCaption);

    // The loop-through without a chosen node.
    QTest::mouseClick(r.find<QPushButton>(m, "BitBtn30"), Qt::LeftButton);
    // The count of 2 includes the channel error box from before; the new box is the last one.
    QVERIFY(QTest::qWaitFor([&] { return r.notifier.boxes.size() == 2; }));
    QCOMPARE(r.notifier.boxes.back().text, loopError);
    QCOMPARE(r.notifier.boxes.back().caption, errorCaption);
}

void TestLanguages::menusHaveAccelerators_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
    // Value 2 keeps the design captions, and these too must give every menu and menu entry an
    // accelerator.
    QTest::newRow("design captions") << 2;
}

void TestLanguages::menusHaveAccelerators()
{
    QFETCH(int, language);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n").arg(language));
    Running r(cfg);
    // With the super administrator flag set and the controls updated, every menu entry is present,
    // so none escapes the key check.
    r.program->state().superAdministrator = true;  // every entry shown
    r.main().updateControls();
    // QKeySequence::mnemonic turns the &-marked letter of a caption into its Alt sequence, for
    // example "&File" into "Alt+F", and gives an empty sequence when the caption has no marker.
    const auto keyOf = [](const QString& text) { return QKeySequence::mnemonic(text).toString(); };
    QStringList barKeys;
    for (QAction* item : r.main().menuBar()->actions()) {
        const QString key = keyOf(item->text());
        QVERIFY2(!key.isEmpty(), qPrintable(item->text()));
        // Keys must differ across the menu bar and, separately, among the entries of each menu;
        // the same letter may appear again in another menu.
        QVERIFY2(!barKeys.contains(key), qPrintable(item->text()));
        barKeys << key;
        QStringList entryKeys;
        for (QAction* entry : item->menu()->actions()) {
            const QString k = keyOf(entry->text());
            QVERIFY2(!k.isEmpty(), qPrintable(entry->text()));
            QVERIFY2(!entryKeys.contains(k), qPrintable(entry->text()));
            entryKeys << k;
        }
    }
    // The bar has exactly three menus, each with its own key.
    QCOMPARE(barKeys.size(), 3);
    // The DIP hint entry keeps its key when it changes its caption.
    auto* hints = r.find<QAction>(r.main(), "N11");
    const QString before = keyOf(hints->text());
    hints->trigger();
    QCOMPARE(keyOf(hints->text()), before);
}

void TestLanguages::arrowsAndShortCaptionsHaveTooltips_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("tips");  // objectName=tooltip
    QTest::newRow("Chinese") << 0
                             << QStringList{"BitBtn17=垂直大小：减小", "BitBtn18=垂直大小：增大", "SpeedButton2=PWM频率调节：增大",
                                            "BitBtn14=冻结所选单元的画面", "Button4=打开迷你预案面板"};
    QTest::newRow("English") << 1
                             << QStringList{"BitBtn17=Top edge: decrease", "btn2=VerticalEdge: increase",
                                            "SpeedButton2=PWM CUP: increase", "Label32=PWM frequency adjustment",
                                            "BitBtn29=Subtitle synchronisation", "Label21=Unit identification code 1"};
}

void TestLanguages::arrowsAndShortCaptionsHaveTooltips()
{
    QFETCH(int, language);
    QFETCH(QStringList, tips);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n").arg(language));
    Running r(cfg);
    // Each page in PageHost::order() that is a Page is built first, so findChild can reach widgets
    // on every page, including those not yet opened.
    for (const PageName page : PageHost::order()) {
        if (auto* p = qobject_cast<Page*>(r.main().pages().page(page)))
            p->ensureBuilt();
    }
    for (const QString& tip : std::as_const(tips)) {
        // The name is what comes before the first '='; the tooltip is everything after it, so a
        // tooltip containing '=' would stay whole.
        const QString name = tip.section(u'=', 0, 0);
        auto* w = r.main().findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->toolTip(), tip.section(u'=', 1));
    }
    // No arrow of the window or the image adjustment window without one.
    r.main().openImageAdjust();
    // The arrow check covers the tool buttons of the main window and of the image adjustment
    // window, which is opened first.
    QList<QToolButton*> arrows = r.main().findChildren<QToolButton*>();
    arrows += r.main().imageAdjustWindow()->findChildren<QToolButton*>();
    QStringList silent;
    for (QToolButton* b : std::as_const(arrows)) {
        if (qobject_cast<QTabBar*>(b->parentWidget()))
            continue;  // a tab bar's own scroll arrows
        // A tool button is listed only when it shows an arrow and has no tooltip; tool buttons
        // without an arrow type are not checked.
        if (b->arrowType() != Qt::NoArrow && b->toolTip().isEmpty())
            silent << b->objectName();
    }
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
}

void TestLanguages::englishLeavesNoChineseCaption_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("settings");  // [setting] lines that show more of the window
    // Captions that have no English text anywhere: the pages that keep their
    // design captions in both languages.
    QTest::addColumn<QStringList>("kept");
    // Entries starting with "=" belong to objects without an objectName, since each finding is
    // noted as objectName=caption.
    QTest::newRow("main window, FIR with both browses")
        << "TForm1" << "model=FIR\r\nMatrix browse=1\r\nscene browse=1\r\n"
        << QStringList{"TabSheet6=矩阵浏览", "TabSheet7=预案浏览", "TabSheet17=烤机模式", "BitBtn9=信号浏览",
                       "BitBtn15=预案浏览", "=矩阵输出端口", "RadioGroup1=播放模式", "=PC 模式", "=运动模式",
                       "RadioGroup2=单屏显示模式", "=16：9模式", "= 4：3模式", "Label35=↓数字1代表拨码ON，0代表OFF",
                       "TabSheet12=普通", "TabSheet13=环接", "Label18=请选择"};
    QTest::newRow("communication settings") << "TForm2" << QString() << QStringList{};
    QTest::newRow("system configuration") << "TForm3" << QString() << QStringList{};
}

void TestLanguages::englishLeavesNoChineseCaption()
{
    QFETCH(QString, window);
    QFETCH(QString, settings);
    QFETCH(QStringList, kept);
    // Always English, with the row's [setting] lines appended after the section header.
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=1\r\n[setting]\r\n") + settings);
    Running r(cfg);
    QWidget* w = &r.main();
    // TForm2 checks the communication settings window and TForm3 the system configuration window,
    // both shown first; any other name checks the main window, with every page built.
    if (window == u"TForm2") {
        w = &r.program->commSettings();
        w->show();
    } else if (window == u"TForm3") {
        w = &r.program->systemConfig();
        w->show();
    } else {
        for (const PageName page : PageHost::order()) {
            if (auto* p = qobject_cast<Page*>(r.main().pages().page(page)))
                p->ensureBuilt();
        }
    }
    // A caption counts as Chinese when any character falls in U+3000 to U+9FFF: CJK punctuation
    // and the unified ideographs. The full-width colon of "16：9模式" lies outside that range, but 模
    // lies inside.
    const auto chinese = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF; });
    };
    QStringList found;
    // Each Chinese caption is noted as objectName=caption, which is also the form of the kept
    // entries it is later matched against.
    const auto note = [&](const QObject* o, const QString& t) {
        if (chinese(t))
            found << o->objectName() + u'=' + t;
    };
    note(w, w->windowTitle());
    // What the operator can come to see: a control hidden by the program
    // (another model's, the super administrator's) is left out; the pages of a
    // page control are hidden only as the pages not shown at the moment.
    const auto shown = [w](const QObject* o) {
        // Walks from the object up through its parents and stops at the checked window itself,
        // which is always treated as seen.
        for (auto* p = qobject_cast<const QWidget*>(o); p && p != w; p = p->parentWidget()) {
            if (p->isWindow())
                return false;  // a window of its own, with its own caption set
            // A direct child of a QStackedWidget is one of its pages; the stack hides every page
            // but the current one, so a page is not left out just for being hidden.
            const bool page = qobject_cast<const QStackedWidget*>(p->parentWidget());
            // A hidden widget is left out only when its show state was set explicitly, which is
            // how the program hides controls of another model or of the super administrator.
            if (!page && p->isHidden() && p->testAttribute(Qt::WA_WState_ExplicitShowHide))
                return false;
            // A stack page whose grandparent is a QTabWidget is that tab widget's page; it is left
            // out when its tab is made invisible.
            if (auto* tabs = page ? qobject_cast<const QTabWidget*>(p->parentWidget()->parentWidget()) : nullptr;
                tabs && !tabs->isTabVisible(tabs->indexOf(const_cast<QWidget*>(p))))
                return false;
        }
        return true;
    };
    // findChildren searches all descendants, so actions, menus and the widgets of every page are
    // reached.
    for (const QObject* o : w->findChildren<QObject*>()) {
        // Only widgets go through the seen check; an action has no parent chain of widgets and is
        // always read.
        if (o->isWidgetType() && !shown(o))
            continue;
        if (auto* b = qobject_cast<const QAbstractButton*>(o))
            note(o, b->text());
        else if (auto* l = qobject_cast<const QLabel*>(o))
            note(o, l->text());
        else if (auto* g = qobject_cast<const QGroupBox*>(o))
            note(o, g->title());
        else if (auto* m = qobject_cast<const QMenu*>(o))
            note(o, m->title());
        else if (auto* a = qobject_cast<const QAction*>(o))
            note(o, a->text());
        else if (auto* tabs = qobject_cast<const QTabWidget*>(o)) {
            // Tab captions are read from the tab widget and noted under the page widget's name,
            // skipping tabs that are not visible.
            for (int k = 0; k < tabs->count(); ++k) {
                if (tabs->isTabVisible(k))
                    note(tabs->widget(k), tabs->tabText(k));
            }
        }
    }
    // The same object and caption may be noted twice, as a button and through a tab, so duplicates
    // are removed before the kept captions are taken out by exact objectName=caption match.
    found.removeDuplicates();
    for (const QString& k : std::as_const(kept))
        found.removeAll(k);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
