/*
 * Checks where the config file is looked for and how a found path is classified. location gives
 * locateConfig a ConfigEnvironment filled by hand from each row: the program folder, the XDG
 * config home, the home folder, and two lambdas that answer existence and writability from the
 * row's lists rather than from the disk. processEnvironment checks that processConfigEnvironment
 * fills the same fields from the running process. configFileStates sorts real files, folders and
 * unreadable paths with checkConfigFile.
 */
#include "config/configlocation.h"
#include "scratchconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// QTest::addColumn needs these enums registered as metatypes.
Q_DECLARE_METATYPE(qv::ConfigOrigin)
Q_DECLARE_METATYPE(qv::ConfigFileState)

class TestConfigLocation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void location_data();
    void location();
    void processEnvironment();
    void configFileStates_data();
    void configFileStates();
};

void TestConfigLocation::location_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("writable");
    QTest::addColumn<QString>("path");
    QTest::addColumn<ConfigOrigin>("origin");

    const QString user = QStringLiteral("/home/op/.config/quorvane/cfg.ini");
    const QStringList none;
    // A --config path is taken as given, even when the program folder already holds cfg.ini.
    QTest::newRow("--config wins over a file beside the program")
        << "/etc/wall/cfg.ini" << "/opt/qv" << "" << "/home/op" << QStringList{"/opt/qv/cfg.ini"}
        << QStringList{"/opt/qv"} << "/etc/wall/cfg.ini" << ConfigOrigin::Option;
    // A relative option is joined to the working folder and cleaned, so wall/.. drops out.
    QTest::newRow("--config relative to the working folder")
        << "wall/../site.ini" << "/opt/qv" << "" << "/home/op" << none << none
        << QDir::cleanPath(QDir::currentPath() + QStringLiteral("/site.ini")) << ConfigOrigin::Option;
    // The program folder is chosen when it is writable or already holds cfg.ini; otherwise the
    // user folder is used.
    QTest::newRow("copied folder, writable, no file yet")
        << "" << "/home/op/qv" << "" << "/home/op" << none << QStringList{"/home/op/qv"} << "/home/op/qv/cfg.ini"
        << ConfigOrigin::ProgramFolder;
    QTest::newRow("copied folder, read-only, with its file")
        << "" << "/media/usb/qv" << "" << "/home/op" << QStringList{"/media/usb/qv/cfg.ini"} << none
        << "/media/usb/qv/cfg.ini" << ConfigOrigin::ProgramFolder;
    QTest::newRow("read-only folder without a file")
        << "" << "/opt/qv" << "" << "/home/op" << none << none << user << ConfigOrigin::UserFolder;
    // A trailing slash on XDG_CONFIG_HOME is not doubled in the path, and the next row shows that
    // only an absolute value is used.
    QTest::newRow("XDG_CONFIG_HOME")
        << "" << "/opt/qv" << "/srv/cfg/" << "/home/op" << none << none << "/srv/cfg/quorvane/cfg.ini"
        << ConfigOrigin::UserFolder;
    QTest::newRow("a relative XDG_CONFIG_HOME is ignored")
        << "" << "/opt/qv" << "cfg" << "/home/op" << none << none << user << ConfigOrigin::UserFolder;
    // Root may write anywhere; cfg.ini still must not land among the system's programs.
    QTest::newRow("/usr/bin, writable by root")
        << "" << "/usr/bin" << "" << "/root" << none << QStringList{"/usr/bin"} << "/root/.config/quorvane/cfg.ini"
        << ConfigOrigin::UserFolder;
    // The trailing slash of /usr/bin/ does not hide it, and a cfg.ini found there is still
    // ignored.
    QTest::newRow("/usr/bin holding a cfg.ini")
        << "" << "/usr/bin/" << "" << "/home/op" << QStringList{"/usr/bin/cfg.ini"} << QStringList{"/usr/bin"} << user
        << ConfigOrigin::UserFolder;
    QTest::newRow("/usr/local/bin")
        << "" << "/usr/local/bin" << "" << "/home/op" << none << QStringList{"/usr/local/bin"} << user
        << ConfigOrigin::UserFolder;
    // The desktop entry under the sibling share/applications marks this bin as installed, so its
    // own cfg.ini is passed over. The build-tree bin below has no such entry and stays a program
    // folder.
    QTest::newRow("bin of an install into another prefix")
        << "" << "/opt/quorvane/bin" << "" << "/home/op"
        << QStringList{"/opt/quorvane/share/applications/quorvane.desktop", "/opt/quorvane/bin/cfg.ini"}
        << QStringList{"/opt/quorvane/bin"} << user << ConfigOrigin::UserFolder;
    QTest::newRow("a build tree's bin is a program folder")
        << "" << "/home/op/src/build/bin" << "" << "/home/op" << none << QStringList{"/home/op/src/build/bin"}
        << "/home/op/src/build/bin/cfg.ini" << ConfigOrigin::ProgramFolder;
    // Without a home folder, a read-only copied folder still gives the path beside the program,
    // while an installed program gets an empty path with the user-folder origin.
    QTest::newRow("read-only copied folder, no home: stays beside the program")
        << "" << "/media/usb/qv" << "" << "" << none << none << "/media/usb/qv/cfg.ini" << ConfigOrigin::ProgramFolder;
    QTest::newRow("installed, no home: no file at all")
        << "" << "/usr/bin" << "" << "" << none << QStringList{"/usr/bin"} << "" << ConfigOrigin::UserFolder;
}

void TestConfigLocation::location()
{
    QFETCH(QString, option);
    QFETCH(QString, executableDir);
    QFETCH(QString, configHome);
    QFETCH(QString, home);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, writable);
    QFETCH(QString, path);
    QFETCH(ConfigOrigin, origin);

    ConfigEnvironment env;
    env.executableDir = executableDir;
    env.configHome = configHome;
    env.home = home;
    // Both lambdas match whole strings, so each row's lists must spell out the exact file and
    // folder paths that locateConfig asks about.
    env.exists = [existing](const QString& p) { return existing.contains(p); };
    env.writable = [writable](const QString& dir) { return writable.contains(dir); };
    const ConfigLocation location = locateConfig(option, env);
    QCOMPARE(location.path, path);
    QCOMPARE(location.origin, origin);
}

void TestConfigLocation::processEnvironment()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    // The variables are set before processConfigEnvironment reads them.
    qputenv("XDG_CONFIG_HOME", "/srv/xdg");
    qputenv("HOME", "/home/someone");
    const ConfigEnvironment env = processConfigEnvironment();
    QCOMPARE(env.executableDir, QCoreApplication::applicationDirPath());
    QCOMPARE(env.configHome, QStringLiteral("/srv/xdg"));
    QCOMPARE(env.home, QStringLiteral("/home/someone"));
    QVERIFY(env.exists(file));
    QVERIFY(!env.exists(dir.filePath(QStringLiteral("absent"))));
    // writable answers true only for an existing folder, not for an absent path or a plain file.
    QVERIFY(env.writable(dir.path()));
    QVERIFY(!env.writable(dir.filePath(QStringLiteral("absent"))));
    QVERIFY(!env.writable(file));  // a file is no folder to put cfg.ini in
}

void TestConfigLocation::configFileStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // null: no file is made
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<ConfigFileState>("state");
    QTest::newRow("a file") << "cfg.ini" << QByteArray("[config]\n") << false << false << ConfigFileState::Readable;
    // A file that exists but is empty counts as readable; only null content leaves no file at all.
    QTest::newRow("an empty file") << "empty.ini" << QByteArray("") << false << false << ConfigFileState::Readable;
    QTest::newRow("nothing") << "absent.ini" << QByteArray() << false << false << ConfigFileState::Missing;
    QTest::newRow("a folder") << "cfg.d" << QByteArray() << true << false << ConfigFileState::Folder;
    QTest::newRow("no read permission") << "cfg.ini" << QByteArray("[config]\n") << false << true
                                        << ConfigFileState::Unreadable;
}

void TestConfigLocation::configFileStates()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(bool, locked);
    QFETCH(ConfigFileState, state);
    qv::test::ScratchConfig scratch;
    const QTemporaryDir& dir = scratch.dir;
    QString path = dir.filePath(name);
    if (folder)
        QVERIFY(QDir(dir.path()).mkdir(name));
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The unreadable case uses a path from ScratchConfig instead of the file just written. That
    // path is empty when no such file can be had for this user, and the row is then skipped.
    if (locked) {
        path = scratch.unreadablePath();
        if (path.isEmpty())
            QSKIP("no file here that this user cannot read");
    }
    const ConfigFileCheck check = checkConfigFile(path);
    QCOMPARE(check.state, state);
    // A reason is filled in exactly when the state is Unreadable.
    QCOMPARE(check.reason.isEmpty(), state != ConfigFileState::Unreadable);
}

QTEST_GUILESS_MAIN(TestConfigLocation)
#include "tst_configlocation.moc"
