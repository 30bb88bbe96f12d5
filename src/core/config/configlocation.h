#pragma once

#include <QString>

#include <functional>

namespace qv {

// What decides where cfg.ini lives: the process's folder, its environment and
// the file system, gathered by processConfigEnvironment() or given by a test.
struct ConfigEnvironment {
    QString executableDir;
    QString configHome;  // $XDG_CONFIG_HOME (Windows: the local application data folder)
    QString home;        // $HOME
    std::function<bool(const QString& path)> exists;
    std::function<bool(const QString& dir)> writable;
};

// This process's; needs the application object.
ConfigEnvironment processConfigEnvironment();

enum class ConfigOrigin {
    Option,         // --config
    ProgramFolder,  // beside the executable: a copied program folder
    UserFolder,     // $XDG_CONFIG_HOME/quorvane (default ~/.config/quorvane)
};

struct ConfigLocation {
    QString path;  // cfg.ini; its folder also holds "picture"
    ConfigOrigin origin = ConfigOrigin::Option;
};

// --config wins. Otherwise the executable's folder, when it holds a cfg.ini
// or can be written, unless it is where an installation keeps its programs;
// otherwise the user's configuration folder. An empty path when there is
// none (an installed program without a home folder): defaults, nothing saved.
ConfigLocation locateConfig(const QString& optionPath, const ConfigEnvironment& env);

// An installation's bin folder (/usr/bin, or PREFIX/bin with the desktop
// entry installed beside it) holds programs, never their settings: root can
// write there, but cfg.ini must not end up among the system's executables.
bool isInstalledProgramFolder(const QString& dir, const std::function<bool(const QString&)>& exists);

enum class ConfigFileState {
    Readable,
    Missing,     // the defaults apply; the window creates it at its first write
    Folder,
    Unreadable,
};

struct ConfigFileCheck {
    ConfigFileState state = ConfigFileState::Readable;
    QString reason;  // the system's words for Unreadable
};

// What a file named by --config is; a folder or an unreadable file is a usage error.
ConfigFileCheck checkConfigFile(const QString& path);

// What a program (its name first in the line) says of the file its --config
// names: nothing, a warning (it starts all the same), or why it cannot start.
struct ConfigOptionVerdict {
    bool start = true;
    QString message;  // a line for stderr, with its newline; empty: nothing to say
};
ConfigOptionVerdict judgeConfigOption(const QString& path, const QString& program);

}  // namespace qv
