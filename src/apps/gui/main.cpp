// quorvane: the operator's window.

#include "shell/mainwindow.h"
#include "shell/program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Operates an LCD video wall and its matrix switchers."));
    parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The configuration file (default: cfg.ini beside the program)."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("A serial port name the system does not list (repeatable)."),
                                  QStringLiteral("NAME"));
    parser.addOption(config);
    parser.addOption(port);
    parser.process(app);

    qv::ui::ProgramOptions options;
    options.executablePath = QApplication::applicationFilePath();
    options.configPath = parser.isSet(config) ? QDir().absoluteFilePath(parser.value(config))
                                              : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("cfg.ini"));
    options.extraPorts = parser.values(port);
    qv::ui::Program program(options);
    QObject::connect(&program.mainWindow(), &qv::ui::MainWindow::exitRequested, &app, [] { QApplication::exit(0); });
    // The closing sequence may finish after a quit request gave up waiting for it.
    QObject::connect(&program.mainWindow(), &qv::ui::MainWindow::closingFinished, &app,
                     [] { QApplication::exit(0); }, Qt::QueuedConnection);
    program.mainWindow().show();
    return app.exec();
}
