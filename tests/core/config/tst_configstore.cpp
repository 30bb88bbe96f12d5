/*
 * Checks ConfigStore, which reads typed values with defaults from an INI file and writes them
 * back. The tests cover the text parseInteger accepts, typed reads, and creating the file and its
 * folders on the first write. They also cover leaving the file alone when a value is unchanged,
 * Batch collecting writes into one file replacement, and keeping the file's encoding and line
 * endings. Further tests cover seeing edits made by others between calls and refusing values the
 * file cannot hold. inodeOf tells whether the file was replaced, and a separate writer program is
 * killed mid-save to show that a half-written file never appears.
 */
#include "config/configstore.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace qv;

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// An absent or unopenable file reads as empty bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Every replacement of the file makes a new one.
ino_t inodeOf(const QString& path)
{
    // Returns 0 when stat fails, which is why the first inode is checked to be nonzero.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
}  // namespace

class TestConfigStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void integerText_data();
    void integerText();
    void typedReads_data();
    void typedReads();
    void missingFileGivesDefaultsAndFirstWriteCreatesIt_data();
    void missingFileGivesDefaultsAndFirstWriteCreatesIt();
    void everyWriteReachesTheFile();
    void aValueTheFileHoldsIsNotWrittenAgain();
    void batchWritesTheFileOnce();
    void failedWriteKeepsOldFileAndSaysWhy();
    void gbkFileWrittenBackInGbk();
    void killedWriterNeverLeavesAHalfFile();
    void readsSeeEditsMadeMeanwhile_data();
    void readsSeeEditsMadeMeanwhile();
    void writesKeepOtherWritersKeys();
    void batchKeepsAnEditMadeDuringIt();
    void hostileValues_data();
    void hostileValues();
    void aRefusedValueFailsItsBatch();
};

void TestConfigStore::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "42" << true << 42;
    QTest::newRow("negative") << "-7" << true << -7;
    QTest::newRow("plus") << "+7" << true << 7;
    // Hex takes a 0x or 0X prefix or a dollar sign, with digits in either case.
    QTest::newRow("hex 0x") << "0x1F" << true << 31;
    QTest::newRow("hex 0X upper") << "0XfF" << true << 255;
    QTest::newRow("hex dollar") << "$10" << true << 16;
    // Leading zeros and blanks around the digits are accepted.
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("blanks around") << " 5 " << true << 5;
    // Hex text is read as 32 bits and then taken as signed, so all ones gives -1. Decimal text
    // must fit an int: 2147483647 passes and 2147483648 is refused.
    QTest::newRow("hex wraps to signed") << "0xFFFFFFFF" << true << -1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << " " << false << 0;
    QTest::newRow("letters") << "A1" << false << 0;
    QTest::newRow("trailing junk") << "12abc" << false << 0;
    QTest::newRow("bare 0x") << "0x" << false << 0;
    // Eleven digits overflow int, and the text is refused rather than clipped.
    QTest::newRow("too large") << "99999999999" << false << 0;
    // Only ASCII digits count, so full-width and Arabic-Indic digits are refused.
    QTest::newRow("fullwidth digits") << QStringLiteral("１２") << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("nine digits") << "999999999" << true << 999999999;
    QTest::newRow("largest int") << "2147483647" << true << 2147483647;
    QTest::newRow("one past the largest") << "2147483648" << false << 0;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0663\u0664") << false << 0;
}

void TestConfigStore::integerText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto v = parseInteger(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, value);
}

void TestConfigStore::typedReads_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("asString");
    QTest::addColumn<int>("asInt");    // fallback 77
    QTest::addColumn<bool>("asBool");  // fallback true
    // A null line leaves the section without the key, so every read gives its fallback.
    QTest::newRow("missing") << QByteArray() << "dflt" << 77 << true;
    QTest::newRow("zero") << QByteArray("k=0") << "0" << 0 << false;
    QTest::newRow("one") << QByteArray("k=1") << "1" << 1 << true;
    // A bool is true for any nonzero integer. Text that is not an integer falls back, as yes and
    // the empty value show.
    QTest::newRow("two is true") << QByteArray("k=2") << "2" << 2 << true;
    QTest::newRow("hex zero is false") << QByteArray("k=0x0") << "0x0" << 0 << false;
    QTest::newRow("unreadable") << QByteArray("k=yes") << "yes" << 77 << true;
    QTest::newRow("empty value") << QByteArray("k=") << "" << 77 << true;
    // Surrounding double quotes are dropped before the value is read.
    QTest::newRow("quoted number") << QByteArray("k=\"5\"") << "5" << 5 << true;
}

void TestConfigStore::typedReads()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, asString);
    QFETCH(int, asInt);
    QFETCH(bool, asBool);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[s]\n" + line + "\n");
    ConfigStore store(path);
    const QString s = QStringLiteral("s"), k = QStringLiteral("k");
    QCOMPARE(store.get(StringKey{s, k, QStringLiteral("dflt")}), asString);
    QCOMPARE(store.get(IntKey{s, k, 77}), asInt);
    QCOMPARE(store.get(BoolKey{s, k, true}), asBool);
}

void TestConfigStore::missingFileGivesDefaultsAndFirstWriteCreatesIt_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("in an existing folder") << "cfg.ini";
    // A first start from an installed program: ~/.config/quorvane is not there yet.
    QTest::newRow("in folders not made yet") << ".config/quorvane/cfg.ini";
}

void TestConfigStore::missingFileGivesDefaultsAndFirstWriteCreatesIt()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    const QString path = dir.filePath(relativePath);
    ConfigStore store(path);
    QVERIFY(!store.fileExisted());
    // Defaults come back when there is no file, and reading them does not create it.
    QCOMPARE(store.get(keys::Row), 3);
    QCOMPARE(store.get(keys::NetLink), true);
    QCOMPARE(store.get(keys::Caption), QStringLiteral("Quorvane "));
    QCOMPARE(store.get(mapEntryKey(MapId::Hdmi, 900)), 900);
    QCOMPARE(store.get(keys::sceneName(16)), QStringLiteral("scene16"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(store.set(keys::Row, 15));
    // A new file gets CRLF line endings and holds only the section and the key written.
    QCOMPARE(readFile(path), QByteArray("[config]\r\nrow=15\r\n"));
}

void TestConfigStore::aValueTheFileHoldsIsNotWrittenAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[config]\r\nname=Hall\r\nrow=4\r\n");
    ConfigStore store(path);
    const ino_t first = inodeOf(path);
    QVERIFY(first != 0);
    {
        ConfigStore::Batch batch(store);
        QVERIFY(store.set(keys::Name, QStringLiteral("Hall")));
        QVERIFY(store.set(keys::Row, 4));
        // Values equal to what the file holds count as success without touching the file, inside a
        // batch or outside one.
        QVERIFY(batch.commit());
    }
    QVERIFY(store.set(keys::Name, QStringLiteral("Hall")));
    QCOMPARE(inodeOf(path), first);  // not replaced
    // A key the file does not hold is written, even at its default.
    QVERIFY(store.set(keys::Col, 3));
    QCOMPARE(readFile(path), QByteArray("[config]\r\nname=Hall\r\nrow=4\r\ncol=3\r\n"));
    const ino_t second = inodeOf(path);
    QVERIFY(second != first);
    QVERIFY(store.set(keys::Name, QStringLiteral("Atrium")));
    // Each real change replaces the file with a new one, hence a new inode every time.
    QVERIFY(inodeOf(path) != second);
    QCOMPARE(ConfigStore(path).get(keys::Name), QStringLiteral("Atrium"));
}

void TestConfigStore::everyWriteReachesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[setting]\ncom port=1\n");
    ConfigStore store(path);
    QVERIFY(store.set(keys::ComPort, 3));
    QVERIFY(store.set(keys::AutoOpenPort, true));
    QVERIFY(store.set(keys::VideoId, QStringLiteral("07")));
    // This file uses LF endings, and writes keep them. Changed keys stay in place, new keys go to
    // the end of their section, and true is written as 1.
    QCOMPARE(readFile(path), QByteArray("[setting]\ncom port=3\nauto open port=1\nvideo_id=07\n"));
    ConfigStore again(path);
    QCOMPARE(again.get(keys::ComPort), 3);
    QCOMPARE(again.get(keys::AutoOpenPort), true);
}

void TestConfigStore::batchWritesTheFileOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[config]\nrow=3\n");
    ConfigStore store(path);
    {
        ConfigStore::Batch batch(store);
        // Entry k of every map gets kMapEntries + 1 - k, reversing the order: entry 1 gets 900 and
        // entry 900 gets 1, as read back below.
        for (MapId map : kMapIds) {
            store.set(mapCustomerKey(map), true);
            for (int k = 1; k <= kMapEntries; ++k)
                store.set(mapEntryKey(map, k), kMapEntries + 1 - k);
        }
        QCOMPARE(readFile(path), QByteArray("[config]\nrow=3\n"));  // nothing on disk yet
        QCOMPARE(store.get(mapEntryKey(MapId::Dvi, 1)), 900);        // but readable at once
    }
    // No commit was called, yet leaving the batch's scope wrote everything, and row, which the
    // batch never set, survives.
    ConfigStore again(path);
    QCOMPARE(again.get(mapEntryKey(MapId::Av, 1)), 900);
    QCOMPARE(again.get(mapEntryKey(MapId::Hdmi, 900)), 1);
    QCOMPARE(again.get(mapCustomerKey(MapId::Vga)), true);
    QCOMPARE(again.get(keys::Row), 3);
}

void TestConfigStore::failedWriteKeepsOldFileAndSaysWhy()
{
    QTemporaryDir dir;
    // A file where the folder should be: no folder can be made, even by root.
    writeFile(dir.filePath(QStringLiteral("not-a-folder")), "x");
    const QString path = dir.filePath(QStringLiteral("not-a-folder/cfg.ini"));
    ConfigStore store(path);
    QVERIFY(!store.set(keys::Row, 4));
    QVERIFY(!store.lastError().isEmpty());
    QCOMPARE(store.get(keys::Row), 4);  // memory keeps the value for this run
}

void TestConfigStore::gbkFileWrittenBackInGbk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    QStringEncoder gbk("GBK");
    writeFile(path, gbk.encode(QStringLiteral("[config]\r\nCOM连接=1\r\nNET连接=0\r\n[setting]\r\n信号类型=VIDEO\r\n")));
    ConfigStore store(path);
    QCOMPARE(store.encoding(), TextEncoding::Gbk);
    QCOMPARE(store.get(keys::ComLink), true);
    QCOMPARE(store.get(keys::NetLink), false);
    QCOMPARE(store.get(keys::SignalType), QStringLiteral("VIDEO"));
    // With the file read as GBK, the two new keys are appended to the setting section in GBK with
    // CRLF endings, and the earlier bytes are left as they were.
    QVERIFY(store.set(keys::MatrixLinkage, true));
    QVERIFY(store.set(keys::MatrixModel, QStringLiteral("老3000")));
    QCOMPARE(readFile(path),
             gbk.encode(QStringLiteral("[config]\r\nCOM连接=1\r\nNET连接=0\r\n[setting]\r\n信号类型=VIDEO\r\n"
                                       "矩阵联动=1\r\n矩阵型号=老3000\r\n")));
}

void TestConfigStore::killedWriterNeverLeavesAHalfFile()
{
    // The writer saves all 3,600 map keys over and over, each time with one
    // generation number; it is killed at random moments while it rewrites the
    // file. Whatever it left must be there, parse and hold one generation
    // throughout. The kill waits for its first save: a slow machine would
    // otherwise kill it before any write, and the test would try nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    const QString writer = QStringLiteral(QV_BIN_DIR "/qv_config_writer");
    QVERIFY2(QFile::exists(writer), qPrintable(writer));
    // The same path serves every round, so a round may start from the file the previous round
    // left.
    for (int round = 0; round < 8; ++round) {
        QProcess p;
        // Each round's writer gets round * 1000 as its base, so a generation above that shows the
        // file came from this round's saves and not from an earlier one.
        p.start(writer, {path, QString::number(round * 1000)});
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForReadyRead(60000));
        QTest::qWait(QRandomGenerator::global()->bounded(140));
        p.kill();
        p.waitForFinished();
        QVERIFY2(QFile::exists(path), "a killed writer left no file");
        ConfigStore store(path);
        const int generation = store.get(mapEntryKey(MapId::Av, 1));
        for (MapId map : kMapIds) {
            // Every 37th entry of each map is sampled, plus the last.
            for (int k = 1; k <= kMapEntries; k += 37)
                QCOMPARE(store.get(mapEntryKey(map, k)), generation);
            QCOMPARE(store.get(mapEntryKey(map, kMapEntries)), generation);
        }
        QVERIFY(generation > round * 1000);
    }
}

void TestConfigStore::readsSeeEditsMadeMeanwhile_data()
{
    QTest::addColumn<QByteArray>("edited");  // empty: the file is removed
    QTest::addColumn<bool>("keepTime");      // the editor puts the old modification time back
    QTest::addColumn<int>("row");
    QTest::newRow("same size, at once") << QByteArray("[config]\r\nrow=4\r\n") << false << 4;
    QTest::newRow("same size, old time kept") << QByteArray("[config]\r\nrow=5\r\n") << true << 5;
    QTest::newRow("longer") << QByteArray("[config]\r\nrow=12\r\n") << false << 12;
    // Once the file is removed, reads fall back to the defaults.
    QTest::newRow("removed: the defaults") << QByteArray() << false << 3;
}

void TestConfigStore::readsSeeEditsMadeMeanwhile()
{
    QFETCH(QByteArray, edited);
    QFETCH(bool, keepTime);
    QFETCH(int, row);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[config]\r\nrow=7\r\n");
    // The file's time is set an hour back so that a rewrite now changes it. The keepTime row puts
    // the old time back to show that a same-size edit is seen even when the time does not move.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // A const store still returns the edited value below, so the reread happens inside get.
    const ConfigStore store(path);
    QCOMPARE(store.get(keys::Row), 7);
    if (edited.isEmpty()) {
        QVERIFY(QFile::remove(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));  // rewritten in place, as a plain editor does
        f.write(edited);
        f.flush();
        if (keepTime)
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QCOMPARE(store.get(keys::Row), row);
}

void TestConfigStore::writesKeepOtherWritersKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[config]\r\nrow=3\r\ncol=3\r\n");
    ConfigStore first(path);
    ConfigStore second(path);
    // Each set works from the file as it is on disk, so one store's write keeps what the other
    // wrote. second sees row 5, and first's later write keeps col 7.
    QVERIFY(first.set(keys::Row, 5));
    QCOMPARE(second.get(keys::Row), 5);
    QVERIFY(second.set(keys::Col, 7));
    QVERIFY(first.set(keys::Name, QStringLiteral("Hall")));
    QCOMPARE(first.get(keys::Col), 7);
    QCOMPARE(readFile(path), QByteArray("[config]\r\nrow=5\r\ncol=7\r\nname=Hall\r\n"));
}

void TestConfigStore::batchKeepsAnEditMadeDuringIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[config]\r\nrow=3\r\n");
    ConfigStore store(path);
    {
        ConfigStore::Batch batch(store);
        // Within the batch, reads combine the file as it is now with the pending writes on top. At
        // the end, the pending row and col are laid over the last outside edit, which keeps its
        // new setting section.
        store.set(keys::Row, 5);
        writeFile(path, "[config]\r\nrow=3\r\nname=Hall\r\n");
        QCOMPARE(store.get(keys::Name), QStringLiteral("Hall"));  // seen at once
        QCOMPARE(store.get(keys::Row), 5);                        // with our write still on top
        store.set(keys::Col, 6);
        writeFile(path, "[config]\r\nrow=3\r\nname=Hall\r\n[setting]\r\nmodel=FIR\r\n");
    }
    QCOMPARE(readFile(path), QByteArray("[config]\r\nrow=5\r\nname=Hall\r\ncol=6\r\n[setting]\r\nmodel=FIR\r\n"));
}

void TestConfigStore::hostileValues_data()
{
    using R = ConfigStore::Refusal;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");  // setExact(), as the password change writes
    QTest::addColumn<int>("refusal");
    const QByteArray utf8("[config]\r\nname=Hall\r\nlanguage=0\r\n");
    const QByteArray gbk = QStringEncoder("GBK").encode(QStringLiteral("[config]\r\nname=大厅\r\nlanguage=0\r\n"));
    const QString nul(QChar(0));
    // Whatever follows a line break would be read as keys of its own.
    QTest::newRow("line feed") << utf8 << "x\n[zimu]\nlanguage=1" << false << int(R::ControlCharacter);
    QTest::newRow("carriage return") << utf8 << "x\r[zimu]" << false << int(R::ControlCharacter);
    QTest::newRow("CR LF, exact") << utf8 << "x\r\nlanguage=1" << true << int(R::ControlCharacter);
    // set refuses tabs, NUL, DEL, next-line and the Unicode line and paragraph separators as
    // control characters, in either encoding.
    QTest::newRow("tab") << utf8 << "a\tb" << false << int(R::ControlCharacter);
    QTest::newRow("NUL") << utf8 << nul + "ab" << false << int(R::ControlCharacter);
    QTest::newRow("DEL") << utf8 << "a\x7F" << false << int(R::ControlCharacter);
    QTest::newRow("next line U+0085") << utf8 << QStringLiteral("a\u0085b") << false << int(R::ControlCharacter);
    QTest::newRow("line separator U+2028") << utf8 << QStringLiteral("a\u2028b") << false << int(R::ControlCharacter);
    QTest::newRow("paragraph separator U+2029, GBK") << gbk << QStringLiteral("a\u2029b") << false
                                                     << int(R::ControlCharacter);
    QTest::newRow("plain") << utf8 << "LCD WALL 2" << false << int(R::None);
    QTest::newRow("Chinese in GBK") << gbk << QStringLiteral("大堂") << true << int(R::None);
    QTest::newRow("emoji in UTF-8, exact") << utf8 << QStringLiteral("a😀") << true << int(R::None);
    // setExact(): only what reads back as typed.
    QTest::newRow("emoji in GBK") << gbk << QStringLiteral("a😀") << true << int(R::NotInEncoding);
    // setExact also refuses characters the file's encoding cannot hold, blanks at either end (the
    // ideographic blank included), and matching quotes around the whole value.
    QTest::newRow("Hangul in GBK") << gbk << QStringLiteral("한a") << true << int(R::NotInEncoding);
    QTest::newRow("leading blank") << utf8 << " abc" << true << int(R::OuterBlanks);
    QTest::newRow("trailing blank") << gbk << "abc " << true << int(R::OuterBlanks);
    QTest::newRow("ideographic blank") << gbk << QStringLiteral("abc　") << true << int(R::OuterBlanks);
    QTest::newRow("double quotes") << utf8 << "\"abc\"" << true << int(R::EnclosingQuotes);
    QTest::newRow("single quotes") << utf8 << "'x'" << true << int(R::EnclosingQuotes);
    // Quotes that differ or stand alone pass, and so do inner blanks and equals signs.
    QTest::newRow("mixed quotes are kept") << utf8 << "\"abc'" << true << int(R::None);
    QTest::newRow("one quote is kept") << utf8 << "\"" << true << int(R::None);
    QTest::newRow("inner blanks and equals kept") << utf8 << "a b=c" << true << int(R::None);
    QTest::newRow("empty") << utf8 << "" << true << int(R::None);
}

void TestConfigStore::hostileValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(int, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, file);
    ConfigStore store(path);
    const QString before = store.get(keys::Name);
    const bool taken = exact ? store.setExact(keys::Name, value) : store.set(keys::Name, value);
    // lastRefusal is None after a value is taken, and the row's reason otherwise.
    QCOMPARE(int(store.lastRefusal()), taken ? int(ConfigStore::Refusal::None) : refusal);
    QCOMPARE(taken, refusal == int(ConfigStore::Refusal::None));
    ConfigStore again(path);
    // A line break that got through would have added language=1.
    QCOMPARE(again.get(keys::Language), 0);  // nothing slipped in behind a line break
    if (taken) {
        QCOMPARE(again.get(keys::Name), value);
        return;
    }
    QCOMPARE(readFile(path), file);                // the file as it was
    QCOMPARE(store.get(keys::Name), before);       // and the value in memory too
    QVERIFY(store.lastError(true).startsWith(QStringLiteral("[config] name: ")));
    // The two message forms differ; in the second, the key is followed by a full-width colon.
    QVERIFY(store.lastError(false).startsWith(QStringLiteral("[config] name：")));
    QVERIFY(store.lastError(true) != store.lastError(false));
    // canHold reports false only for control characters, so the encoding, blank and quote refusals
    // come from setExact alone.
    QCOMPARE(again.canHold(keys::Name, value), refusal != int(ConfigStore::Refusal::ControlCharacter));
}

void TestConfigStore::aRefusedValueFailsItsBatch()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    writeFile(path, "[config]\r\nname=a\tb\r\n");
    ConfigStore store(path);
    // A value the key already holds goes back as it is, control character and all.
    QVERIFY(store.set(keys::Name, QStringLiteral("a\tb")));
    {
        ConfigStore::Batch batch(store);
        QVERIFY(store.set(keys::Row, 4));
        // The refused value does not stop the batch: row and col are still written and scene2
        // keeps its default, yet commit reports failure.
        QVERIFY(!store.set(keys::sceneName(2), QStringLiteral("Lobby\n[config]\nrow=9")));
        QVERIFY(store.set(keys::Col, 5));
        QVERIFY(!batch.commit());
    }
    // The message names the section and key of the refused value.
    QCOMPARE(store.lastError(true), QStringLiteral("[scene] scene2: cfg.ini cannot hold a line break or another control character."));
    ConfigStore again(path);
    QCOMPARE(again.get(keys::Row), 4);
    QCOMPARE(again.get(keys::Col), 5);
    QCOMPARE(again.get(keys::sceneName(2)), QStringLiteral("scene2"));
    // The next batch starts clean.
    ConfigStore::Batch next(store);
    QVERIFY(store.set(keys::Row, 6));
    QVERIFY(next.commit());
}

QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_configstore.moc"
