// Saves pictures of the windows, in Chinese and English, for people to look at:
//   qv_screenshots OUTPUT_FOLDER
#include "config/configstore.h"
#include "shell/aboutdialog.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "config/systemconfigdialog.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QTabWidget>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void save(QWidget& w, const QString& path)
{
    w.show();
    QTest::qWait(50);
    w.grab().save(path);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    for (int language : {0, 1}) {
        for (int size : {3, 15}) {
            QTemporaryDir dir;
            QFile f(dir.filePath(QStringLiteral("cfg.ini")));
            f.open(QIODevice::WriteOnly);
            f.write(QStringLiteral("[config]\r\nlanguage=%1\r\nrow=%2\r\ncol=%2\r\nname=控制室拼接墙\r\n"
                                   "grid access rect=1,1:1,1\r\ngrid access key=q\r\n")
                        .arg(language)
                        .arg(size)
                        .toUtf8());
            f.close();
            qv::ui::ProgramOptions o;
            o.configPath = dir.filePath(QStringLiteral("cfg.ini"));
            o.executablePath = QApplication::applicationFilePath();
            qv::ui::Program program(o);
            auto& main = program.mainWindow();
            main.show();
            QTest::qWait(50);
            const QString suffix = QStringLiteral("_%1_%2x%2").arg(language ? QStringLiteral("en") : QStringLiteral("zh")).arg(size);
            main.grid()->setCellText(1, 1, QStringLiteral("VIDEO 3\r  1  0  0  0\r  1  0  0  0"));
            if (size == 15) {
                // The smallest cells: every unit executed, the command log shown.
                for (int r = 1; r <= size; ++r) {
                    for (int c = 1; c <= size; ++c)
                        main.grid()->setCellText(c, r, QStringLiteral("VIDEO %1\r\r").arg(r * c));
                }
                main.grid()->select(qv::Selection{1, 1, 1, 1});
                QTest::keyClick(main.grid(), 'q');
                save(main, out + QStringLiteral("/main") + suffix + QStringLiteral("_log.png"));
                main.resize(main.minimumSizeHint());
                save(main, out + QStringLiteral("/main") + suffix + QStringLiteral("_log_least.png"));
                main.resize(1100, 760);
                main.findChild<QAction*>(QStringLiteral("N11"))->trigger();
            }
            save(main, out + QStringLiteral("/main") + suffix + QStringLiteral(".png"));
            if (size != 3)
                continue;
            save(program.commSettings(), out + QStringLiteral("/TForm2_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            save(program.systemConfig(), out + QStringLiteral("/TForm3_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            program.systemConfig().pages()->setCurrentIndex(1);
            save(program.systemConfig(), out + QStringLiteral("/TForm3_matrix_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            program.state().superAdministrator = true;
            save(program.about(), out + QStringLiteral("/TForm5_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            program.console().addReceivedBlock(QByteArray::fromHex("D51133"));
            save(program.console(), out + QStringLiteral("/TForm6_") + suffix.mid(1, 2) + QStringLiteral(".png"));
            program.mainWindow().exitAtOnce();
        }
    }
    return 0;
}
