// Logins, logout, the password change and the grid's access code, through
// the real windows.

#include "runningprogram.h"

#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "rights/administratorwindow.h"
#include "rights/operatorrights.h"
#include "rights/passwordwindow.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/program.h"
#include "base/shellcontext.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Reaches the rights windows through the main window's rights object. It inherits the base
// constructors, so a test can pass options such as fakeLink.
struct Running : test::RunningProgram {
    using RunningProgram::RunningProgram;
    // The windows are built only when first opened, so this reference is meaningful only after
    // openAdmin.
    AdministratorWindow& admin() const { return main().rights().administratorWindow(); }
    PasswordWindow& passwordWindow() const { return main().rights().passwordWindow(); }
    QPushButton* adminButton(const char* name) const { return find<QPushButton>(admin(), name); }
    QLineEdit* box() const { return find<QLineEdit>(admin(), "MaskEdit1"); }
    // Triggers the main window's N3 action. Every helper that touches the administrator window
    // calls this first, and the first call is also what builds the windows.
    void openAdmin() const { find<QAction>(main(), "N3")->trigger(); }
    // Types the text as the operator would and presses "登录".
    void login(const QString& text) const
    {
        openAdmin();
        box()->clear();
        QTest::keyClicks(box(), text);
        QTest::mouseClick(adminButton("Button1"), Qt::LeftButton);
    }
    void logout() const
    {
        openAdmin();
        QTest::mouseClick(adminButton("Button4"), Qt::LeftButton);
    }
    bool tabVisible(const char* name) const { return main().pages().isPageVisible(pageNamed(name)); }
    QString rightsStatus() const { return find<QLabel>(main(), "StatusBar1Panel1")->text(); }
    // Returns the most recent box ever shown, not just one from the last action. An empty result
    // therefore means no box at all only when nothing came before.
    QString lastMessage() const { return notifier.boxes.isEmpty() ? QString() : notifier.boxes.back().text; }
    // A name that resolves to a QAction uses the action's visibility. Any other name is looked up
    // as a widget and checked with isHidden, so a widget inside a page that is not shown still
    // counts as shown.
    bool shown(const char* name) const
    {
        if (auto* a = main().findChild<QAction*>(QString::fromLatin1(name)))
            return a->isVisible();
        return !find<QWidget>(main(), name)->isHidden();
    }
};

}  // namespace

class TestRights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsAreMadeWhenFirstOpened();
    void defaultCodes_data();
    void defaultCodes();
    void codesFromTheFile();
    void boxTakesEightCharacters();
    void enterMovesTheFocus();
    void administratorThenLogout();
    void superAdministratorLogoutEndsItsMode();
    void theGridKeysModeOutlastsALogout();
    void logoutHidesWhatTheLoginsShowed_data();
    void logoutHidesWhatTheLoginsShowed();
    void logoutBringsBackNoHiddenPage_data();
    void logoutBringsBackNoHiddenPage();
    void gorseAdministratorStaysInTheWindow();
    void passwordChange_data();
    void passwordChange();
    void emptyPasswordLogsInWithAnEmptyBox();
    void aPasswordTheFileCannotHoldAsTypedIsRefused_data();
    void aPasswordTheFileCannotHoldAsTypedIsRefused();
    void subtitleAccessIsWrittenAtExit();
    void gridKeyGoesThroughTheSameSteps();
    void captions_data();
    void captions();
};

void TestRights::windowsAreMadeWhenFirstOpened()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    // Before the first opening, neither the rights windows nor an AdministratorWindow child exist.
    QVERIFY(!r.main().rights().windowsBuilt());
    QVERIFY(r.main().findChild<AdministratorWindow*>() == nullptr);
    r.openAdmin();
    QVERIFY(r.admin().isVisible());
    // At first opening, as if made at start: logout and change password disabled.
    QVERIFY(!r.adminButton("Button4")->isEnabled());
    QVERIFY(!r.adminButton("Button3")->isEnabled());
    QVERIFY(r.find<QLabel>(r.admin(), "Label1")->isEnabled());
}

void TestRights::defaultCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("superAdministrator");
    QTest::addColumn<bool>("subtitles");
    // windowOpen is true only for the wrong code, because every code that matched closes the
    // administrator window.
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QString>("message");
    QTest::newRow("administrator") << "580746" << "操作权限 ： 管理员" << true << false << false << false
                                   << "管理员登录成功，请操作完成后及时退出";
    QTest::newRow("super administrator") << "WELTOP" << "操作权限 ： 超级管理员" << true << true << false << false
                                         << "超级管理员登录成功，请操作完成后及时退出";
    QTest::newRow("subtitle on") << "qd" << "操作权限 ：操作员" << false << false << true << false << "登录字幕版成功";
    // The page code sets superAdministrator without administrator, and the status text still says
    // operator.
    QTest::newRow("page password") << "8152" << "操作权限 ：操作员" << false << true << false << false << QString();
    QTest::newRow("wrong") << "58074" << "操作权限 ：操作员" << false << false << false << true
                           << "密码错误，请确认后重新输入!";
}

void TestRights::defaultCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, status);
    QFETCH(bool, administrator);
    QFETCH(bool, superAdministrator);
    QFETCH(bool, subtitles);
    QFETCH(bool, windowOpen);
    QFETCH(QString, message);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=0\r\n"));
    Running r(cfg);
    r.login(code);
    QCOMPARE(r.rightsStatus(), status);
    QCOMPARE(r.state().administrator, administrator);
    QCOMPARE(r.state().superAdministrator, superAdministrator);
    QCOMPARE(r.shown("BitBtn28"), subtitles);
    QCOMPARE(r.shown("BitBtn29"), subtitles);
    QCOMPARE(r.shown("N8"), subtitles);
    QCOMPARE(r.admin().isVisible(), windowOpen);
    QCOMPARE(r.lastMessage(), message);
    // The box is emptied by every code that matched, and kept for a wrong one.
    QCOMPARE(r.box()->text().isEmpty(), !windowOpen);
    // The Memo1 box and the ts1 page follow superAdministrator in every row.
    QCOMPARE(r.shown("Memo1"), superAdministrator);
    QCOMPARE(r.tabVisible("ts1"), superAdministrator);
    // The page code shows these pages silently, without any message box.
    if (code == u"8152") {
        for (const char* page : {"TabSheet8", "TabSheet19", "TabSheet16", "TabSheet14", "TabSheet18", "TabSheet10"})
            QVERIFY2(r.tabVisible(page), page);
        QVERIFY(r.notifier.boxes.isEmpty());
    }
    if (subtitles) {
        // tjwq is the built-in code that turns the subtitle controls off again.
        r.login(QStringLiteral("tjwq"));
        QVERIFY(!r.shown("BitBtn28") && !r.shown("BitBtn29") && !r.shown("N8"));
        QCOMPARE(r.lastMessage(), QStringLiteral("幕版已关闭"));
    }
}

void TestRights::codesFromTheFile()
{
    // Each key in the file replaces the matching built-in code.
    ScratchConfig cfg(QStringLiteral("[config]\r\npassword=a1\r\nsuperadministrator=s2\r\nzm_password=z3\r\n"
                                     "zm_off_password=o4\r\nz_htkz=p5\r\n"));
    Running r(cfg);
    r.login(QStringLiteral("580746"));  // the built-in value no longer counts
    QVERIFY(!r.state().administrator);
    r.login(QStringLiteral("z3"));
    QVERIFY(r.shown("BitBtn28"));
    // Once zm_off_password is set, the built-in off code no longer hides the controls; only o4
    // does.
    r.login(QStringLiteral("tjwq"));
    QVERIFY(r.shown("BitBtn28"));
    r.login(QStringLiteral("o4"));
    QVERIFY(!r.shown("BitBtn28"));
    r.login(QStringLiteral("s2"));
    QVERIFY(r.state().superAdministrator);
}

void TestRights::boxTakesEightCharacters()
{
    // The stored password has nine characters but the box accepts eight. The ninth typed character
    // is dropped, so the login fails.
    ScratchConfig cfg(QStringLiteral("[config]\r\npassword=123456789\r\n"));
    Running r(cfg);
    r.login(QStringLiteral("123456789"));
    QCOMPARE(r.box()->text(), QStringLiteral("12345678"));
    QVERIFY(!r.state().administrator);
    QCOMPARE(r.box()->echoMode(), QLineEdit::Password);
    // The box echoes '*' for each character, as reported by the style hint the box itself uses.
    QCOMPARE(r.box()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, r.box()), int(u'*'));
}

void TestRights::enterMovesTheFocus()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    r.openAdmin();
    QCOMPARE(r.admin().focusWidget(), r.box());
    QTest::keyClicks(r.box(), QStringLiteral("580746"));
    // Return in the box only moves focus to the login button. A second Return, given on the
    // button, is what logs in.
    QTest::keyClick(r.box(), Qt::Key_Return);
    QCOMPARE(r.admin().focusWidget(), r.adminButton("Button1"));
    QVERIFY(!r.state().administrator);  // moved, not pressed
    QTest::keyClick(r.adminButton("Button1"), Qt::Key_Return);
    QVERIFY(r.state().administrator);

    r.logout();
    // After a logout, focus moves to Button2 and the window stays open.
    QCOMPARE(r.admin().focusWidget(), r.adminButton("Button2"));
    QVERIFY(r.admin().isVisible());

    // The password window: old, new, again, then "更改".
    r.login(QStringLiteral("580746"));
    // Baseline count that includes the box from the login just made, so any new box can be
    // spotted.
    const qsizetype boxes = r.notifier.boxes.size();
    r.openAdmin();
    QTest::mouseClick(r.adminButton("Button3"), Qt::LeftButton);
    PasswordWindow& p = r.passwordWindow();
    const char* order[] = {"Edit1", "Edit2", "Edit3", "Button1"};
    QCOMPARE(p.focusWidget(), r.find<QWidget>(p, order[0]));
    // Return in each of the three boxes moves focus to the next one. From the third box it reaches
    // Button1 without pressing it.
    for (int k = 0; k < 3; ++k) {
        QTest::keyClick(r.find<QWidget>(p, order[k]), Qt::Key_Return);
        QCOMPARE(p.focusWidget(), r.find<QWidget>(p, order[k + 1]));
    }
    QCOMPARE(r.notifier.boxes.size(), boxes);  // "更改" was not pressed
}

void TestRights::administratorThenLogout()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    r.login(QStringLiteral("580746"));
    QVERIFY(r.tabVisible("TabSheet5"));
    QVERIFY(!r.admin().isVisible());
    r.openAdmin();
    // While an administrator is logged in, the box and login button are disabled and logout and
    // password change are enabled. The logout below turns all of this around.
    QVERIFY(!r.box()->isEnabled());
    QVERIFY(!r.adminButton("Button1")->isEnabled());
    QVERIFY(r.adminButton("Button4")->isEnabled());
    QVERIFY(r.adminButton("Button3")->isEnabled());
    QVERIFY(!r.find<QLabel>(r.admin(), "Label1")->isEnabled());

    r.logout();
    QVERIFY(!r.state().administrator);
    QCOMPARE(r.rightsStatus(), QStringLiteral("操作权限 ： 操作员"));
    QVERIFY(r.box()->isEnabled());
    QVERIFY(r.adminButton("Button1")->isEnabled());
    QVERIFY(!r.adminButton("Button4")->isEnabled());
    QVERIFY(!r.adminButton("Button3")->isEnabled());
    QVERIFY(r.find<QLabel>(r.admin(), "Label1")->isEnabled());
    // The scene page goes with the login that showed it, and "保存预案" with it.
    QVERIFY(!r.tabVisible("TabSheet5"));
    QVERIFY(!r.find<QWidget>(r.main(), "TabSheet5")->isVisible());
}

void TestRights::superAdministratorLogoutEndsItsMode()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=1\r\n"));
    // The fake link lets the test open the link later with setLinkOpen.
    Running r(cfg, {.fakeLink = true});
    r.login(QStringLiteral("WELTOP"));
    QCOMPARE(r.rightsStatus(), QStringLiteral("User ： Super Administrator"));
    QCOMPARE(r.lastMessage(), QStringLiteral("OK, Please logout in time after operation"));
    QVERIFY(r.tabVisible("TabSheet11"));
    QVERIFY(r.tabVisible("TabSheet3"));
    QVERIFY(!r.tabVisible("TabSheet8"));  // hidden for every model but GORSE
    QVERIFY(r.shown("N4"));
    r.openAdmin();
    QVERIFY(!r.adminButton("Button3")->isEnabled());  // no password change for the super administrator

    r.logout();
    QCOMPARE(r.rightsStatus(), QStringLiteral("User ： Operator"));
    QVERIFY(!r.state().administrator);
    QVERIFY(!r.state().superAdministrator);
    // The super administrator's logout hides all of these pages, including those shown by the
    // login itself.
    for (const char* page :
         {"TabSheet3", "TabSheet4", "TabSheet9", "ts1", "TabSheet14", "TabSheet11", "TabSheet5", "TabSheet10", "TabSheet21"})
        QVERIFY2(!r.tabVisible(page), page);
    QVERIFY(!r.shown("Memo1"));
    QVERIFY(!r.shown("N4"));
    QVERIFY(!r.main().context().commands->wallLink().superAdmin);  // commands are no longer echoed
    r.setLinkOpen();
    // Even once the link is open, BitBtn4 stays disabled after the logout.
    QVERIFY(!r.find<QPushButton>(r.main(), "BitBtn4")->isEnabled());
}

void TestRights::theGridKeysModeOutlastsALogout()
{
    // Selecting the configured rectangle on the wall grid and then typing the configured key turns
    // on super administrator mode. No login is involved.
    ScratchConfig cfg(QStringLiteral("[config]\r\ngrid access rect=1,1:1,1\r\ngrid access key=q\r\n"));
    Running r(cfg);
    WallGridWidget* grid = r.main().grid();
    grid->select(Selection{1, 1, 1, 1});
    QTest::keyClicks(grid, QStringLiteral("q"));
    r.login(QStringLiteral("WELTOP"));
    QVERIFY(r.tabVisible("TabSheet11"));
    r.logout();
    // The logout ends only what the login added. The mode and pages that came from the grid stay.
    QVERIFY(r.state().superAdministrator);
    for (const char* page : {"ts1", "TabSheet18", "TabSheet21", "TabSheet10", "TabSheet3"})
        QVERIFY2(r.tabVisible(page), page);
    QVERIFY(r.shown("Memo1"));
    QVERIFY(!r.tabVisible("TabSheet11"));  // the login's own page goes
    // The grid's off key still ends it.
    QTest::keyClicks(grid, QStringLiteral("w"));
    QVERIFY(!r.state().superAdministrator);
    QVERIFY(!r.shown("Memo1"));
}

void TestRights::logoutHidesWhatTheLoginsShowed_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("pages");  // shown by the logins, hidden again by the logout
    QTest::newRow("administrator") << "EBONY" << QStringList{"580746"} << QStringList{"TabSheet5"};
    QTest::newRow("administrator, GORSE") << "GORSE" << QStringList{"580746"} << QStringList{"TabSheet5", "TabSheet8"};
    QTest::newRow("the page code, then an administrator")
        << "EBONY" << QStringList{"8152", "580746"}
        << QStringList{"ts1", "TabSheet19", "TabSheet16", "TabSheet14", "TabSheet18", "TabSheet10", "TabSheet5"};
}

void TestRights::logoutHidesWhatTheLoginsShowed()
{
    QFETCH(QString, model);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, pages);
    // The model value is read from the [setting] section and changes which pages a login shows.
    ScratchConfig cfg(QStringLiteral("[setting]\r\nmodel=%1\r\n").arg(model));
    Running r(cfg);
    for (const QString& code : std::as_const(codes))
        r.login(code);
    for (const QString& page : std::as_const(pages))
        QVERIFY2(r.tabVisible(qPrintable(page)), qPrintable(page));
    r.logout();
    QVERIFY(!r.state().superAdministrator);
    // Leftover pages are collected, so a failure names every one of them instead of only the
    // first.
    QStringList left;
    for (const QString& page : std::as_const(pages)) {
        if (r.tabVisible(qPrintable(page)))
            left << page;
    }
    QCOMPARE(left, QStringList());
}

void TestRights::logoutBringsBackNoHiddenPage_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("shownAgain");  // the main window shown again, as after the mini panel
    QTest::newRow("super administrator") << QStringList{"WELTOP"} << false;
    QTest::newRow("the page code and an administrator, the window shown again")
        << QStringList{"8152", "580746"} << true;
}

void TestRights::logoutBringsBackNoHiddenPage()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, shownAgain);
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    for (const QString& code : codes)
        r.login(code);
    // Hiding and showing the main window must not turn the pages that were hidden back into shown
    // ones.
    if (shownAgain) {
        r.main().hide();
        r.main().show();
    }
    QStringList hidden;
    // Records every page that is hidden before the logout. None of them may appear after it.
    for (const PageName page : PageHost::order()) {
        if (!r.tabVisible(page.objectName()))
            hidden << QLatin1String(page.objectName());
    }
    // Guards against a pass that proves nothing because no page was hidden to begin with.
    QVERIFY(!hidden.isEmpty());
    r.logout();
    QVERIFY(!r.state().administrator);
    QStringList appeared;
    for (const QString& page : std::as_const(hidden)) {
        if (r.tabVisible(qPrintable(page)))
            appeared << page;
    }
    QCOMPARE(appeared, QStringList());
}

void TestRights::gorseAdministratorStaysInTheWindow()
{
    // With this model, the administrator login keeps the window open and also shows TabSheet8.
    ScratchConfig cfg(QStringLiteral("[setting]\r\nmodel=GORSE\r\n"));
    Running r(cfg);
    QVERIFY(!r.tabVisible("TabSheet8"));
    r.login(QStringLiteral("580746"));
    QVERIFY(r.admin().isVisible());
    QVERIFY(r.tabVisible("TabSheet8"));
    QVERIFY(r.tabVisible("TabSheet5"));
    QVERIFY(!r.tabVisible("TabSheet10"));  // the upgrade page is hidden for GORSE
}

void TestRights::passwordChange_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("stored");
    // The focus column names the box that gets focus back after a refusal. An empty stored value
    // means the change is refused and no password key is written.
    QTest::newRow("wrong old") << 0 << "580747" << "1" << "1" << "旧密码输入不正确，请确认后重新输入" << "Edit1"
                               << QString();
    QTest::newRow("mismatch, English") << 1 << "580746" << "1" << "2"
                                       << "Twice the password input is inconsistent，please check and input again!"
                                       << "Edit2" << QString();
    // Language 2 gets the English text, as any value other than 0 does.
    QTest::newRow("changed, any language but Chinese is English")
        << 2 << "580746" << "4321" << "4321" << "Password be changed successfully, please remember it!" << QString()
        << "4321";
}

void TestRights::passwordChange()
{
    QFETCH(int, language);
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, stored);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n").arg(language));
    Running r(cfg);
    r.login(QStringLiteral("580746"));
    r.openAdmin();
    QTest::mouseClick(r.adminButton("Button3"), Qt::LeftButton);
    PasswordWindow& p = r.passwordWindow();
    QVERIFY(p.isVisible());
    QTest::keyClicks(r.find<QLineEdit>(p, "Edit1"), old);
    QTest::keyClicks(r.find<QLineEdit>(p, "Edit2"), fresh);
    QTest::keyClicks(r.find<QLineEdit>(p, "Edit3"), again);
    QTest::mouseClick(r.find<QPushButton>(p, "Button1"), Qt::LeftButton);
    QCOMPARE(r.lastMessage(), message);
    const ConfigStore file(cfg.path());
    // The file starts with no password key, so the key exists afterwards only if the change
    // succeeded.
    QCOMPARE(file.contains(keys::Password.section, keys::Password.name), !stored.isEmpty());
    if (stored.isEmpty()) {
        QVERIFY(p.isVisible());
        QCOMPARE(p.focusWidget(), r.find<QWidget>(p, qPrintable(focus)));
        // After a refusal, the program's own value is still the built-in code.
        QCOMPARE(r.program->config().get(keys::Password), QStringLiteral("580746"));
        return;
    }
    QVERIFY(!p.isVisible());
    QCOMPARE(file.get(keys::Password), stored);
    // Opened again, the boxes are empty.
    QTest::mouseClick(r.adminButton("Button3"), Qt::LeftButton);
    QVERIFY(r.find<QLineEdit>(p, "Edit1")->text().isEmpty());
    r.logout();
    // The new password now works for logging in.
    r.login(stored);
    QVERIFY(r.state().administrator);
}

// Only the old password is typed. The new box and the repeat box are both empty, so they match and
// an empty password is stored.
void TestRights::emptyPasswordLogsInWithAnEmptyBox()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    r.login(QStringLiteral("580746"));
    r.openAdmin();
    QTest::mouseClick(r.adminButton("Button3"), Qt::LeftButton);
    QTest::keyClicks(r.find<QLineEdit>(r.passwordWindow(), "Edit1"), QStringLiteral("580746"));
    QTest::mouseClick(r.find<QPushButton>(r.passwordWindow(), "Button1"), Qt::LeftButton);
    QCOMPARE(r.lastMessage(), QStringLiteral("密码更改成功，请牢记密码"));
    QVERIFY(ConfigStore(cfg.path()).contains(keys::Password.section, keys::Password.name));
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Password), QString());
    r.logout();
    r.login(QString());
    QVERIFY(r.state().administrator);
}

void TestRights::aPasswordTheFileCannotHoldAsTypedIsRefused_data()
{
    // gbkFile decides whether the scratch file is written in GBK or in UTF-8. Whether the new
    // password is accepted depends on that encoding.
    QTest::addColumn<bool>("gbkFile");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("fresh");    // pasted into both boxes
    QTest::addColumn<QString>("message");  // empty: stored
    QTest::newRow("Hangul in a GBK file") << true << 0 << QStringLiteral("한12") << "新密码含有 cfg.ini 不能保存的字符，请重新输入";
    QTest::newRow("emoji in a GBK file, English")
        << true << 1 << QStringLiteral("ab😀") << "The new password has characters cfg.ini cannot store，please input again!";
    QTest::newRow("leading blank") << false << 0 << QStringLiteral(" 1234") << "新密码不能以空格开头或结尾，请重新输入";
    QTest::newRow("trailing blank, GBK") << true << 2 << QStringLiteral("1234 ")
                                         << "The new password cannot start or end with a blank，please input again!";
    QTest::newRow("enclosing quotes") << false << 0 << QStringLiteral("\"1234\"") << "新密码不能以同一个引号开头并结尾，请重新输入";
    QTest::newRow("Hangul in a UTF-8 file is kept") << false << 0 << QStringLiteral("한12") << QString();
    QTest::newRow("Chinese in a GBK file is kept") << true << 0 << QStringLiteral("大堂12") << QString();
    QTest::newRow("one quote is kept") << true << 0 << QStringLiteral("\"1234") << QString();
}

void TestRights::aPasswordTheFileCannotHoldAsTypedIsRefused()
{
    QFETCH(bool, gbkFile);
    QFETCH(int, language);
    QFETCH(QString, fresh);
    QFETCH(QString, message);
    // name=大厅 puts a non-ASCII value in the file, so its GBK bytes differ from its UTF-8 bytes.
    const QString text = QStringLiteral("[config]\r\nlanguage=%1\r\nname=大厅\r\n").arg(language);
    ScratchConfig cfg;
    cfg.write(gbkFile ? QStringEncoder("GBK").encode(text) : text.toUtf8());
    // Snapshot used to prove that a refused change leaves the file byte for byte unchanged.
    const QByteArray before = cfg.bytes();
    Running r(cfg);
    r.login(QStringLiteral("580746"));
    r.openAdmin();
    QTest::mouseClick(r.adminButton("Button3"), Qt::LeftButton);
    PasswordWindow& p = r.passwordWindow();
    QTest::keyClicks(r.find<QLineEdit>(p, "Edit1"), QStringLiteral("580746"));
    // Text goes in through the clipboard and Ctrl+V, so the line edit's own paste handling runs.
    // This is how text with a line break is tried.
    auto paste = [](QLineEdit* box, const QString& t) {
        QGuiApplication::clipboard()->setText(t);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
    // A pasted line break never gets into the boxes.
    paste(r.find<QLineEdit>(p, "Edit2"), QStringLiteral("x\n[zimu]"));
    QVERIFY(r.find<QLineEdit>(p, "Edit2")->text().isEmpty());
    paste(r.find<QLineEdit>(p, "Edit2"), fresh);
    paste(r.find<QLineEdit>(p, "Edit3"), fresh);
    QCOMPARE(r.find<QLineEdit>(p, "Edit2")->text(), fresh);
    QTest::mouseClick(r.find<QPushButton>(p, "Button1"), Qt::LeftButton);
    if (!message.isEmpty()) {
        QCOMPARE(r.lastMessage(), message);
        // These refusals use the warning caption, not the error caption.
        QCOMPARE(r.notifier.boxes.back().caption, language == 0 ? QStringLiteral("警告") : QStringLiteral("Warning"));
        QVERIFY(p.isVisible());
        QCOMPARE(p.focusWidget(), r.find<QWidget>(p, "Edit2"));
        QCOMPARE(cfg.bytes(), before);
        QCOMPARE(r.program->config().get(keys::Password), QStringLiteral("580746"));
        return;
    }
    QVERIFY(!p.isVisible());
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Password), fresh);  // reads back as typed
    r.logout();
    r.openAdmin();
    r.box()->clear();
    // The stored password is pasted into the login box, so the box receives exactly the same text.
    paste(r.box(), fresh);
    QTest::mouseClick(r.adminButton("Button1"), Qt::LeftButton);
    QVERIFY(r.state().administrator);
}

void TestRights::subtitleAccessIsWrittenAtExit()
{
    // The values 1, 0 and 1 start the program with BitBtn28 shown, BitBtn29 hidden and N8 shown.
    ScratchConfig cfg(QStringLiteral("[zimu]\r\n字幕设定=1\r\n字幕同步=0\r\n字幕设置=1\r\n"));
    {
        Running r(cfg);
        QVERIFY(r.shown("BitBtn28"));
        QVERIFY(!r.shown("BitBtn29"));
        QVERIFY(r.shown("N8"));
        r.login(QStringLiteral("qd"));
        QVERIFY(r.shown("BitBtn29"));
        r.main().close();
        // Closing finishes later, and the subtitle keys are written while it does. The test waits
        // for closingDone before the scope ends.
        QVERIFY(QTest::qWaitFor([&] { return r.main().closingDone(); }));
    }
    const ConfigStore file(cfg.path());
    // All three values now read as true, because the qd login had shown BitBtn29.
    QVERIFY(file.get(keys::ZimuSettingsButton));
    QVERIFY(file.get(keys::ZimuSyncButton));
    QVERIFY(file.get(keys::ZimuMenuEntry));
}

void TestRights::gridKeyGoesThroughTheSameSteps()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\ngrid access rect=1,1:1,1\r\ngrid access key=q\r\n"
                                     "[setting]\r\nmodel=BIRCH\r\n"));
    Running r(cfg);
    WallGridWidget* grid = r.main().grid();
    grid->select(Selection{1, 1, 1, 1});
    QTest::keyClicks(grid, QStringLiteral("q"));
    QVERIFY(r.state().superAdministrator);
    for (const char* page : {"ts1", "TabSheet8", "TabSheet18", "TabSheet21", "TabSheet10", "TabSheet5"})
        QVERIFY2(r.tabVisible(page), page);
    // While the grid mode is on, LabeledEdit8 in the system dialog is not hidden. It is hidden
    // again once the mode ends.
    QVERIFY(!r.find<QWidget>(r.program->systemConfig(), "LabeledEdit8")->isHidden());
    // A login's pages and the grid's off key: the rectangle with another key.
    QTest::keyClicks(grid, QStringLiteral("w"));
    QVERIFY(!r.state().superAdministrator);
    for (const char* page : {"ts1", "TabSheet8", "TabSheet18", "TabSheet21", "TabSheet10", "TabSheet3"})
        QVERIFY2(!r.tabVisible(page), page);
    QVERIFY(r.tabVisible("TabSheet5"));  // not the grid's to hide
    QVERIFY(r.find<QWidget>(r.program->systemConfig(), "LabeledEdit8")->isHidden());
    QVERIFY(!r.shown("Memo1"));
}

void TestRights::captions_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("admin");     // title, label, login, logout, change, close
    QTest::addColumn<QStringList>("password");  // title, old label, change
    QTest::newRow("Chinese") << 0 << QStringList{"管理员", "请输入管理员登录密码:", "登录", "退出", "修改密码", "关闭"}
                             << QStringList{"修改密码", "旧密码:", "更改"};
    QTest::newRow("English")
        << 1
        << QStringList{" Administrator Manage", "Input Administrator Password:", "Login", "Logout", "Change Password",
                       "Close"}
        << QStringList{" Change password", "Old password:", "Change"};
    // The administrator window keeps its design captions; the password window is English.
    QTest::newRow("other value") << 5 << QStringList{"管理员", "请输入管理员登录密码:", "登录", "退出", "修改密码", "关闭"}
                                 << QStringList{" Change password", "Old password:", "Change"};
}

void TestRights::captions()
{
    QFETCH(int, language);
    QFETCH(QStringList, admin);
    QFETCH(QStringList, password);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n").arg(language));
    Running r(cfg);
    // An administrator login comes first, so the change-password button is enabled and can open
    // the password window.
    r.login(QStringLiteral("580746"));
    r.openAdmin();
    AdministratorWindow& a = r.admin();
    QCOMPARE((QStringList{a.windowTitle(), r.find<QLabel>(a, "Label1")->text(), r.adminButton("Button1")->text(),
                          r.adminButton("Button4")->text(), r.adminButton("Button3")->text(),
                          r.adminButton("Button2")->text()}),
             admin);
    QTest::mouseClick(r.adminButton("Button3"), Qt::LeftButton);
    PasswordWindow& p = r.passwordWindow();
    QCOMPARE((QStringList{p.windowTitle(), r.find<QLabel>(p, "Label1")->text(),
                          r.find<QPushButton>(p, "Button1")->text()}),
             password);
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(TestRights)
#include "tst_rights.moc"
