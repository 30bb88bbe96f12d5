/*
 * Feeds hex byte runs into a FrameDecoder and checks how it splits them into decoded items, each a
 * kind plus the exact bytes it covers. feed takes each arrival and returns the items it could
 * close so far, holding an unfinished frame. flush, called when the line falls silent, turns what
 * is held into junk, after which hasPending is false. Table rows cover whole and split frames,
 * each frame kind, bad checksums and garbage around frames. A randomized run checks that the
 * items' bytes, put back together, give the stream and that each non-junk item passes decodeFrame
 * as its own kind.
 */
#include "sim/framedecoder.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qv::sim;

namespace {

// Short labels let a whole result be compared as one string list; the final return covers a value
// outside the listed kinds.
QString kindName(Decoded::Kind k)
{
    switch (k) {
    case Decoded::Kind::Unit: return QStringLiteral("unit");
    case Decoded::Kind::ColourTable: return QStringLiteral("colour");
    case Decoded::Kind::IdentCode: return QStringLiteral("ident");
    case Decoded::Kind::SoftAddress: return QStringLiteral("soft");
    case Decoded::Kind::SubtitleText: return QStringLiteral("text");
    case Decoded::Kind::SubtitleSummary: return QStringLiteral("summary");
    case Decoded::Kind::Undecodable: return QStringLiteral("junk");
    }
    return {};
}

// Upper-case hex with spaces, the form hex() reads, so expected items look like the feeds.
QStringList describe(const QList<Decoded>& items)
{
    QStringList out;
    for (const Decoded& d : items)
        out << kindName(d.kind) + u' ' + QString::fromLatin1(d.bytes.toHex(' ').toUpper());
    return out;
}

QByteArray hex(const char* text)
{
    // Spaces are removed before fromHex so the rows can group bytes for reading.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Both frames are fifteen bytes long. The bad-checksum row changes only the last byte of the text
// frame, 83 to 84, and that turns it into junk.
const char* const kTextAB = "37 00 41 00 42 00 00 00 00 00 00 00 00 00 83";
const char* const kSummaryAB = "37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86";

}  // namespace

class TestFrameDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_data();
    void decodes();
    void garbageNeverLosesOrInventsBytes();
};

void TestFrameDecoder::decodes_data()
{
    QTest::addColumn<QStringList>("feeds");  // hex, one entry per arrival
    QTest::addColumn<bool>("silence");       // the line falls silent afterwards
    QTest::addColumn<QStringList>("items");

    QTest::newRow("unit frame") << QStringList{"D5 11 32 20 02 AA"} << false
                                << QStringList{"unit D5 11 32 20 02 AA"};
    // The four pieces join into a single item.
    QTest::newRow("unit frame in pieces") << QStringList{"D5 11", "32 20", "02", "AA"} << false
                                          << QStringList{"unit D5 11 32 20 02 AA"};
    QTest::newRow("two frames in one arrival") << QStringList{"D5 11 FF 10 01 AA C6 11 32 3D 05 AA"} << false
                                               << QStringList{"unit D5 11 FF 10 01 AA", "colour C6 11 32 3D 05 AA"};
    QTest::newRow("identification code") << QStringList{"D5 55 55 55 AA 55"} << false
                                         << QStringList{"ident D5 55 55 55 AA 55"};
    QTest::newRow("soft address") << QStringList{"D5 12 34 ED 23 CB"} << false << QStringList{"soft D5 12 34 ED 23 CB"};
    // A soft address is still recognized when its last byte is AA, the byte unit frames also end
    // with.
    QTest::newRow("soft address ending in AA, unknown command")
        << QStringList{"D5 12 55 ED 23 AA"} << false << QStringList{"soft D5 12 55 ED 23 AA"};
    // Where bytes fit both patterns, the unit kind wins.
    QTest::newRow("unit frame that also fits the soft-address pattern")
        << QStringList{"D5 EF 55 10 01 AA"} << false << QStringList{"unit D5 EF 55 10 01 AA"};
    QTest::newRow("subtitle text and summary") << QStringList{QString(kTextAB) + " " + kSummaryAB} << false
                                               << QStringList{QString("text ") + kTextAB, QString("summary ") + kSummaryAB};
    QTest::newRow("subtitle frame with a bad checksum")
        << QStringList{"37 00 41 00 42 00 00 00 00 00 00 00 00 00 84"} << false
        << QStringList{"junk 37 00 41 00 42 00 00 00 00 00 00 00 00 00 84"};
    // Garbage ahead of a header comes out as one junk item holding all of it.
    QTest::newRow("garbage, then a frame") << QStringList{"00 FF 13 D5 11 FF 10 01 AA"} << false
                                           << QStringList{"junk 00 FF 13", "unit D5 11 FF 10 01 AA"};
    // A header whose following bytes form no frame becomes junk up to the next header.
    QTest::newRow("header inside garbage") << QStringList{"D5 00 00 00 00 00 D5 11 FF 10 01 AA"} << false
                                           << QStringList{"junk D5 00 00 00 00 00", "unit D5 11 FF 10 01 AA"};
    QTest::newRow("cut frame, then a whole one") << QStringList{"D5 11 32 20 D5 11 FF 10 01 AA"} << false
                                                 << QStringList{"junk D5 11 32 20", "unit D5 11 FF 10 01 AA"};
    // A frame still short waits for more bytes and yields nothing without a flush.
    QTest::newRow("incomplete frame waits") << QStringList{"D5 11 32"} << false << QStringList{};
    QTest::newRow("incomplete frame at silence") << QStringList{"D5 11 32"} << true << QStringList{"junk D5 11 32"};
    // A lone 37 is junk by itself, and the unit frame behind it is still found.
    QTest::newRow("stray subtitle header before a frame, silence")
        << QStringList{"37 D5 11 32 20 02 AA"} << true << QStringList{"junk 37", "unit D5 11 32 20 02 AA"};
}

void TestFrameDecoder::decodes()
{
    QFETCH(QStringList, feeds);
    QFETCH(bool, silence);
    QFETCH(QStringList, items);
    FrameDecoder decoder;
    QList<Decoded> got;
    // Items from every feed are collected in arrival order.
    for (const QString& f : feeds)
        got += decoder.feed(hex(f.toLatin1().constData()));
    if (silence) {
        got += decoder.flush();
        QVERIFY(!decoder.hasPending());
    }
    QCOMPARE(describe(got), items);
}

void TestFrameDecoder::garbageNeverLosesOrInventsBytes()
{
    // Random bytes with real frames mixed in, arriving in random pieces: every
    // byte comes out exactly once and in order, and every frame found is valid.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 200; ++round) {
        QByteArray stream;
        const int parts = 1 + int(rng.bounded(30));
        for (int p = 0; p < parts; ++p) {
            // Each part is a whole unit frame, a whole subtitle text frame, a lone byte that
            // starts frames in the rows above, or 0 to 19 random bytes.
            switch (rng.bounded(4)) {
            case 0: stream += hex("D5 11 32 20 02 AA"); break;
            case 1: stream += hex(kTextAB); break;
            case 2: stream += QByteArray(1, char(QList<int>{0xD5, 0xC6, 0x37}[int(rng.bounded(3))])); break;
            default:
                for (int k = int(rng.bounded(20)); k > 0; --k)
                    stream += char(rng.bounded(256));
            }
        }
        FrameDecoder decoder;
        QList<Decoded> got;
        for (qsizetype pos = 0; pos < stream.size();) {
            // Pieces are 1 to 9 bytes long, and mid clips the last one at the end of the stream.
            const qsizetype n = 1 + rng.bounded(9);
            got += decoder.feed(stream.mid(pos, n));
            pos += n;
        }
        got += decoder.flush();
        QByteArray back;
        for (const Decoded& d : got) {
            back += d.bytes;
            // Only items reported as frames are decoded again, and decodeFrame must give the same
            // kind.
            if (d.kind != Decoded::Kind::Undecodable) {
                Decoded::Kind k;
                QVERIFY(decodeFrame(d.bytes, &k));
                QCOMPARE(k, d.kind);
            }
        }
        // The bytes put back together in item order must equal the stream, so none is dropped,
        // doubled or moved.
        QCOMPARE(back, stream);
    }
}

QTEST_GUILESS_MAIN(TestFrameDecoder)
#include "tst_framedecoder.moc"
