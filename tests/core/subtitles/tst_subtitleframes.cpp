/*
 * Checks the plans built for sending subtitle text and the sync frame, compared line by line
 * through Plan::toLines. A text becomes one 15-byte frame per six UTF-16 code units. Each frame is
 * followed by its log line and, for text frames, a 500 ms pause. A summary frame then carries
 * every frame's check, the byte count and its own check. memoLength and fittingPrefix count text
 * differently, one or two bytes per character against kMemoLimitBytes, and are tested apart from
 * the frames.
 */
#include "subtitles/subtitleframes.h"

#include <QTest>

using namespace qv;
using namespace qv::subtitles;

namespace {

// One frame to the wall port and its log line, which is always written.
QStringList frame(const QString& hex)
{
    // The log line repeats the frame with commas in place of spaces. QString(hex) makes a copy of
    // the const argument so replace can change it.
    return {QStringLiteral("write wall ") + hex, QStringLiteral("log ") + QString(hex).replace(u' ', u',')};
}
QStringList textFrame(const QString& hex)
{
    // Text frames get a 500 ms pause after their log line; the summary built by frame() has none,
    // so a plan ends on its log line.
    return frame(hex) << QStringLiteral("pause 500");
}

}  // namespace

class TestSubtitleFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serialPlans_data();
    void serialPlans();
    void networkLink();
    void networkWithoutClientStillLogsAndWaits();
    void elevenChunksAreRefusedBeforeSending();
    void memoLength_data();
    void memoLength();
    void pasteIsCutAtTheLimit_data();
    void pasteIsCutAtTheLimit();
    void syncFrame();
};

void TestSubtitleFrames::serialPlans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("plan");

    // An empty text sends only the summary, with no checks, length 0 and its own check 0xFF.
    QTest::newRow("empty") << QString() << frame("37 FF 00 00 00 00 00 00 00 00 00 00 00 00 FF");
    // "A" and "B" go out as UTF-16LE 41 00 42 00, zero-padded, with check 0x83. The summary
    // carries that check, length 4, and 0xFF + 0x83 + 0x04 modulo 256 = 0x86.
    QTest::newRow("AB") << QStringLiteral("AB")
                        << textFrame("37 00 41 00 42 00 00 00 00 00 00 00 00 00 83")
                               + frame("37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86");
    // Seven code units need two frames, the second starting at text byte 0x0C. The summary's 0x0E
    // bytes are 7 × 2.
    QTest::newRow("ABCDE and a line break, check wraps")
        << QStringLiteral("ABCDE\r\n")
        << textFrame("37 00 41 00 42 00 43 00 44 00 45 00 0D 00 5C")
               + textFrame("37 0C 0A 00 00 00 00 00 00 00 00 00 00 00 16")
               + frame("37 FF 5C 16 00 00 00 00 00 00 00 00 0E 00 7F");
    QTest::newRow("CJK") << QString(QChar(0x4E2D))
                         << textFrame("37 00 2D 4E 00 00 00 00 00 00 00 00 00 00 7B")
                                + frame("37 FF 7B 00 00 00 00 00 00 00 00 00 02 00 7C");
    // U+00B0 is sent as B0 00: the frames use two bytes per code unit whatever the character.
    QTest::newRow("degree sign is two text bytes")
        << QString(QChar(0x00B0))
        << textFrame("37 00 B0 00 00 00 00 00 00 00 00 00 00 00 B0")
               + frame("37 FF B0 00 00 00 00 00 00 00 00 00 02 00 B1");
    QTest::newRow("two lines") << QStringLiteral("A\r\nB")
                               << textFrame("37 00 41 00 0D 00 0A 00 42 00 00 00 00 00 9A")
                                      + frame("37 FF 9A 00 00 00 00 00 00 00 00 00 08 00 A1");
    // A character outside the BMP is sent as its two surrogates, so it takes four text bytes.
    QTest::newRow("surrogate pair is two code units")
        << QString::fromUcs4(U"\U0001F600")
        << textFrame("37 00 3D D8 00 DE 00 00 00 00 00 00 00 00 F3")
               + frame("37 FF F3 00 00 00 00 00 00 00 00 00 04 00 F6");
    // 60 characters fill ten chunks exactly: no padding, every summary slot used.
    QTest::newRow("exactly ten chunks")
        << QStringLiteral("0123456789").repeated(6)
        << textFrame("37 00 30 00 31 00 32 00 33 00 34 00 35 00 2F")
               + textFrame("37 0C 36 00 37 00 38 00 39 00 30 00 31 00 4B")
               + textFrame("37 18 32 00 33 00 34 00 35 00 36 00 37 00 53")
               + textFrame("37 24 38 00 39 00 30 00 31 00 32 00 33 00 5B")
               + textFrame("37 30 34 00 35 00 36 00 37 00 38 00 39 00 77")
               + textFrame("37 3C 30 00 31 00 32 00 33 00 34 00 35 00 6B")
               + textFrame("37 48 36 00 37 00 38 00 39 00 30 00 31 00 87")
               + textFrame("37 54 32 00 33 00 34 00 35 00 36 00 37 00 8F")
               + textFrame("37 60 38 00 39 00 30 00 31 00 32 00 33 00 97")
               + textFrame("37 6C 34 00 35 00 36 00 37 00 38 00 39 00 B3")
               + frame("37 FF 2F 4B 53 5B 77 6B 87 8F 97 B3 78 00 E1");
}

void TestSubtitleFrames::serialPlans()
{
    QFETCH(QString, text);
    QFETCH(QStringList, plan);
    Plan p;
    // A default WallLink produces the "write wall" lines of the table. For the ten-chunk row, the
    // summary check 0xE1 is 0xFF, the ten checks and the length 0x78 summed to 1505, modulo 256.
    buildSubtitleText(p, WallLink{}, text);
    QCOMPARE(p.toLines(), plan);
}

void TestSubtitleFrames::networkLink()
{
    WallLink link;
    link.mode = LinkMode::Network;
    // With a network client, each frame is written as "write net" and followed by a 100 ms pause
    // before its log line. The 500 ms pause still follows text frames only.
    link.networkClient = true;
    Plan p;
    buildSubtitleText(p, link, QStringLiteral("AB"));
    QCOMPARE(p.toLines(), (QStringList{"write net 37 00 41 00 42 00 00 00 00 00 00 00 00 00 83", "pause 100",
                                       "log 37,00,41,00,42,00,00,00,00,00,00,00,00,00,83", "pause 500",
                                       "write net 37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86", "pause 100",
                                       "log 37,FF,83,00,00,00,00,00,00,00,00,00,04,00,86"}));
}

void TestSubtitleFrames::networkWithoutClientStillLogsAndWaits()
{
    WallLink link;
    // Network mode without a client writes nothing and drops the 100 ms pauses, but the log lines
    // and the 500 ms pause remain.
    link.mode = LinkMode::Network;
    Plan p;
    buildSubtitleText(p, link, QStringLiteral("AB"));
    QCOMPARE(p.toLines(), (QStringList{"log 37,00,41,00,42,00,00,00,00,00,00,00,00,00,83", "pause 500",
                                       "log 37,FF,83,00,00,00,00,00,00,00,00,00,04,00,86"}));
}

void TestSubtitleFrames::elevenChunksAreRefusedBeforeSending()
{
    Plan p;
    // 61 characters need ceil(61 / 6) = 11 frames, one more than the summary has slots for. So the
    // plan holds only the error line and no frame is written.
    buildSubtitleText(p, WallLink{}, QString(61, u'x'));
    QCOMPARE(p.toLines(), QStringList{"error subtitle text too long: 61 characters need 11 frames, at most 10 fit "
                                      "(60 characters)"});
}

void TestSubtitleFrames::memoLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    // memoLength counts ASCII as one byte and other characters as two, unlike the frames' two
    // bytes per code unit.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ASCII") << QStringLiteral("Hello") << 5;
    QTest::newRow("Chinese counts 2") << QStringLiteral("欢迎光临") << 8;
    QTest::newRow("line break counts 2") << QStringLiteral("A\r\nB") << 4;
    // A bare LF counts 2, the same as CR LF, so both rows give 1 + 2 + 1 = 4.
    QTest::newRow("bare LF is a line break too") << QStringLiteral("A\nB") << 4;
    QTest::newRow("degree sign counts 2") << QString(QChar(0x00B0)) << 2;
    QTest::newRow("outside GBK: 2 per UTF-16 unit") << QString::fromUcs4(U"\U0001F600") << 4;
    // Two Chinese characters count 4 and 56 spaces count 56, landing exactly on 60.
    QTest::newRow("mixed, at the limit") << (QStringLiteral("大屏") + QString(56, u' ')) << 60;
}

void TestSubtitleFrames::memoLength()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(subtitles::memoLength(text), bytes);
    // The count must be the same for the text after memoText, so that conversion never changes the
    // byte count.
    QCOMPARE(subtitles::memoLength(memoText(text)), bytes);
}

void TestSubtitleFrames::pasteIsCutAtTheLimit_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("kept");
    // fittingPrefix returns how many UTF-16 units from the start of inserted fit after rest.
    QTest::newRow("fits whole") << QStringLiteral("ab") << QStringLiteral("字幕") << 2;
    QTest::newRow("ASCII up to the limit") << QString(55, u'x') << QString(10, u'y') << 5;
    // 57 bytes plus one Chinese character is 59; a second would reach 61, so only 1 unit is kept.
    QTest::newRow("Chinese never cut in half") << QString(57, u'x') << QStringLiteral("大屏幕") << 1;
    // With 59 bytes used, 大 needs 2. The result is a prefix, so the 'a' after it is cut as well.
    QTest::newRow("one byte left is no room for Chinese") << QString(59, u'x') << QStringLiteral("大a") << 0;
    QTest::newRow("line break needs 2") << QString(59, u'x') << QStringLiteral("\nb") << 0;
    // CR and LF are kept or dropped together: CR alone is not put in the last free byte.
    QTest::newRow("CR LF stays together") << QString(59, u'x') << QStringLiteral("\r\n") << 0;
    // 'a' fits as byte 58; the emoji needs 4, and its two surrogates are never split.
    QTest::newRow("surrogate pair stays together")
        << QString(57, u'x') << (QStringLiteral("a") + QString::fromUcs4(U"\U0001F600")) << 1;
    // rest counts 3 × 2 + 2 = 8 bytes and "A大B" adds 4. The remaining 48 bytes take 24 of the
    // U+5C4F characters, so 27 units are kept.
    QTest::newRow("mixed paste into mixed text")
        << QStringLiteral("控制室\n") << (QStringLiteral("A大B") + QString(60, QChar(0x5C4F))) << 3 + 24;
    QTest::newRow("already full") << QString(60, u'x') << QStringLiteral("a") << 0;
}

void TestSubtitleFrames::pasteIsCutAtTheLimit()
{
    QFETCH(QString, rest);
    QFETCH(QString, inserted);
    QFETCH(int, kept);
    QCOMPARE(fittingPrefix(rest, inserted), kept);
    // Whatever count is returned, rest plus the kept part must stay within kMemoLimitBytes.
    QVERIFY(subtitles::memoLength(rest + inserted.left(kept)) <= kMemoLimitBytes);
}

void TestSubtitleFrames::syncFrame()
{
    Plan p;
    // The third field set adds the "log ->" echo line after the 20 ms pause. The sync frame is one
    // fixed D5 frame.
    buildSubtitleSync(p, WallLink{LinkMode::Serial, false, true});
    QCOMPARE(p.toLines(), (QStringList{"write wall D5 55 55 55 FF 55", "pause 20", "log ->D5,55,55,55,FF,55"}));
}

QTEST_GUILESS_MAIN(TestSubtitleFrames)
#include "tst_subtitleframes.moc"
