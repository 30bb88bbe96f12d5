// quorvane: the operator's window.

#include "config/configlocation.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

// Status for a refused --config or a bad option; help and version return 0.
constexpr int kExitUsage = 2;

// Local 8-bit encoding, flushed at once so the line is out before the program goes on or exits.
void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// A file named by --config; false when the program must not start.
bool acceptConfigOption(const QString& path)
{
    // The verdict's message is printed whenever it is not empty, whether or not start is allowed.
    const qv::ConfigOptionVerdict verdict = qv::judgeConfigOption(path, QStringLiteral("quorvane"));
    if (!verdict.message.isEmpty())
        print(stderr, verdict.message);
    return verdict.start;
}

}  // namespace

int main(int argc, char** argv)
{
    QCommandLineParser parser;
    // Qt's own single-dash options (-platform, -reverse) must not read as bundles of ours.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Operates an LCD video wall and its matrix switchers."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The configuration file (default: cfg.ini beside the program in a "
                                                   "copied program folder, else ~/.config/quorvane/cfg.ini)."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("A serial port name the system does not list (repeatable)."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption control(QStringLiteral("control"),
                                     QStringLiteral("Listen for a room control system on ADDRESS:PORT (127.0.0.1:7400, "
                                                    "[::1]:7400, localhost:7400), instead of cfg.ini's [control] listen; "
                                                    "an empty value switches it off."),
                                     QStringLiteral("ADDRESS:PORT"));
    const QCommandLineOption web(QStringLiteral("web"),
                                 QStringLiteral("Serve the operator panel for tablets and phones on ADDRESS:PORT "
                                                "(127.0.0.1:8080, [::1]:8080, 0.0.0.0:8080), instead of cfg.ini's [web] "
                                                "listen; an empty value switches it off."),
                                 QStringLiteral("ADDRESS:PORT"));
    parser.addOption(config);
    parser.addOption(port);
    parser.addOption(control);
    parser.addOption(web);

    // Help, version and a wrong --config are answered before QApplication,
    // which needs a display. Qt's own options are unknown here, so errors wait.
    QStringList rawArguments;
    // The raw argv is parsed, not QApplication::arguments(), because no application object exists
    // yet.
    for (int k = 0; k < argc; ++k)
        rawArguments << QString::fromLocal8Bit(argv[k]);
    parser.parse(rawArguments);
    // Read by name because addHelpOption also adds --help-all, for which no option object is kept
    // here.
    const bool helpAll = parser.isSet(QStringLiteral("help-all"));
    if (parser.isSet(help) || helpAll) {
        QString text = parser.helpText();
        // Replaces the first line of Qt's help, up to the first newline, with a fixed usage line.
        text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: quorvane [options]"));
        if (helpAll)
            text += QStringLiteral("\nQt's own options are taken too, among them -platform NAME, -style NAME, "
                                   "-reverse and -qwindowgeometry GEOMETRY.\n");
        print(stdout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("quorvane %1\n").arg(QLatin1String(qv::kProgramVersion)));
        return 0;
    }
    const QString configOption = parser.value(config);
    // A relative --config is judged as an absolute path against the current folder. locateConfig
    // below still gets the text as typed.
    if (!configOption.isEmpty() && !acceptConfigOption(QFileInfo(configOption).absoluteFilePath()))
        return kExitUsage;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(qv::kProgramVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));  // the taskbar finds the icon through it
    // The second parse reports the errors the first one held back. It reads QApplication's own
    // argument list, after QApplication has taken out the options it handles.
    if (!parser.parse(QApplication::arguments())) {
        print(stderr, QStringLiteral("quorvane: %1\n").arg(parser.errorText()));
        return kExitUsage;
    }

    // An empty path means no folder could be found. The program still runs, warned, with an empty
    // config path.
    const qv::ConfigLocation location = qv::locateConfig(configOption, qv::processConfigEnvironment());
    if (location.path.isEmpty())
        print(stderr, QStringLiteral("quorvane: warning: no folder for cfg.ini (HOME is not set); the defaults are "
                                     "used and nothing is saved\n"));
    qv::ui::ProgramOptions options;
    options.executablePath = QApplication::applicationFilePath();
    options.configPath = location.path;
    // Every --port given is collected, in order.
    options.extraPorts = parser.values(port);
    // Set only when given, so an unset option leaves cfg.ini's value and `--control=` gives an
    // empty value, which switches it off.
    if (parser.isSet(control))
        options.controlListen = parser.value(control);
    if (parser.isSet(web))
        options.webListen = parser.value(web);
    qv::ui::Program program(options);
    // A quit asked for from the window ends the event loop with status 0.
    QObject::connect(&program.mainWindow(), &qv::ui::MainWindow::exitRequested, &app, [] { QApplication::exit(0); });
    // The closing sequence may finish after a quit request gave up waiting for it.
    QObject::connect(&program.mainWindow(), &qv::ui::MainWindow::closingFinished, &app,
                     [] { QApplication::exit(0); }, Qt::QueuedConnection);
    program.mainWindow().show();
    return app.exec();
}
