/*
 * Turns the server's command line into ServerOptions, or into an exit status once something has
 * been printed. The checks run in this order: parse errors, help, version, positional arguments,
 * the --config file, then locating cfg.ini. The first that ends the run returns with no options.
 */
#include "serveroptions.h"

#include "config/configlocation.h"
#include "version.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace qv::server {

namespace {

// Status for a bad option, an unexpected argument or a refused --config.
constexpr int kExitUsage = 2;

// Local 8-bit encoding, flushed so the line is out before the caller returns the exit status.
void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// A file named by --config; false when the program must not start.
bool acceptConfigOption(const QString& path)
{
    // The verdict's message is printed whenever it is not empty, even when the program may start.
    const ConfigOptionVerdict verdict = judgeConfigOption(path, QStringLiteral("quorvane-server"));
    if (!verdict.message.isEmpty())
        print(stderr, verdict.message);
    return verdict.start;
}

}  // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs a video wall without a window: the link, the timed functions, the remote control and "
                       "the web panel."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The configuration file (default: as the window finds it)."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("A serial port name the system does not list (repeatable)."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption control(QStringLiteral("control"),
                                     QStringLiteral("Listen for a room control system on ADDRESS:PORT instead of "
                                                    "cfg.ini's [control] listen; an empty value switches it off."),
                                     QStringLiteral("ADDRESS:PORT"));
    const QCommandLineOption web(QStringLiteral("web"),
                                 QStringLiteral("Serve the operator panel on ADDRESS:PORT instead of cfg.ini's [web] "
                                                "listen; an empty value switches it off."),
                                 QStringLiteral("ADDRESS:PORT"));
    parser.addOptions({config, port, control, web});

    // No Qt options need to pass through here, so, unlike the window's, one parse reports errors
    // at once.
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("quorvane-server: %1\n").arg(parser.errorText()));
        // No options and status 2; the error has already been printed.
        return {std::nullopt, kExitUsage};
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Replaces Qt's first help line, up to the first newline, with a fixed usage line.
        text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: quorvane-server [options]"));
        print(stdout, text);
        return {std::nullopt, 0};
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("quorvane-server %1\n").arg(QLatin1String(kProgramVersion)));
        return {std::nullopt, 0};
    }
    // Only the first positional argument is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("quorvane-server: unexpected argument '%1'\n").arg(parser.positionalArguments()[0]));
        return {std::nullopt, kExitUsage};
    }
    const QString configOption = parser.value(config);
    // A relative --config is judged as an absolute path against the current folder; locateConfig
    // still gets the text as typed.
    if (!configOption.isEmpty() && !acceptConfigOption(QFileInfo(configOption).absoluteFilePath()))
        return {std::nullopt, kExitUsage};

    ServerOptions options;
    const ConfigLocation location = locateConfig(configOption, processConfigEnvironment());
    // An empty path is a warning, not a refusal. The server runs with defaults and an empty config
    // path.
    if (location.path.isEmpty())
        print(stderr, QStringLiteral("quorvane-server: warning: no folder for cfg.ini (HOME is not set); the defaults "
                                     "are used and nothing is saved\n"));
    options.configPath = location.path;
    // Every --port given is kept, in order.
    options.extraPorts = parser.values(port);
    // Filled only when present. Leaving it out keeps nullopt, which means cfg.ini's value;
    // `--control=` gives an empty string, which means off.
    if (parser.isSet(control))
        options.controlListen = parser.value(control);
    if (parser.isSet(web))
        options.webListen = parser.value(web);
    return {options, 0};
}

}  // namespace qv::server
