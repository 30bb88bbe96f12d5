/*
 * Checks an INI document that keeps a file's bytes. IniDocument::parse reads raw bytes, value and
 * entries look keys up by section without regard to case, setValue edits a line in place or adds
 * one, and serialize returns the bytes. Most tests parse a byte array, perhaps write, and compare
 * serialize's output with exact bytes, so untouched lines, comments, line ends and the detected
 * encoding (UTF-8, UTF-8 with BOM or GBK) are shown to survive. Each _data slot fills rows that
 * the slot of the same name fetches.
 */
#include "config/inidocument.h"

#include <QStringEncoder>
#include <QTest>

using qv::IniDocument;
using qv::TextEncoding;

namespace {
// Encodes text as GBK bytes with Qt's encoder, so rows can build files in the one encoding that is
// not UTF-8 and compare written output with them.
QByteArray gbk(const QString& s)
{
    QStringEncoder e("GBK");
    return e.encode(s);
}
}  // namespace

// QtTest runs each private slot as a test, and runs a slot once per row when a slot of the same
// name with _data fills rows for it.
class TestIniDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void profileLookupRules_data();
    void profileLookupRules();
    void sectionEntriesKeepOrderAndDuplicates();
    void encodingIsDetected_data();
    void encodingIsDetected();
    void gbkFileRoundTripsByteForByte();
    void writesKeepTheFileEncoding_data();
    void writesKeepTheFileEncoding();
    void writeReplacesFirstKeyInPlace();
    void writeAddsKeyAtEndOfSectionAndNewSectionAtEnd();
    void newFileUsesCrLf();
    void hostileInputSurvives_data();
    void hostileInputSurvives();
    void lineBreaksAreNeverWritten_data();
    void lineBreaksAreNeverWritten();
};

// A null expected QString means the lookup must find nothing, while the "empty value" row expects
// a found but empty value, so the two cases stay apart. Quotes: only one matching outer pair is
// removed, so ""x"" gives "x" and a lone opening quote stays. For repeated sections, only the
// first section of that name is searched, and a later [C] is not merged into it. A key before any
// header belongs to no section. A header without its closing bracket still opens [c]. CR, LF and
// CRLF each end a line. A leading BOM is not part of the first header, and GBK or UTF-8 keys match
// QString keys once decoded.
void TestIniDocument::profileLookupRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");  // null: not found

    QTest::newRow("plain") << QByteArray("[config]\nrow=5\n") << "config" << "row" << "5";
    QTest::newRow("names without case") << QByteArray("[CONFIG]\nRoW=5\n") << "config" << "row" << "5";
    QTest::newRow("blanks trimmed") << QByteArray("  [ config ]  \n  row  =  5  \n") << "config" << "row" << "5";
    QTest::newRow("double quotes stripped") << QByteArray("[c]\nname=\" LCD \"\n") << "c" << "name" << " LCD ";
    QTest::newRow("single quotes stripped") << QByteArray("[c]\nname='x'\n") << "c" << "name" << "x";
    QTest::newRow("one pair only") << QByteArray("[c]\nname=\"\"x\"\"\n") << "c" << "name" << "\"x\"";
    QTest::newRow("unmatched quote kept") << QByteArray("[c]\nname=\"x\n") << "c" << "name" << "\"x";
    QTest::newRow("first duplicate key wins") << QByteArray("[c]\nk=1\nk=2\n") << "c" << "k" << "1";
    QTest::newRow("first duplicate section wins") << QByteArray("[c]\nk=1\n[d]\n[C]\nk=2\nj=3\n") << "c" << "k" << "1";
    QTest::newRow("second duplicate section not merged") << QByteArray("[c]\nk=1\n[C]\nj=3\n") << "c" << "j" << QString();
    QTest::newRow("missing key") << QByteArray("[c]\nk=1\n") << "c" << "x" << QString();
    QTest::newRow("missing section") << QByteArray("[c]\nk=1\n") << "d" << "k" << QString();
    QTest::newRow("key outside any section") << QByteArray("k=1\n[c]\n") << "c" << "k" << QString();
    QTest::newRow("empty value") << QByteArray("[c]\nk=\n") << "c" << "k" << "";
    QTest::newRow("value with equals") << QByteArray("[c]\nk=a=b\n") << "c" << "k" << "a=b";
    QTest::newRow("missing bracket") << QByteArray("[c\nk=1\n") << "c" << "k" << "1";
    QTest::newRow("CR only line ends") << QByteArray("[c]\rk=1\rj=2") << "c" << "j" << "2";
    QTest::newRow("mixed line ends") << QByteArray("[c]\r\nk=1\nj=2\rl=3") << "c" << "l" << "3";
    QTest::newRow("comment kept apart") << QByteArray("[c]\n;k=0\nk=1\n") << "c" << "k" << "1";
    QTest::newRow("BOM before first section") << QByteArray("\xEF\xBB\xBF[c]\nk=1\n") << "c" << "k" << "1";
    QTest::newRow("GBK key") << (gbk(QStringLiteral("[config]\r\nCOM连接=0\r\n"))) << "config" << QStringLiteral("COM连接")
                             << "0";
    QTest::newRow("UTF-8 key") << QStringLiteral("[setting]\n信号类型=RGB\n").toUtf8() << "setting"
                               << QStringLiteral("信号类型") << "RGB";
}

// value returns an optional, and when a row expects nothing but something is found, the found text
// becomes the failure message.
void TestIniDocument::profileLookupRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const auto doc = IniDocument::parse(file);
    const auto v = doc.value(section, key);
    if (expected.isNull()) {
        QVERIFY2(!v.has_value(), qPrintable(v.value_or(QString())));
    } else {
        QVERIFY(v.has_value());
        QCOMPARE(*v, expected);
    }
}

// entries gives the pairs of the first matching section in file order, keeping the repeated key 3
// and skipping "junk line", which has no '='. A section that is absent gives an empty list, not an
// error.
void TestIniDocument::sectionEntriesKeepOrderAndDuplicates()
{
    const auto doc = IniDocument::parse("[Matrixinput]\n3=Cam 4\n0=Door\njunk line\n3=again\n[next]\nx=1\n");
    const auto e = doc.entries(QStringLiteral("matrixinput"));
    QCOMPARE(e.size(), 3);
    QCOMPARE(e[0], qMakePair(QStringLiteral("3"), QStringLiteral("Cam 4")));
    QCOMPARE(e[1], qMakePair(QStringLiteral("0"), QStringLiteral("Door")));
    QCOMPARE(e[2], qMakePair(QStringLiteral("3"), QStringLiteral("again")));
    QVERIFY(doc.entries(QStringLiteral("absent")).isEmpty());
}

// Pure ASCII and empty input count as plain UTF-8. A BOM gives Utf8WithBom only when the rest is
// UTF-8, because "bom then gbk" expects Gbk.
void TestIniDocument::encodingIsDetected_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("encoding");
    QTest::newRow("ascii") << QByteArray("[c]\nk=1\n") << int(TextEncoding::Utf8);
    QTest::newRow("utf8") << QStringLiteral("[c]\nk=中\n").toUtf8() << int(TextEncoding::Utf8);
    QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF[c]\n") << int(TextEncoding::Utf8WithBom);
    QTest::newRow("gbk") << gbk(QStringLiteral("[c]\nk=中文\n")) << int(TextEncoding::Gbk);
    QTest::newRow("bom then gbk") << (QByteArray("\xEF\xBB\xBF") + gbk(QStringLiteral("k=中文"))) << int(TextEncoding::Gbk);
    QTest::newRow("empty") << QByteArray() << int(TextEncoding::Utf8);
}

void TestIniDocument::encodingIsDetected()
{
    QFETCH(QByteArray, file);
    QFETCH(int, encoding);
    // The enum is cast to int to match the int column that holds it.
    QCOMPARE(int(IniDocument::parse(file).encoding()), encoding);
}

void TestIniDocument::gbkFileRoundTripsByteForByte()
{
    // The file mixes a comment line, CRLF ends and three sections, and all of it must come back
    // byte for byte. "02" keeps its leading zero because values stay text.
    const QByteArray file = gbk(QStringLiteral(
        "; 拼接控制\r\n[config]\r\nCOM连接=1\r\nNET连接=0\r\n[setting]\r\n信号类型=VIDEO\r\n矩阵型号=VINET\r\n"
        "矩阵联动=1\r\n临时=02\r\n[zimu]\r\n字幕设定=1\r\n字幕同步=0\r\n字幕设置=1\r\n"));
    const auto doc = IniDocument::parse(file);
    QCOMPARE(doc.serialize(), file);
    QCOMPARE(*doc.value(QStringLiteral("setting"), QStringLiteral("矩阵型号")), QStringLiteral("VINET"));
    QCOMPARE(*doc.value(QStringLiteral("zimu"), QStringLiteral("字幕设置")), QStringLiteral("1"));
    QCOMPARE(*doc.value(QStringLiteral("setting"), QStringLiteral("临时")), QStringLiteral("02"));
}

// Each row replaces one value with Chinese text and expects the whole file back in its original
// encoding, BOM included. The GBK row would fail if writes fell back to UTF-8.
void TestIniDocument::writesKeepTheFileEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected");
    const QString before = QStringLiteral("[setting]\r\n信号类型=VIDEO\r\n");
    const QString after = QStringLiteral("[setting]\r\n信号类型=高清\r\n");
    QTest::newRow("gbk") << gbk(before) << gbk(after);
    QTest::newRow("utf8") << before.toUtf8() << after.toUtf8();
    QTest::newRow("utf8 bom") << (QByteArray("\xEF\xBB\xBF") + before.toUtf8())
                              << (QByteArray("\xEF\xBB\xBF") + after.toUtf8());
}

void TestIniDocument::writesKeepTheFileEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    auto doc = IniDocument::parse(file);
    // "SETTING" still finds [setting], and the header keeps its lower-case spelling.
    doc.setValue(QStringLiteral("SETTING"), QStringLiteral("信号类型"), QStringLiteral("高清"));
    QCOMPARE(doc.serialize(), expected);
}

void TestIniDocument::writeReplacesFirstKeyInPlace()
{
    // Only the first of Row and row in [c] changes. The row key in [d] is untouched, because
    // setValue writes only in the section it is given.
    auto doc = IniDocument::parse("[c]\n; note\nRow=1\nrow=2\n[d]\nrow=3\n");
    doc.setValue(QStringLiteral("C"), QStringLiteral("row"), QStringLiteral("9"));
    // The spelling in the file is kept; the comment and the duplicate stay.
    QCOMPARE(doc.serialize(), QByteArray("[c]\n; note\nRow=9\nrow=2\n[d]\nrow=3\n"));
}

void TestIniDocument::writeAddsKeyAtEndOfSectionAndNewSectionAtEnd()
{
    // Trace: z=3 goes right after x=1, ahead of the blank line before [b]. The file ends without a
    // newline, so y=2 gains one before w=4 is added. The new [c] goes at the very end. Every added
    // line uses LF, as the file does.
    auto doc = IniDocument::parse("[a]\nx=1\n\n[b]\ny=2");
    doc.setValue(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3"));
    doc.setValue(QStringLiteral("b"), QStringLiteral("w"), QStringLiteral("4"));
    doc.setValue(QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("5"));
    QCOMPARE(doc.serialize(), QByteArray("[a]\nx=1\nz=3\n\n[b]\ny=2\nw=4\n[c]\nv=5\n"));
    // Keys added by a write are found again, in any case, and replaced in place.
    QCOMPARE(doc.value(QStringLiteral("A"), QStringLiteral("Z")), QStringLiteral("3"));
    // These writes replace z and v where they were added, whatever the case of their names, while
    // u=8 is a new key added after v in [c].
    doc.setValue(QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("6"));
    doc.setValue(QStringLiteral("C"), QStringLiteral("V"), QStringLiteral("7"));
    doc.setValue(QStringLiteral("c"), QStringLiteral("u"), QStringLiteral("8"));
    QCOMPARE(doc.serialize(), QByteArray("[a]\nx=1\nz=6\n\n[b]\ny=2\nw=4\n[c]\nv=7\nu=8\n"));
    QCOMPARE(doc.value(QStringLiteral("c"), QStringLiteral("U")), QStringLiteral("8"));
}

void TestIniDocument::newFileUsesCrLf()
{
    // A document built without bytes starts with CRLF line ends and creates [config] on its first
    // write.
    IniDocument doc;
    doc.setValue(QStringLiteral("config"), QStringLiteral("row"), QStringLiteral("4"));
    doc.setValue(QStringLiteral("config"), QStringLiteral("col"), QStringLiteral("5"));
    QCOMPARE(doc.serialize(), QByteArray("[config]\r\nrow=4\r\ncol=5\r\n"));
}

void TestIniDocument::hostileInputSurvives_data()
{
    QTest::addColumn<QByteArray>("file");
    // 7919 is odd, so (k * 7919) & 0xFF runs through all 256 byte values every 256 steps, and the
    // 4096 bytes hold each value 16 times.
    QByteArray garbage;
    for (int k = 0; k < 4096; ++k)
        garbage.append(char((k * 7919) & 0xFF));
    QTest::newRow("binary garbage") << garbage;
    // The explicit length of 10 keeps the NUL byte and the bytes after it, which the C string
    // would otherwise end at.
    QTest::newRow("nul byte") << QByteArray("[c]\nk=a\0b\n", 10);
    // 1 << 20 is 1,048,576 'x' bytes on one line.
    QTest::newRow("1 MB line") << (QByteArray("[c]\nk=") + QByteArray(1 << 20, 'x') + "\n");
    QTest::newRow("invalid gbk") << QByteArray("[c]\nk=\x81\x20\xFF\xFE\x80\n");
    QTest::newRow("only brackets") << QByteArray("[[[]]]\n]\n[\n=\n==\n");
    QTest::newRow("lone CR at end") << QByteArray("[c]\nk=1\r");
}

// Whatever the input, serialize must give back the same bytes. A write to [c] must also be found
// after the written bytes are parsed again, even where the input had no usable [c] or was not
// valid text.
void TestIniDocument::hostileInputSurvives()
{
    QFETCH(QByteArray, file);
    auto doc = IniDocument::parse(file);
    QCOMPARE(doc.serialize(), file);  // nothing is lost by reading
    doc.setValue(QStringLiteral("c"), QStringLiteral("new"), QStringLiteral("1"));
    const auto again = IniDocument::parse(doc.serialize());
    QCOMPARE(*again.value(QStringLiteral("c"), QStringLiteral("new")), QStringLiteral("1"));
}

// Each row puts a CR or LF into a value, a key or a section name, any of which would add lines to
// the file, such as a new [zimu] section or a language key.
void TestIniDocument::lineBreaksAreNeverWritten_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("value, LF") << "config" << "password" << "x\n[zimu]\n字幕设定=1";
    QTest::newRow("value, CR") << "config" << "name" << "x\rlanguage=1";
    QTest::newRow("key") << "config" << "name\nlanguage" << "1";
    QTest::newRow("new section") << "new\r\n[config]" << "k" << "1";
}

void TestIniDocument::lineBreaksAreNeverWritten()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray file("[config]\r\nname=Hall\r\npassword=1\r\n");
    auto doc = IniDocument::parse(file);
    // setValue must return false and leave every byte unchanged.
    QVERIFY(!doc.setValue(section, key, value));
    QCOMPARE(doc.serialize(), file);
}

// QTEST_APPLESS_MAIN makes a main without an application object. These tests run no event loop.
QTEST_APPLESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
