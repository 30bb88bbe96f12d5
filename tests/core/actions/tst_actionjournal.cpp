/*
 * Checks the action journal's one-line text form and its log files. entry gives every test entry
 * one fixed time and origin, so expected lines can be spelled out literally. formatJournalLine
 * turns an entry into tab-separated fields, and parseJournalLine reads such a line back or returns
 * nothing. The later tests run an ActionJournal in a temporary folder, read its files through
 * fileLines to see what actually reached them, and count its appended and failed signals with
 * QSignalSpy. The rotation tests size the file limit in whole lines so the split between files can
 * be counted exactly.
 */
#include "actions/actionjournal.h"
#include "actions/visibletext.h"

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
    void planAndClientReadBackAsWritten_data();
    void planAndClientReadBackAsWritten();
    void linesNotOfTheJournalAreSkipped_data();
    void linesNotOfTheJournalAreSkipped();
    void hiddenCharactersAreWrittenOut_data();
    void hiddenCharactersAreWrittenOut();
    void eachLineIsOnDiskWhenAppendReturns();
    void rotatesAndKeepsTwoOldFiles();
    void tailReadsAcrossTheRotatedFiles();
    void unwritableFolderFailsOnceWithoutThrowing();
    void noConfigFileMeansNoJournal();
};

namespace {

// Every entry shares this time, milliseconds included, and the origin schedule; only action and
// outcome vary, and done is the usual outcome.
JournalEntry entry(const QString& action, const QString& outcome = QStringLiteral("done"))
{
    return {QDateTime(QDate(2026, 12, 13), QTime(3, 0, 2, 125)), QStringLiteral("schedule"), action, outcome};
}

// Opens the file afresh on each call, so it sees only bytes the journal has already written out. A
// file that cannot be opened gives an empty list, and empty pieces, such as the one after the
// final line feed, are dropped.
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
    // The fields in order are time with milliseconds, origin, action and outcome, with one tab
    // between each pair.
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
    // Action and outcome are checked against the expected line's third and fourth fields, not
    // against the entry. Once a tab or line feed has become a space, the original text cannot come
    // back.
    QCOMPARE(formatJournalLine(e), line);
    const auto back = parseJournalLine(line);
    QVERIFY(back);
    QCOMPARE(back->time, e.time);
    QCOMPARE(back->origin, e.origin);
    QCOMPARE(back->action, line.section(u'\t', 2, 2));
    QCOMPARE(back->outcome, line.section(u'\t', 3, 3));
    QVERIFY(!parseJournalLine(QStringLiteral("not a journal line")));
}

void TestActionJournal::planAndClientReadBackAsWritten_data()
{
    QTest::addColumn<quint64>("plan");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("tail");  // what follows the outcome
    // The optional fields after the outcome are plan, client address and device. Empty ones at the
    // end are left off, so an entry with neither a plan nor a client keeps the four-field form.
    QTest::newRow("neither: four fields, as before") << quint64(0) << "" << "" << "";
    QTest::newRow("a timed function's plan") << quint64(12) << "" << "" << "\t12";
    QTest::newRow("a remote client's plan") << quint64(7) << "192.0.2.7" << "" << "\t7\t192.0.2.7";
    QTest::newRow("a web session's plan") << quint64(8) << "2001:db8::5" << "lobby tablet" << "\t8\t2001:db8::5\tlobby tablet";
    // Refused before anything was queued: the plan's field stays, empty.
    QTest::newRow("a refusal") << quint64(0) << "192.0.2.7" << "" << "\t\t192.0.2.7";
    // A zero plan is written as an empty field whenever a later field must follow it, and the tab
    // inside the device name becomes a space.
    QTest::newRow("a device without an address") << quint64(0) << "" << "tab\there" << "\t\t\ttab here";
}

void TestActionJournal::planAndClientReadBackAsWritten()
{
    QFETCH(quint64, plan);
    QFETCH(QString, address);
    QFETCH(QString, device);
    QFETCH(QString, tail);
    JournalEntry e = entry(QStringLiteral("scene recall 5"));
    e.plan = plan;
    e.client = {address, device};
    const QString line = formatJournalLine(e);
    QCOMPARE(line, QStringLiteral("2026-12-13 03:00:02.125\tschedule\tscene recall 5\tdone") + tail);
    const auto back = parseJournalLine(line);
    QVERIFY(back);
    QCOMPARE(back->plan, plan);
    QCOMPARE(back->client.address, address);
    // replace changes the fetched copy, so the device is compared in its tab-free form, as it was
    // written.
    QCOMPARE(back->client.device, device.replace(u'\t', u' '));
    QCOMPARE(back->outcome, QStringLiteral("done"));
}

void TestActionJournal::linesNotOfTheJournalAreSkipped_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("no tabs") << "not a journal line";
    QTest::newRow("three fields") << "2026-12-13 03:00:02.125\tschedule\tpower on";
    // Four to seven fields are accepted. This row has one too many, the next row's time cannot be
    // read, and the last row's plan holds a letter.
    QTest::newRow("eight fields") << "2026-12-13 03:00:02.125\tschedule\tpower on\tdone\t1\ta\tb\tc";
    QTest::newRow("no time") << "yesterday\tschedule\tpower on\tdone";
    QTest::newRow("a plan that is no number") << "2026-12-13 03:00:02.125\tschedule\tpower on\tdone\tx1";
}

void TestActionJournal::linesNotOfTheJournalAreSkipped()
{
    QFETCH(QString, line);
    QVERIFY(!parseJournalLine(line));
    // Among good lines, the tail reads past it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.log"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A bad line between two good ones yields no entry and does not end the read, so the tail
    // still ends with the last good entry.
    f.write((formatJournalLine(entry(QStringLiteral("a"))) + u'\n' + line + u'\n'
             + formatJournalLine(entry(QStringLiteral("b"))) + u'\n')
                .toUtf8());
    f.close();
    const QList<JournalEntry> tail = ActionJournal::readTail(path, 3);
    QCOMPARE(tail.size(), 2);
    QCOMPARE(tail.last().action, QStringLiteral("b"));
}

void TestActionJournal::hiddenCharactersAreWrittenOut_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right-to-left override") << QStringLiteral("RGB\u202E1 gnp.exe") << QStringLiteral("RGB\\u202E1 gnp.exe");
    QTest::newRow("isolates") << QStringLiteral("\u2066a\u2067b\u2068c\u2069")
                              << QStringLiteral("\\u2066a\\u2067b\\u2068c\\u2069");
    QTest::newRow("zero width and marks") << QStringLiteral("a\u200Bb\u200Cc\u200Dd\u200Ee\u200Ff")
                                          << QStringLiteral("a\\u200Bb\\u200Cc\\u200Dd\\u200Ee\\u200Ff");
    // Control characters are written as backslash-u and four uppercase hex digits. A carriage
    // return is escaped too, while tab and line feed are left alone, as the last row shows.
    QTest::newRow("C0, DEL, C1") << QStringLiteral("a\u0001b\rc\u001Bd\u007Fe\u0085f\u009Bg")
                                 << QStringLiteral("a\\u0001b\\u000Dc\\u001Bd\\u007Fe\\u0085f\\u009Bg");
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a\\u2028b\\u2029c");
    QTest::newRow("byte-order mark, soft hyphen") << QStringLiteral("\uFEFFa\u00ADb") << QStringLiteral("\\uFEFFa\\u00ADb");
    // A code point above the first plane is written with a capital U and eight hex digits, and a
    // lone surrogate keeps the four-digit form.
    QTest::newRow("a tag character beyond the first plane")
        << QString::fromUcs4(U"a\U000E0041b") << QStringLiteral("a\\U000E0041b");
    QTest::newRow("half a surrogate pair") << (QStringLiteral("a") + QChar(0xD800) + u'b') << QStringLiteral("a\\uD800b");
    // What any operator may type stays as it is.
    QTest::newRow("chinese, accents, emoji") << QString::fromUcs4(U"大堂 café \U0001F600") << QString::fromUcs4(U"大堂 café \U0001F600");
    QTest::newRow("tab and line feed") << "a\tb\nc" << "a\tb\nc";
}

void TestActionJournal::hiddenCharactersAreWrittenOut()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QCOMPARE(visibleText(given), shown);
    // In the journal's file too, and for every field a client fills.
    JournalEntry e = entry(given, given);
    e.plan = 3;
    e.client = {QStringLiteral("192.0.2.7"), given};
    QString oneLine = shown;
    oneLine.replace(u'\t', u' ').replace(u'\n', u' ');
    // visibleText is applied to action, outcome and device before tabs and line feeds become
    // spaces. That is why the expected field is the shown text with those two replaced.
    QCOMPARE(formatJournalLine(e),
             QStringLiteral("2026-12-13 03:00:02.125\tschedule\t%1\t%1\t3\t192.0.2.7\t%1").arg(oneLine));
    // A line written by hand, or by an older program, is shown as safely.
    const auto back = parseJournalLine(QStringLiteral("2026-12-13 03:00:02.125\tweb\t%1\tdone").arg(given.remove(u'\t').remove(u'\n')));
    QVERIFY(back);
    QVERIFY(!back->action.contains(QChar(0x202E)));
    QCOMPARE(back->action, visibleText(back->action));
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
    // appended fires once for each successful append.
    QCOMPARE(appended.size(), 2);
}

void TestActionJournal::rotatesAndKeepsTwoOldFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.log"));
    // This is one line's length in UTF-8 plus its line feed. Every entry here formats to the same
    // length, so the limit below holds exactly three lines.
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
    // With two lines to a file, a 0 and a 1 end up in .2, a 2 and a 3 in .1, and a 4 in the
    // current file. The action names all have the same length, so the limit fits exactly.
    ActionJournal journal(path, 2 * lineBytes, 2);
    for (int k = 0; k < 5; ++k)
        journal.append(entry(QStringLiteral("a %1").arg(k)));
    // The four newest entries come oldest first, so the tail reaches into .2 for a 1.
    const QList<JournalEntry> tail = journal.tail(4);
    QCOMPARE(tail.size(), 4);
    QCOMPARE(tail.first().action, QStringLiteral("a 1"));
    QCOMPARE(tail.last().action, QStringLiteral("a 4"));
    // Asked for more lines than exist, readTailLines returns all five from the three files.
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
    // Both appends fail, yet failed is emitted only for the first, and its message names the path.
    QVERIFY(!journal.append(entry(QStringLiteral("power on"))));
    QVERIFY(!journal.append(entry(QStringLiteral("power off"))));
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("blocked")));
}

void TestActionJournal::noConfigFileMeansNoJournal()
{
    QCOMPARE(ActionJournal::pathBeside(QString()), QString());
    // An empty config path gives an empty journal path, and append then fails quietly, without a
    // failed signal.
    ActionJournal journal(ActionJournal::pathBeside(QString()));
    QSignalSpy failed(&journal, &ActionJournal::failed);
    QVERIFY(!journal.append(entry(QStringLiteral("power on"))));
    QCOMPARE(failed.size(), 0);
    // Otherwise the journal goes in the config file's folder under a fixed name.
    QCOMPARE(ActionJournal::pathBeside(QStringLiteral("/etc/quorvane/cfg.ini")),
             QStringLiteral("/etc/quorvane/quorvane-actions.log"));
}

// The Q_OBJECT class is declared in this file, so its moc output is included below; the GUI-less
// main needs only QCoreApplication.
QTEST_GUILESS_MAIN(TestActionJournal)
#include "tst_actionjournal.moc"
