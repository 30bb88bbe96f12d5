#include "actions/actionjournal.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv::actions;

class TestActionJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesReadBackAsWritten_data();
    void linesReadBackAsWritten();
    void eachLineIsOnDiskWhenAppendReturns();
    void rotatesAndKeepsTwoOldFiles();
    void tailReadsAcrossTheRotatedFiles();
    void unwritableFolderFailsOnceWithoutThrowing();
    void noConfigFileMeansNoJournal();
};

namespace {

JournalEntry entry(const QString& action, const QString& outcome = QStringLiteral("done"))
{
    return {QDateTime(QDate(2026, 12, 13), QTime(3, 0, 2, 125)), QStringLiteral("schedule"), action, outcome};
}

QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

void TestActionJournal::linesReadBackAsWritten_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "power on" << "done" << "2026-12-13 03:00:02.125\tschedule\tpower on\tdone";
    // A typed value with a tab or a line break must not make a second line or field.
    QTest::newRow("tab and newline") << "execute 1,1:2,2 A\tB" << "error: 'x\ny' is not a number"
                                     << "2026-12-13 03:00:02.125\tschedule\texecute 1,1:2,2 A B\terror: 'x y' is not a number";
    QTest::newRow("chinese") << QStringLiteral("scene recall 5") << QStringLiteral("error: “大堂”不是整数")
                             << QStringLiteral("2026-12-13 03:00:02.125\tschedule\tscene recall 5\terror: “大堂”不是整数");
}

void TestActionJournal::linesReadBackAsWritten()
{
    QFETCH(QString, action);
    QFETCH(QString, outcome);
    QFETCH(QString, line);
    const JournalEntry e = entry(action, outcome);
    QCOMPARE(formatJournalLine(e), line);
    const auto back = parseJournalLine(line);
    QVERIFY(back);
    QCOMPARE(back->time, e.time);
    QCOMPARE(back->origin, e.origin);
    QCOMPARE(back->action, line.section(u'\t', 2, 2));
    QCOMPARE(back->outcome, line.section(u'\t', 3, 3));
    QVERIFY(!parseJournalLine(QStringLiteral("not a journal line")));
}

void TestActionJournal::eachLineIsOnDiskWhenAppendReturns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvane-actions.log"));
    ActionJournal journal(path);
    QSignalSpy appended(&journal, &ActionJournal::appended);
    QVERIFY(journal.append(entry(QStringLiteral("power on"))));
    // Read by another handle while the journal keeps its file open: nothing waits in a buffer.
    QCOMPARE(fileLines(path), QStringList{formatJournalLine(entry(QStringLiteral("power on")))});
    QVERIFY(journal.append(entry(QStringLiteral("power off"))));
    QCOMPARE(fileLines(path).size(), 2);
    QCOMPARE(appended.size(), 2);
}

void TestActionJournal::rotatesAndKeepsTwoOldFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.log"));
    const qint64 lineBytes = formatJournalLine(entry(QStringLiteral("a"))).toUtf8().size() + 1;
    ActionJournal journal(path, 3 * lineBytes, 2);
    for (int k = 0; k < 13; ++k)
        QVERIFY(journal.append(entry(QStringLiteral("a"))));
    // Three lines a file: the newest file holds the last line, then 3, 3; older ones are gone.
    QCOMPARE(fileLines(path).size(), 1);
    QCOMPARE(fileLines(path + QStringLiteral(".1")).size(), 3);
    QCOMPARE(fileLines(path + QStringLiteral(".2")).size(), 3);
    QVERIFY(!QFile::exists(path + QStringLiteral(".3")));
}

void TestActionJournal::tailReadsAcrossTheRotatedFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.log"));
    const qint64 lineBytes = formatJournalLine(entry(QStringLiteral("a 0"))).toUtf8().size() + 1;
    ActionJournal journal(path, 2 * lineBytes, 2);
    for (int k = 0; k < 5; ++k)
        journal.append(entry(QStringLiteral("a %1").arg(k)));
    const QList<JournalEntry> tail = journal.tail(4);
    QCOMPARE(tail.size(), 4);
    QCOMPARE(tail.first().action, QStringLiteral("a 1"));
    QCOMPARE(tail.last().action, QStringLiteral("a 4"));
    QCOMPARE(ActionJournal::readTailLines(path, 100).size(), 5);
}

void TestActionJournal::unwritableFolderFailsOnceWithoutThrowing()
{
    QTemporaryDir dir;
    // A file where the journal's folder should be: nothing can be made there, even by root.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ActionJournal journal(dir.filePath(QStringLiteral("blocked/quorvane-actions.log")));
    QSignalSpy failed(&journal, &ActionJournal::failed);
    QVERIFY(!journal.append(entry(QStringLiteral("power on"))));
    QVERIFY(!journal.append(entry(QStringLiteral("power off"))));
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("blocked")));
}

void TestActionJournal::noConfigFileMeansNoJournal()
{
    QCOMPARE(ActionJournal::pathBeside(QString()), QString());
    ActionJournal journal(ActionJournal::pathBeside(QString()));
    QSignalSpy failed(&journal, &ActionJournal::failed);
    QVERIFY(!journal.append(entry(QStringLiteral("power on"))));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(ActionJournal::pathBeside(QStringLiteral("/etc/quorvane/cfg.ini")),
             QStringLiteral("/etc/quorvane/quorvane-actions.log"));
}

QTEST_GUILESS_MAIN(TestActionJournal)
#include "tst_actionjournal.moc"
