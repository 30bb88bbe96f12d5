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
#include "shell/program.h"
#include "subtitles/subtitlewindow.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

struct Running : test::RunningProgram {
    using RunningProgram::RunningProgram;
    QString text(QWidget& w, const char* name) const
    {
        QObject* o = w.findChild<QObject*>(QString::fromLatin1(name));
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return g->title();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->text();
        qFatal("no caption %s", name);
    }
    void toggle() const { find<QAction>(main(), "English1")->trigger(); }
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
    r.main().rights().run(rights::Step{rights::Action::ShowStatus, std::nullopt, rights::Level::Administrator});

    r.toggle();
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Language), 1);
    QCOMPARE(r.text(m, "BitBtn6"), QStringLiteral("Power Off"));
    QCOMPARE(r.text(m, "English1"), QStringLiteral("English | Chinese"));
    QCOMPARE(r.text(m, "N8"), QStringLiteral("Set the subtitles"));
    QCOMPARE(r.text(m, "StatusBar1Panel1"), QStringLiteral("User : operator"));  // whatever the rights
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
    r.program.reset();
    QCOMPARE(Running::standardOk(), QStringLiteral("OK"));  // nothing left installed
}

void TestLanguages::missingTranslationStaysEnglish()
{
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
    QTest::newRow("Chinese") << 0 << "停止" << "'Camera' is not a valid integer value (矩阵输入通道)"
                             << "未选取接点：请先在“环接”页按“应用”选取接点";
    QTest::newRow("English") << 1 << "Stop" << "'Camera' is not a valid integer value (Matrix input)"
                             << "No loop-through node chosen: press Apply on the page 环接 first";
    QTest::newRow("other values are English") << 4 << "Stop" << "'Camera' is not a valid integer value (Matrix input)"
                                              << "No loop-through node chosen: press Apply on the page 环接 first";
}

void TestLanguages::runTimeTextsPickTheirLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, stop);
    QFETCH(QString, channelError);
    QFETCH(QString, loopError);
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\nlanguage=%1\r\n[setting]\r\nmodel=FIR\r\n矩阵联动=1\r\n"
                                     "auto open port A=1\r\n信号类型=VIDEO\r\n")
                          .arg(language));
    Running r(cfg, {.fakeLink = true});
    MainWindow& m = r.main();
    r.setLinkOpen();

    // A plan long enough to show its progress and its stop button.
    m.subtitles().show();
    auto* memo = r.find<QPlainTextEdit>(m.subtitles(), "Memo1");
    memo->setPlainText(QString(18, u'x'));
    QTest::mouseClick(r.find<QPushButton>(m.subtitles(), "Button2"), Qt::LeftButton);
    auto* stopButton = r.find<QPushButton>(m, "PlanStop");
    QVERIFY(!stopButton->isHidden());
    QCOMPARE(stopButton->text(), stop);
    QTest::mouseClick(stopButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return r.idle(); }));

    // A named channel where a number is needed.
    m.grid()->select(Selection{1, 1, 1, 1});
    auto* channel = r.find<QComboBox>(m, "ComboBox5");
    channel->setCurrentText(QStringLiteral("Camera"));
    QTest::mouseClick(r.find<QPushButton>(m, "BitBtn3"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !r.notifier.boxes.isEmpty(); }));
    QCOMPARE(r.notifier.boxes.back().text, channelError);
    QCOMPARE(r.notifier.boxes.back().caption, QStringLiteral("错误"));

    // The loop-through without a chosen node.
    QTest::mouseClick(r.find<QPushButton>(m, "BitBtn30"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return r.notifier.boxes.size() == 2; }));
    QCOMPARE(r.notifier.boxes.back().text, loopError);
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
