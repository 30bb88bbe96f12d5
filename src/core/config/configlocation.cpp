/*
 * Decides where cfg.ini lives and checks a file named by --config. processConfigEnvironment
 * gathers the process's folder, environment and file tests into a ConfigEnvironment, so
 * locateConfig can equally run on one a test builds. isInstalledProgramFolder keeps settings out
 * of a system or prefix bin folder. checkConfigFile turns a --config path into a state, and
 * judgeConfigOption turns that state into a stderr line and a start or stop decision.
 */
#include "config/configlocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qv {

namespace {

const QString kFileName = QStringLiteral("cfg.ini");
const QString kUserFolder = QStringLiteral("quorvane");

bool isWritableFolder(const QString& dir)
{
#ifdef Q_OS_WIN
    // Without an NTFS permission lookup QFileInfo only sees the read-only
    // attribute, which says nothing about Program Files: try it.
    QTemporaryFile probe(dir + QStringLiteral("/.quorvane-XXXXXX"));
    // The probe gets a unique name and, with QTemporaryFile's default auto-removal, is deleted
    // again when it goes out of scope.
    return probe.open();
#else
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
#endif
}

}  // namespace

ConfigEnvironment processConfigEnvironment()
{
    ConfigEnvironment env;
    env.executableDir = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
    env.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#else
    // An empty or relative value here makes locateConfig fall back to $HOME/.config.
    env.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
#endif
    env.home = qEnvironmentVariable("HOME");
    env.exists = [](const QString& path) { return QFileInfo::exists(path); };
    env.writable = isWritableFolder;
    return env;
}

bool isInstalledProgramFolder(const QString& dir, const std::function<bool(const QString&)>& exists)
{
    static const QStringList systemFolders{
        QStringLiteral("/bin"),     QStringLiteral("/sbin"),     QStringLiteral("/usr/bin"),
        QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin"),
    };
    // Cleaning makes forms such as "/usr/bin/" or "/usr//bin" match the list.
    const QString clean = QDir::cleanPath(dir);
    if (systemFolders.contains(clean))
        return true;
    // PREFIX/bin of a package or a `cmake --install` into any prefix.
    if (QFileInfo(clean).fileName() != QLatin1String("bin"))
        return false;
    const QString prefix = QFileInfo(clean).path();
    return exists(prefix + QStringLiteral("/share/applications/quorvane.desktop"));
}

ConfigLocation locateConfig(const QString& optionPath, const ConfigEnvironment& env)
{
    if (!optionPath.isEmpty())
        return {QDir::cleanPath(QDir().absoluteFilePath(optionPath)), ConfigOrigin::Option};

    const QString dir = QDir::cleanPath(env.executableDir);
    // An unknown executable folder counts as installed, so the path never becomes a bare
    // "/cfg.ini".
    const bool installed = dir.isEmpty() || isInstalledProgramFolder(dir, env.exists);
    const QString beside = dir + u'/' + kFileName;
    // An existing cfg.ini is used even in a folder that cannot be written. A writable folder
    // without one is used as well, and the file appears there at the first write.
    if (!installed && (env.exists(beside) || env.writable(dir)))
        return {beside, ConfigOrigin::ProgramFolder};

    QString base;
    // A relative $XDG_CONFIG_HOME is ignored, as if it were unset.
    if (!env.configHome.isEmpty() && QDir::isAbsolutePath(env.configHome))
        base = env.configHome;
    else if (!env.home.isEmpty())
        base = env.home + QStringLiteral("/.config");
    if (base.isEmpty()) {
        // Nowhere of the user's: a copied program folder is still the better
        // guess (a write there reports its failure); an installation gets none.
        if (installed)
            return {QString(), ConfigOrigin::UserFolder};
        return {beside, ConfigOrigin::ProgramFolder};
    }
    return {QDir::cleanPath(base + u'/' + kUserFolder + u'/' + kFileName), ConfigOrigin::UserFolder};
}

ConfigFileCheck checkConfigFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {ConfigFileState::Missing, {}};
    if (info.isDir())
        return {ConfigFileState::Folder, {}};
    QFile file(path);
    // A file that exists but cannot be opened reports the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        return {ConfigFileState::Unreadable, file.errorString()};
    return {ConfigFileState::Readable, {}};
}

ConfigOptionVerdict judgeConfigOption(const QString& path, const QString& program)
{
    const ConfigFileCheck check = checkConfigFile(path);
    switch (check.state) {
    case ConfigFileState::Readable: return {};
    case ConfigFileState::Missing:
        // A missing file still lets the program start, with the defaults.
        return {true, QStringLiteral("%1: warning: --config %2 does not exist; the defaults are used "
                                     "and the file is created at the first change\n")
                          .arg(program, path)};
    case ConfigFileState::Folder:
        return {false, QStringLiteral("%1: --config %2 is a folder, not a file\n").arg(program, path)};
    case ConfigFileState::Unreadable:
        return {false, QStringLiteral("%1: --config %2 cannot be read: %3\n").arg(program, path, check.reason)};
    }
    // Only for a state outside the enumeration: no start, and nothing to print.
    return {false, {}};
}

}  // namespace qv
