// The window's start-up options, given to the real program where no display
// can be reached: help, version and a wrong --config are answered before Qt
// looks for one.

#include "scratchconfig.h"
#include "version.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kProgram = QStringLiteral(QV_BIN_DIR "/quorvane");

// Both display variables are removed and the xcb platform is forced, so the program cannot open a
// window; anything it answers must come before Qt's platform starts.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

}  // namespace

class TestGuiOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answeredWithoutADisplay_data();
    void answeredWithoutADisplay();
    void missingConfigStartsWithTheDefaults();
};

void TestGuiOptions::answeredWithoutADisplay_data()
{
    // %1 is a scratch folder, %2 a file that cannot be read.
    QTest::addColumn<QStringList>("args");
    // A negative status accepts a crash or any non-zero exit, which is how the program ends when
    // the window cannot open.
    QTest::addColumn<int>("status");  // -1: Qt gives up without a display
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: quorvane [options]" << "";
    // Each help row checks for one line of the same help text.
    QTest::newRow("help, with the file option") << QStringList{"-h"} << 0 << "--config <PATH>" << "";
    QTest::newRow("help, with the remote control option") << QStringList{"--help"} << 0 << "--control <ADDRESS:PORT>" << "";
    QTest::newRow("help, with the web panel option") << QStringList{"--help"} << 0 << "--web <ADDRESS:PORT>" << "";
    QTest::newRow("help with Qt's options") << QStringList{"--help-all"} << 0 << "-platform NAME" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("quorvane %1\n").arg(QLatin1String(qv::kProgramVersion)) << "";
    // %1 becomes the scratch folder, so --config is given a directory.
    QTest::newRow("--config naming a folder") << QStringList{"--config", "%1"} << 2 << ""
                                              << "quorvane: --config %1 is a folder, not a file\n";
    // The unreadable-file message is only checked up to the colon, because the system's reason
    // follows it.
    QTest::newRow("--config naming an unreadable file") << QStringList{"--config", "%2"} << 2 << ""
                                                        << "quorvane: --config %2 cannot be read: ";
    // -reverse holds a 'v': read as bundled short options it would print the version.
    QTest::newRow("Qt's own options are not ours") << QStringList{"-reverse", "-platform", "xcb", "--config=%1"} << 2
                                                   << "" << "quorvane: --config %1 is a folder, not a file\n";
    // Shows that the others really ran without a display.
    QTest::newRow("no option: the window needs a display") << QStringList{} << -1 << "" << "";
}

void TestGuiOptions::answeredWithoutADisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The scratch folder gives %1 a real directory, and it may offer a file this user cannot read
    // for %2.
    const qv::test::ScratchConfig scratch(QByteArray("[config]\n"));
    const QString unreadable = scratch.unreadablePath();
    // Some users, such as root, can read any file; the row is skipped when unreadablePath() offers
    // none.
    if (args.contains(QStringLiteral("%2")) && unreadable.isEmpty())
        QSKIP("no file here that this user cannot read");
    // fill is applied to the arguments and to the expected error alike, so both name the same
    // paths.
    auto fill = [&](QString text) {
        return text.replace(QStringLiteral("%1"), scratch.dir.path()).replace(QStringLiteral("%2"), unreadable);
    };
    for (QString& a : args)
        a = fill(a);
    QProcess p;
    p.setProcessEnvironment(withoutDisplay());
    p.start(kProgram, args);
    QVERIFY(p.waitForStarted(5000));
    // A window that did start would never end by itself, so a hang fails the row after 20 s
    // instead of blocking the run.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(5000);
        QFAIL("the program did not end by itself");
    }
    const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
    if (status < 0) {
        QVERIFY2(p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0, qPrintable(stdErr));
        return;
    }
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    // Rows with no expected error demand an empty stderr.
    if (err.isEmpty())
        QCOMPARE(stdErr, QString());
    else
        QVERIFY2(stdErr.startsWith(fill(err)), qPrintable(stdErr));
}

void TestGuiOptions::missingConfigStartsWithTheDefaults()
{
    QTemporaryDir dir;
    // The site folder does not exist either, so the warning must also cover a path whose parent
    // folder is missing.
    const QString path = dir.filePath(QStringLiteral("site/cfg.ini"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window start even without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(kProgram, {QStringLiteral("--config"), path});
    QVERIFY(p.waitForStarted(5000));
    QString err;
    const QString warning = QStringLiteral("quorvane: warning: --config %1 does not exist; the defaults are used "
                                           "and the file is created at the first change\n")
                                .arg(path);
    // Each readAllStandardError drains what has arrived, so the text is gathered in err until the
    // whole warning is there.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(p.readAllStandardError())).contains(warning), 20000);
    QTest::qWait(1000);
    // Still running after one more second: the missing file did not stop start-up.
    QCOMPARE(p.state(), QProcess::Running);  // and goes on to show the window
    p.kill();
    QVERIFY(p.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(TestGuiOptions)
#include "tst_gui_options.moc"
