// Saves pictures of the windows, in Chinese and English, for people to look at:
//   qv_screenshots OUTPUT_FOLDER
#include "config/configstore.h"
#include "control/controlbridge.h"
#include "shell/aboutdialog.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "config/systemconfigdialog.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "shell/pagehost.h"
#include "base/rightspolicy.h"
#include "unitsettings/imageadjustwindow.h"
#include "rights/administratorwindow.h"
#include "rights/operatorrights.h"
#include "rights/passwordwindow.h"
#include "subtitles/subtitlewindow.h"
#include "common/renamedialog.h"
#include "wall/wallgridwidget.h"
#include "scenes/browsepages.h"
#include "scenes/matrixcyclepage.h"
#include "scenes/schedulepage.h"
#include "scenes/scenespage.h"
#include "shell/pagehost.h"

#include <QAction>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The 50 ms wait lets the shown widget lay out and paint before grab(). save() takes the image
// format from the ".png" suffix.
void save(QWidget& w, const QString& path)
{
    w.show();
    QTest::qWait(50);
    w.grab().save(path);
}

// A program on a scratch cfg.ini in this language, with this unit model.
struct Scratch {
    // The scratch folder is deleted with the struct. Members are destroyed in reverse order, so
    // the program goes before its cfg.ini.
    QTemporaryDir dir;
    std::unique_ptr<qv::ui::Program> program;
    Scratch(int language, const QString& model)
    {
        QFile f(dir.filePath(QStringLiteral("cfg.ini")));
        f.open(QIODevice::WriteOnly);
        // The language value and the unit model are all that the scratch cfg.ini holds.
        f.write(QStringLiteral("[config]\r\nlanguage=%1\r\n[setting]\r\nmodel=%2\r\n").arg(language).arg(model).toUtf8());
        f.close();
        qv::ui::ProgramOptions o;
        o.configPath = dir.filePath(QStringLiteral("cfg.ini"));
        o.executablePath = QApplication::applicationFilePath();
        program = std::make_unique<qv::ui::Program>(o);
        program->mainWindow().show();
        QTest::qWait(50);
    }
};

// The unit-setting pages, each as the page control shows it, and the image
// adjustment window of the three kinds of model.
void saveUnitSettings(const QString& out, int language)
{
    const QString lang = language ? QStringLiteral("en") : QStringLiteral("zh");
    {
        Scratch s(language, QStringLiteral("EBONY"));
        auto& main = s.program->mainWindow();
        // The rights are raised and the policy refreshed before any unit-setting page is shown.
        s.program->state().superAdministrator = true;
        main.policy().refresh();
        QTabWidget* tabs = main.pages().tabs();
        using qv::ui::Pages;
        // Each page is made visible and current before the tab widget is grabbed. Its file is
        // named from the page's objectName and the language.
        for (const qv::ui::PageName name : {Pages::FrameEffect, Pages::Fan, Pages::Test, Pages::Other, Pages::SoftId,
                                            Pages::Overscan, Pages::Upgrade, Pages::Logo, Pages::Backlight,
                                            Pages::GeneralReset, Pages::SystemSettings, Pages::UsageTime}) {
            main.pages().setPageVisible(name, true);
            main.pages().setCurrent(name);
            save(*tabs, QStringLiteral("%1/page_%2_%3.png").arg(out, QLatin1String(name.objectName()), lang));
        }
        // Ends the program before the Scratch and its folder are destroyed.
        main.exitAtOnce();
    }
    // One program per model, because the image adjustment window shows different tabs for each
    // model.
    for (const char* model : {"EBONY", "LARCH", "FIR"}) {
        Scratch s(language, QString::fromLatin1(model));
        s.program->mainWindow().openImageAdjust();
        qv::ui::ImageAdjustWindow* w = s.program->mainWindow().imageAdjustWindow();
        for (int k = 0; k < w->pages()->count(); ++k) {
            // Tabs hidden for this model are not saved.
            if (!w->pages()->isTabVisible(k))
                continue;
            w->pages()->setCurrentIndex(k);
            save(*w, QStringLiteral("%1/TForm4_%2_%3_%4.png")
                         .arg(out, QString::fromLatin1(model).toLower(), w->pages()->widget(k)->objectName(), lang));
        }
        s.program->mainWindow().exitAtOnce();
    }
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current folder. mkpath also creates any missing
    // parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // Language 0 gives "zh" file names and 1 gives "en". Each language is shot on a 3×3 and a
    // 15×15 wall.
    for (int language : {0, 1}) {
        for (int size : {3, 15}) {
            QTemporaryDir dir;
            QFile f(dir.filePath(QStringLiteral("cfg.ini")));
            f.open(QIODevice::WriteOnly);
            // The cfg.ini sets the wall to size × size and binds the grid access key q, which is
            // pressed below on the 15×15 wall.
            f.write(QStringLiteral("[config]\r\nlanguage=%1\r\nrow=%2\r\ncol=%2\r\nname=控制室拼接墙\r\n"
                                   "grid access rect=1,1:1,1\r\ngrid access key=q\r\n")
                        .arg(language)
                        .arg(size)
                        .toUtf8());
            f.close();
            qv::ui::ProgramOptions o;
            o.configPath = dir.filePath(QStringLiteral("cfg.ini"));
            o.executablePath = QApplication::applicationFilePath();
            // Only the 3×3 program listens for remote control. Port 0 lets the system pick a free
            // port.
            if (size == 3)
                o.controlListen = QStringLiteral("127.0.0.1:0");
            qv::ui::Program program(o);
            auto& main = program.mainWindow();
            main.show();
            QTest::qWait(50);
            // The suffix is e.g. "_en_3x3". Its mid(1, 2) gives the bare "en" used in the other
            // file names.
            const QString suffix = QStringLiteral("_%1_%2x%2").arg(language ? QStringLiteral("en") : QStringLiteral("zh")).arg(size);
            // The lines of a cell's text are separated by \r.
            main.grid()->setCellText(1, 1, QStringLiteral("VIDEO 3\r  1  0  0  0\r  1  0  0  0"));
            if (size == 15) {
                // The smallest cells: every unit executed, the command log shown.
                for (int r = 1; r <= size; ++r) {
                    for (int c = 1; c <= size; ++c)
                        main.grid()->setCellText(c, r, QStringLiteral("VIDEO %1\r\r").arg(r * c));
                }
                main.grid()->select(qv::Selection{1, 1, 1, 1});
                // The access key is pressed with only cell 1,1 selected.
                QTest::keyClick(main.grid(), 'q');
                save(main, out + QStringLiteral("/main") + suffix + QStringLiteral("_log.png"));
                // A shot at the minimum size hint shows the smallest layout. The window then goes
                // back to 1100×760 for the normal shot.
                main.resize(main.minimumSizeHint());
                save(main, out + QStringLiteral("/main") + suffix + QStringLiteral("_log_least.png"));
                main.resize(1100, 760);
                main.findChild<QAction*>(QStringLiteral("N11"))->trigger();
            }
            save(main, out + QStringLiteral("/main") + suffix + QStringLiteral(".png"));
            // The dialogs and pages are shot once per language, on the 3×3 program only.
            if (size != 3)
                continue;
            // There is no remote control if listening did not start. The wait of up to 3000 ms is
            // not checked, so the shot is saved either way.
            if (program.remoteControl()) {  // the status bar with a remote client
                QTcpSocket client;
                client.connectToHost(QHostAddress::LocalHost, program.remoteControl()->port());
                (void)QTest::qWaitFor([&] { return program.remoteControl()->clientCount() == 1; }, 3000);
                save(main, out + QStringLiteral("/main_remote_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            }
            save(program.commSettings(), out + QStringLiteral("/TForm2_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            save(program.systemConfig(), out + QStringLiteral("/TForm3_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            // The second tab of the system dialog.
            program.systemConfig().pages()->setCurrentIndex(1);
            save(program.systemConfig(), out + QStringLiteral("/TForm3_matrix_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            program.state().superAdministrator = true;
            save(program.about(), out + QStringLiteral("/TForm5_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            // A received block gives the console something to show.
            program.console().addReceivedBlock(QByteArray::fromHex("D51133"));
            save(program.console(), out + QStringLiteral("/TForm6_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            // The scene pages, and the three scene windows.
            const QString lang = suffix.mid(1, 2);
            using qv::ui::Pages;
            for (const qv::ui::PageName page : {Pages::Scenes, Pages::MatrixBrowse, Pages::SceneBrowse,
                                                Pages::MatrixCycle, Pages::Schedule}) {
                main.pages().setPageVisible(page, true);
                main.pages().setCurrent(page);
                save(main, out + QStringLiteral("/main_%1_").arg(QLatin1String(page.objectName())) + lang
                               + QStringLiteral(".png"));
            }
            // The buttons of the scenes page open top-level windows, which are then found among
            // the top-level widgets by their objectName.
            auto* scenes = main.pages().built<qv::ui::ScenesPage>(qv::ui::Pages::Scenes);
            scenes->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == u"TForm9")
                    save(*w, out + QStringLiteral("/TForm9_") + lang + QStringLiteral(".png"));
            }
            scenes->findChild<QPushButton*>(QStringLiteral("Button4"))->click();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == u"TForm10") {
                    save(*w, out + QStringLiteral("/TForm10_") + lang + QStringLiteral(".png"));
                    // This window is closed after its shot.
                    w->close();
                }
            }
            scenes->findChild<QPushButton*>(QStringLiteral("BitBtn31"))->click();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == u"TFrmTiShi") {
                    save(*w, out + QStringLiteral("/TFrmTiShi_") + lang + QStringLiteral(".png"));
                    // This prompt is dismissed by its Button1 after its shot.
                    w->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
                }
            }
            auto& rights = main.rights();
            save(rights.administratorWindow(), out + QStringLiteral("/TForm7_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            save(rights.passwordWindow(), out + QStringLiteral("/TForm8_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            program.channelNames().openFor(QStringLiteral("3"));
            save(program.channelNames(), out + QStringLiteral("/TForm14_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            auto& subtitles = main.subtitles();
            subtitles.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QStringLiteral("欢迎参观控制室\nWelcome"));
            save(subtitles, out + QStringLiteral("/TForm18_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            // Ends the program before it is destroyed at the end of the loop pass.
            program.mainWindow().exitAtOnce();
        }
        // The unit settings are shot once per language, after both wall sizes.
        saveUnitSettings(out, language);
    }
    return 0;
}
