/*
 * Checks buildBatch, which turns a list of outputs into batch switch frames for the video or VGA
 * matrix. Each row gives a signal name, cfg.ini overrides, fixture options and the outputs.
 * frames() builds the context as switch_fixture does for single switches and compares the plan's
 * lines. A frame starts with 96, the ID, 01, a count of 2 × units + 2, then A4 for video or A0 for
 * VGA, followed by the output/channel pairs and a one-byte sum. More than 32 units split into
 * further frames. Rows also cover the echo rules, IDs that are no number, and the cases that plan
 * nothing.
 */
#include "core/matrix/switch_fixture.h"
#include "matrix/batch.h"

#include <QTest>

using namespace fixture;
using qv::matrix::Family;

namespace {
// "o c o c ..." for outputs first..last, all with channel position c.
QString pairs(int first, int last, int c)
{
    // Each output and the channel position become two uppercase two-digit hex bytes, so pairs(2,
    // 3, 1) gives "02 01 03 01".
    QStringList bytes;
    for (int o = first; o <= last; ++o)
        bytes << QStringLiteral("%1").arg(o, 2, 16, QLatin1Char('0')).toUpper()
              << QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(u' ');
}
QList<int> range(int first, int last)
{
    QList<int> list;
    for (int o = first; o <= last; ++o)
        list << o;
    return list;
}
QString write(const char* port, const QString& hex)
{
    return QStringLiteral("write %1 %2").arg(QLatin1String(port), hex);
}
QString byteEcho(const QString& hex)
{
    // The byte echo separates bytes with commas, matching fixture::B.
    return QStringLiteral("log ") + QString(hex).replace(u' ', u',');
}
// The VGA matrix's echo: every byte followed by a blank.
QString blankEcho(const QString& hex)
{
    return QStringLiteral("log ") + hex + u' ';
}
}  // namespace

// Sums below are worked out by hand: 96 + id + 01 + count + A4/A0, plus the pairs.
class TestBatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
};

void TestBatch::frames_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("outputs");
    QTest::addColumn<QStringList>("expected");

    // Worked sum for four units: 96+05+01+0A+A4 = 0x14A, and the pairs 00 02 01 02 02 02 03 02 add
    // 0x0E, for a total of 0x158 and a check byte of 58. The count 0A is 4 × 2 + 2, and 02 is
    // channel position 2 from "channel=2:3".
    const QString four = QStringLiteral("96 05 01 0A A4 00 02 01 02 02 02 03 02 58");
    QTest::newRow("video, four units, super administrator")
        << "VIDEO" << QStringList{"videomux=62"} << QStringList{"channel=2:3"} << range(0, 3)
        << QStringList{write("video", four), byteEcho(four)};
    // The same frame under the YPBPR name without the super administrator is written but not
    // echoed.
    QTest::newRow("video, logged only for the super administrator")
        << "YPBPR" << QStringList{"videomux=62"} << QStringList{"channel=2:3", "no-admin"} << range(0, 3)
        << QStringList{write("video", four)};
    // video_id=00 puts 00 in the ID byte. Five header bytes, 18 pair bytes and the sum make 24.
    const QString nine = QStringLiteral("96 00 01 14 A4 ") + pairs(0, 8, 0) + QStringLiteral(" 73");
    QTest::newRow("nine units: one 24-byte frame")
        << "V1" << QStringList{"videomux=62", "video_id=00"} << QStringList{"no-admin"} << range(0, 8)
        << QStringList{write("video", nine)};
    const QString vga = QStringLiteral("96 09 01 0A A0 00 02 01 02 02 02 03 02 58");
    QTest::newRow("VGA, echo with blanks")
        << "RGB" << QStringList{"vgamux=50"} << QStringList{"channel=2:3"} << range(0, 3)
        << QStringList{write("rgbdvi", vga), blankEcho(vga)};
    QTest::newRow("VGA name, no echo without the super administrator")
        << "RGBHV" << QStringList{"vgamux=50"} << QStringList{"channel=2:3", "no-admin"} << range(0, 3)
        << QStringList{write("rgbdvi", vga)};
    // vga_id=1 is sent as 01, and the outputs keep the given order 7, 2 with the base channel
    // position 0. The header 0x13E plus 09 gives 0x147, so the check byte is 47.
    QTest::newRow("outputs in the order given")
        << "VGA" << QStringList{"vgamux=50", "vga_id=1"} << QStringList{"no-admin"} << QList<int>{7, 2}
        << QStringList{write("rgbdvi", "96 01 01 06 A0 07 00 02 00 47")};

    // The header comes to 0x182. Outputs 0..31 add 0x1F0 and thirty-two channel bytes of 01 add
    // 0x20, for a total of 0x392 and a check byte of 92.
    const QString full = QStringLiteral("96 05 01 42 A4 ") + pairs(0, 31, 1) + QStringLiteral(" 92");
    QTest::newRow("32 units fill one frame")
        << "VIDEO" << QStringList{"videomux=62"} << QStringList{"channel=1:2", "no-admin"} << range(0, 31)
        << QStringList{write("video", full)};
    const QString rest = QStringLiteral("96 05 01 12 A4 ") + pairs(32, 39, 1) + QStringLiteral(" 76");
    // Units beyond 32 go into a further complete frame with its own header. Eight pairs give count
    // 12 hex.
    QTest::newRow("40 units: 32 pairs, then 8, each complete")
        << "VIDEO" << QStringList{"videomux=62"} << QStringList{"channel=1:2", "no-admin"} << range(0, 39)
        << QStringList{write("video", full), write("video", rest)};
    // With 33 units, the second frame holds output 20 hex alone with count 04.
    QTest::newRow("33 units: the last one in a frame of its own")
        << "VIDEO" << QStringList{"videomux=62"} << QStringList{"channel=1:2", "no-admin"} << range(0, 32)
        << QStringList{write("video", full), write("video", "96 05 01 04 A4 20 01 65")};

    // An ID that does not parse gives one error line and no write. The message names the value and
    // the cfg.ini key.
    QTest::newRow("ID that is no number")
        << "VIDEO" << QStringList{"videomux=62", "video_id=A1"} << QStringList{} << range(0, 3)
        << QStringList{"error “A1”不是有效的整数（视频矩阵ID video_id）"};
    QTest::newRow("VGA ID that is no number")
        << "RGB" << QStringList{"vgamux=50", "vga_id=A1"} << QStringList{} << range(0, 3)
        << QStringList{"error “A1”不是有效的整数（VGA矩阵ID vga_id）"};

    // Nothing is planned when the batch row is not 62 for video or 50 for VGA, when the signal
    // belongs to another family, or when the output list is empty.
    QTest::newRow("video name, another video row") << "VIDEO" << QStringList{"videomux=61"} << QStringList{}
                                                   << range(0, 3) << QStringList{};
    QTest::newRow("video name, VGA batch row") << "VIDEO" << QStringList{"videomux=0", "vgamux=50"}
                                               << QStringList{} << range(0, 3) << QStringList{};
    QTest::newRow("VGA name, video batch row") << "RGB" << QStringList{"videomux=62", "vgamux=0"}
                                               << QStringList{} << range(0, 3) << QStringList{};
    QTest::newRow("other family") << "DVI" << QStringList{"videomux=62", "vgamux=50"} << QStringList{}
                                  << range(0, 3) << QStringList{};
    QTest::newRow("no units") << "VIDEO" << QStringList{"videomux=62"} << QStringList{} << QList<int>{}
                              << QStringList{};
}

void TestBatch::frames()
{
    QFETCH(QString, signal);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, outputs);
    QFETCH(QStringList, expected);
    // The setup matches fixture::context, followed by the batch builder instead of a single
    // switch.
    SwitchContext ctx = baseContext();
    ctx.signalName = signal;
    apply(ctx, settings, options);
    qv::Plan plan;
    qv::matrix::buildBatch(plan, ctx, outputs);
    QCOMPARE(plan.toLines(), expected);
}

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
