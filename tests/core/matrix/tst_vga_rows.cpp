/*
 * Table tests for the VGA family's 69 protocol rows. Each _data method adds rows of a name, a
 * protocol position, an output index o, an input index i, the expected plan lines and optional
 * settings and options; rows, edgeCases and conversionStops all go through rows(), so the three
 * tables share one checker, checkRow(Family::Vga). The remaining tests pin the row count to the
 * protocol list, build VGA-31 and the video family's AV-36 side by side, and check which rows
 * follow the echo rule.
 */
#include "core/matrix/switch_fixture.h"

#include <QTest>

using namespace fixture;
using qv::matrix::Family;

// Expected frames are worked out by hand from each protocol's template; the
// context is the fixture's (VGA ID 09, video ID 05, customer ID 12, HDMI ID
// 03, start ports 1, super administrator on), the signal "RGB".
class TestVgaRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableFollowsTheList();
    void rows_data();
    void rows();
    void edgeCases_data();
    void edgeCases();
    void vga31IsAv36LessOne_data();
    void vga31IsAv36LessOne();
    void echoRule_data();
    void echoRule();
    void conversionStops_data();
    void conversionStops();
};

void TestVgaRows::tableFollowsTheList()
{
    // Positions 0 to 68; rows_data uses each of them at least once.
    QCOMPARE(qv::matrix::protocolList(Family::Vga).size(), 69);
    checkTableFollowsTheList(Family::Vga);
}

void TestVgaRows::rows_data()
{
    addColumns();
    // Start ports 5 and 20 show how they enter: Samplex with o=4 and i=3 writes 07 (5 + 3 - 1) and
    // 024 (20 + 4).
    const QStringList in5out20{"mux_in0=5", "mux_out0=20"};
    row("0 CREATEK", 0, 4, 3, T("rgbdvi", "3V5."));
    // Output is written as o + 1 and input as i, each reduced modulo 256: o=299 gives 43 + 1 = 44,
    // and i=259 gives 3.
    row("0 CREATEK, numbers modulo 256", 0, 299, 259, T("rgbdvi", "3V44."));
    row("1 Samplex", 1, 4, 3, T("rgbdvi", "PV09SW07024NT"), in5out20);
    row("2 VGA01", 2, 4, 3, B("rgbdvi", "96 09 01 06 A3 04 02 04 02 55"));
    row("3 VGA02", 3, 4, 3, B("rgbdvi", "96 09 01 04 A0 04 02 00"));
    row("4 Triolion", 4, 4, 3, B("rgbdvi", "EB 09 02 02 04 02 13"));
    // The check byte is the low byte of the sum of the bytes after EB: 09+02+02+04+02 = 13, and
    // with o=248 the sum 107 keeps 07.
    row("4 Triolion, sum wraps", 4, 248, 3, B("rgbdvi", "EB 09 02 02 F8 02 07"));
    // 09+02+02+EF+EF = 1EB, and its low byte EB is sent unchanged here, unlike the edge case where
    // EB is the whole sum.
    row("4 Triolion, sum wraps to EB", 4, 239, 240, B("rgbdvi", "EB 09 02 02 EF EF 14"));
    row("5 ZUL-VGA", 5, 4, 3, B("rgbdvi", "FF 09 04 03 05 AA"));
    row("6 VGA03", 6, 4, 3, T("rgbdvi", "!09:G3*5~"));
    row("7 VGA04", 7, 4, 3, T("wall", ".") + P(5) + T("rgbdvi", "3V5."));
    row("8 JC-VGA", 8, 11, 3, T("rgbdvi", "0912<03!"));
    row("9 VGA05", 9, 4, 3, T("rgbdvi", "*03R05#"));
    row("10 BR", 10, 4, 3, B("rgbdvi", "96 09 01 04 A0 04 02 00"));
    row("11 TTAV", 11, 4, 3, T("rgbdvi", "@09,03B05!"));
    row("12 baxall2", 12, 4, 300, B("rgbdvi", "F2 01 2C 22 05 00 09 03"));
    row("13 MK-S", 13, 4, 3, B("rgbdvi", "BB 04 09 02 03 05 55"));
    row("14 Zhaoke", 14, 4, 3, B("rgbdvi", "FF 09 31 03 05 AA"));
    row("15 PanGu", 15, 4, 3, B("rgbdvi", "BB 09 02 04"));
    // Two frames with a 120 pause: the first carries o, the second i - 1, each closed by the low
    // byte of its sum from BB on: BB+02+01+04 = C2, BB+02+02+02 = C1; with o=80, BB+02+01+50 = 10E
    // keeps 0E.
    row("16 FTE", 16, 4, 3, B("rgbdvi", "BB 02 01 04 00 00 00 C2") + P(120) + B("rgbdvi", "BB 02 02 02 00 00 00 C1"));
    row("16 FTE, sums wrap", 16, 80, 70,
        B("rgbdvi", "BB 02 01 50 00 00 00 0E") + P(120) + B("rgbdvi", "BB 02 02 45 00 00 00 04"));
    row("17 MS-VGA", 17, 4, 3, T("rgbdvi", "3,5,V"));
    row("18 34, both 9 or less", 18, 8, 9, T("rgbdvi", "00V09M09"));
    row("18 34, output 10", 18, 9, 9, T("rgbdvi", "@09,09B10!"));
    row("19 HLT", 19, 4, 3, T("rgbdvi", "*3M5<!"));
    row("20 flowvia", 20, 4, 3, T("rgbdvi", "PV03WW07024NT"), in5out20);
    row("20 flowvia, last unit", 20, 4, 3, T("rgbdvi", "PV03WS07024NT"), in5out20, {"last-unit"});
    row("21 flowvia-T", 21, 4, 3, T("rgbdvi", "PV03SW07024NT"), in5out20);
    row("21 flowvia-T, network link", 21, 4, 3, TNet("PV03SW07024NT"), in5out20, {"net"});
    // i=300 is written in full, unlike the rows reduced modulo 256.
    row("22 Creator, no modulo", 22, 4, 300, T("rgbdvi", "300V5."));
    row("23 VGA06", 23, 4, 3, B("rgbdvi", "BB 04 02 41 99"));
    row("23 VGA06, sum wraps", 23, 64, 17, B("rgbdvi", "BB 40 10 0B 99"));
    row("24 TIDE-VGA", 24, 4, 3, B("rgbdvi", "BA 09 01 04 A0 04 02 6E"));
    row("25 VGA-08", 25, 4, 3, B("rgbdvi", "96 09 01 04 A0 04 02 4A"));
    row("26 MatrixVII", 26, 4, 3, B("rgbdvi", "96 09 01 04 A1 04 02 00"));
    row("27 ADT on the video port", 27, 4, 3, B("video", "F8 03 00 81 05 00 00 89 FF"));
    row("27 ADT, sum wraps", 27, 99, 200, B("video", "F8 C8 00 81 64 00 00 AD FF"));
    row("28 VGA-09", 28, 4, 3, T("rgbdvi", "3b5."));
    row("29 RGB-01", 29, 4, 300, T("rgbdvi", "!09:B300*5\r"));
    row("30 VGA-10", 30, 4, 3, T("rgbdvi", "<3,5,V>"));
    row("31 VX", 31, 4, 3, T("rgbdvi", "0503C"));
    row("32 VGA-11", 32, 4, 3, B("rgbdvi", "F4 02 21 04 00 00 27"));
    // i - 1 = 299 = 12B puts 2B second and 21 sixth; the check byte is the sum of the bytes after
    // F4: 2B+21+04+00+21 = 71.
    row("32 VGA-11, input 300", 32, 4, 300, B("rgbdvi", "F4 2B 21 04 00 21 71"));
    row("32 VGA-11, sum wraps", 32, 32, 225, B("rgbdvi", "F4 E0 21 20 00 00 21"));
    row("33 VGA-12, AV-17 frames with the VGA ID", 33, 11, 123,
        B("rgbdvi", "02 39 30 43 4D 3A 57 31 32 2D 38 36 30 37 39 03") + P(150)
            + B("rgbdvi", "02 39 30 43 4D 3A 4D 53 31 32 03") + P(200)
            + B("rgbdvi", "02 39 30 43 4D 3A 43 53 31 32 33 03"));
    row("34 ZUL-VGA02", 34, 4, 3, B("rgbdvi", "FF 09 05 03 05 AA"));
    row("35 VGA-13", 35, 4, 3, T("rgbdvi", "09V03V05"));
    row("35 VGA-13, ID converted", 35, 4, 3, T("rgbdvi", "07V03V05"), {"vga_id= 7"});
    row("36 VGA-14", 36, 4, 3, T("rgbdvi", "*05<03!"));
    row("37 VGA-15", 37, 11, 3, B("rgbdvi", "47 31 32 3C 30 33 0D"));
    row("38 tuochuang", 38, 4, 3, T("rgbdvi", "0503C"));
    row("39 VGA_16", 39, 4, 300, B("rgbdvi", "BB 02 01 04 00 00 00 C2") + P(500) + B("rgbdvi", "BB 02 02 2B 01 00 00 EB"));
    row("40 TMX", 40, 4, 3, B("rgbdvi", "EB 09 02 02 04 02 13"));
    // vga_id=229 is E5, and E5+02+02+00+02 = EB; TMX sends EB as the check byte, where Triolion's
    // edge case sends 14 for the same frame.
    row("40 TMX keeps a check byte of EB", 40, 0, 3, B("rgbdvi", "EB E5 02 02 00 02 EB"), {"vga_id=229"});
    row("41 VGA_17", 41, 4, 3, T("rgbdvi", "0905<03!"));
    row("42 VGA_18", 42, 4, 3, T("rgbdvi", "09V03V05"));
    row("43 VGA_19", 43, 4, 3, T("rgbdvi", "<3,5,V>"));
    row("44 VGA_20", 44, 4, 3, B("rgbdvi", "7E FF 03 05 00 0D"));
    row("45 VGA_21", 45, 11, 123, B("rgbdvi", "A0 B2 12 01 23 AF 8D"));
    row("46 VGA-22", 46, 4, 3, B("rgbdvi", "A5 00 01 01 05 03 01 B0"));
    row("46 VGA-22, sum wraps", 46, 63, 32, B("rgbdvi", "A5 00 01 01 40 20 01 08"));
    row("46 VGA-22, network link", 46, 4, 3, BNet("A5 00 01 01 05 03 01 B0"), {}, {"net"});
    row("47 VGA-BK", 47, 4, 3, T("rgbdvi", "0905<03!"));
    row("48 VGA-BKV", 48, 4, 3, T("rgbdvi", "0905{03!"));
    row("49 VGA-23", 49, 4, 3, T("rgbdvi", "3*5!"));
    // No expected lines: this row switches nothing per unit, and position 50 is also the second
    // list in echoRule_data.
    row("50 VGA-24 sends per unit nothing", 50, 4, 3, {});
    row("51 VGA-25", 51, 4, 3, T("rgbdvi", "00V03M05"));
    row("52 VGA-26", 52, 4, 3, B("rgbdvi", "01 57 52 56 78 30 34 79 30 32 35 34 04"));
    // o=299 becomes 01 2C (300, one-based) and i=258 stays 01 02, each as two bytes.
    row("53 VGA-27", 53, 299, 258, B("rgbdvi", "FA FA 0C 81 C0 01 2C 01 02 09 FD FD"));
    row("54 VGA_FLW_A", 54, 4, 3, T("rgbdvi", "PV09SW07024NT") + P(100) + T("video", "0505{03!"), in5out20);
    row("54 VGA_FLW_A, network link", 54, 4, 3, TNet("PV09SW07024NT") + P(100) + T("video", "0505{03!"), in5out20,
        {"net"});
    row("55 VGA-28", 55, 4, 3, T("video", "^SWI003005$"));
    // The frame ends with channel 3 from the option, not with i=7.
    row("56 VGA-29", 56, 4, 7, T("rgbdvi", "#0905V0503"), {}, {"channel=2:3"});
    row("57 VGA-30", 57, 4, 3, T("rgbdvi", "3P5."));
    row("58 coolcolor", 58, 4, 3, T("rgbdvi", "3*5%"));
    row("59 VGA-ALX", 59, 4, 3, T("rgbdvi", "33 2C 35 2C 59"));
    row("60 VGA-31", 60, 4, 7, B("video", "FF 03 00 81 05 00 00 88"), {}, {"channel=2:3"});
    // 03+81+7C = 100, and less one wraps to FF.
    row("60 VGA-31, sum minus one wraps", 60, 123, 7, B("video", "FF 03 00 81 7C 00 00 FF"), {}, {"channel=2:3"});
    row("61 VGA-32", 61, 122, 3, T("rgbdvi", "A12303"));
    row("62 VGA-XY as AV-XY", 62, 4, 3, B("video", "AE 9A 04 06 02 02 04 56 AE 9A 04 06 02 02 04 5A"));
    row("63 VGA-RZ", 63, 4, 3, T("rgbdvi", "G05<03\r"));
    row("64 VGA-33", 64, 4, 300, B("video", "2C 01 81 05 00 00"));
    row("65 VM0808", 65, 4, 3, T("rgbdvi", "swi03o05Skip\r"));
    // Only 1 to 8 are accepted on either side: o=7, i=8 is the corner, while input 9, input 0 and,
    // in the edge cases, output 9 give no lines.
    row("65 VM0808, corner of the 8 x 8", 65, 7, 8, T("rgbdvi", "swi08o08Skip\r"));
    row("65 VM0808, input 9", 65, 4, 9, {});
    row("65 VM0808, input 0", 65, 4, 0, {});
    row("66 COOLCOLPR2", 66, 4, 3, B("rgbdvi", "FF 09 05 03 05 AA"));
    row("67 VGA-34", 67, 4, 3, T("rgbdvi", "$1409010305F7#"));
    row("68 SISO", 68, 4, 300, B("rgbdvi", "F2 01 2C 22 05 00 09 03"));
}

void TestVgaRows::rows()
{
    checkRow(Family::Vga);
}

void TestVgaRows::edgeCases_data()
{
    addColumns();
    // E5+02+02+00+02 is exactly EB, and Triolion sends 14 in its place, while a sum of 1EB keeps
    // EB.
    row("Triolion check byte EB sent as 14", 4, 0, 3, B("rgbdvi", "EB E5 02 02 00 02 14"), {"vga_id=229"});
    row("VGA04 dot on the wall port", 7, 4, 3, T("wall", ".") + P(5) + T("rgbdvi", "3V5."));
    row("VM0808 output 9 sends nothing", 65, 8, 3, {});
    // Row 18 uses the short 00V..M.. text only while input and output are both 9 or less; input 12
    // switches it to the @ form.
    row("34 input 5 to output 3", 18, 2, 5, T("rgbdvi", "00V05M03"));
    row("34 input 12 to output 3", 18, 2, 12, T("rgbdvi", "@09,12B03!"));
    row("VGA-34 ID 01, input 2, output 3", 67, 2, 2, T("rgbdvi", "$1401010203EC#"), {"vga_id=01"});
}

void TestVgaRows::edgeCases()
{
    // Reuses rows(), so this table goes through the same check.
    rows();
}

void TestVgaRows::vga31IsAv36LessOne_data()
{
    QTest::addColumn<int>("channelPosition");
    QTest::addColumn<int>("o");
    QTest::newRow("first channel") << 0 << 0;
    QTest::newRow("channel 3, output 5") << 2 << 4;
    QTest::newRow("AV-36 sum 00") << 2 << 123;
    QTest::newRow("channel above 255") << 299 << 9;
}

// The same frame, with VGA-31's check byte one less.
void TestVgaRows::vga31IsAv36LessOne()
{
    QFETCH(int, channelPosition);
    QFETCH(int, o);
    const QString channel = QStringLiteral("channel=%1:x").arg(channelPosition);
    // Both rows run without the administrator and with the same channel, so only family and
    // position differ.
    const QStringList av36 = switchLines(Family::Video, 71, o, 1, {}, {"no-admin", channel});
    const QStringList vga31 = switchLines(Family::Vga, 60, o, 1, {}, {"no-admin", channel});
    QCOMPARE(av36.size(), 1);
    QCOMPARE(vga31.size(), 1);
    // mid(12) drops the 12-character "write video " prefix, leaving only hex bytes for fromHex.
    const QByteArray a = QByteArray::fromHex(av36[0].mid(12).toLatin1());
    const QByteArray v = QByteArray::fromHex(vga31[0].mid(12).toLatin1());
    QCOMPARE(v.size(), 8);
    QCOMPARE(v.left(7), a.left(7));
    // The casts keep the subtraction in 8 bits, so an AV-36 check byte of 00 must show as FF, the
    // case the "AV-36 sum 00" row reaches.
    QCOMPARE(quint8(v[7]), quint8(quint8(a[7]) - 1));
}

// VGA-24 sends nothing per unit; VGA_FLW_A logs both of its commands.
void TestVgaRows::echoRule_data()
{
    // Positions index the VGA protocol list: 50 is VGA-24, whose row expects no lines, and 54 is
    // VGA_FLW_A, in the first list.
    echoRuleRows(Family::Vga, {0, 1, 8, 11, 17, 18, 19, 20, 21, 43, 47, 48, 49, 51, 54, 55}, {50});
}

void TestVgaRows::echoRule()
{
    checkEchoRule(Family::Vga);
}

void TestVgaRows::conversionStops_data()
{
    addColumns();
    const QString vga = QStringLiteral("error “A1”不是有效的整数（VGA矩阵ID vga_id）");
    const QString customer = QStringLiteral("error “A1”不是有效的整数（用户ID use_id）");
    const QString inStart = QStringLiteral("error “A1”不是有效的整数（矩阵输入起始端口 mux_in0）");
    // A failed conversion stops the row before any write: the expected plan is the error line
    // alone.
    row("VGA01 VGA ID", 2, 4, 3, {vga}, {"vga_id=A1"});
    // Only settings a protocol uses are converted: VGA01 builds its usual frame with an unreadable
    // video ID.
    row("VGA01 ignores the video ID", 2, 4, 3, B("rgbdvi", "96 09 01 06 A3 04 02 04 02 55"), {"video_id=A1"});
    row("Triolion VGA ID", 4, 4, 3, {vga}, {"vga_id=A1"});
    row("VGA-12 customer ID before anything is sent", 33, 4, 3, {customer}, {"use_id=A1"});
    row("VGA-13 VGA ID", 35, 4, 3, {vga}, {"vga_id=A1"});
    row("VGA-27 VGA ID", 53, 4, 3, {vga}, {"vga_id=A1"});
    row("Samplex input start", 1, 4, 3, {inStart}, {"mux_in0=A1"});
    // The input start is converted before the first write, so neither matrix's command appears.
    row("VGA_FLW_A stops before either matrix", 54, 4, 3, {inStart}, {"mux_in0=A1"});
    // Rows that send the ID as text send it as typed.
    row("JC-VGA sends the text as typed", 8, 4, 3, T("rgbdvi", "A105<03!"), {"vga_id=A1"});
    row("VGA_FLW_A sends the video ID as typed", 54, 4, 3,
        T("rgbdvi", "PV09SW0305NT") + P(100) + T("video", "A105{03!"), {"video_id=A1"});
    // The ID text enters the check: "01" gives EC and "A1" gives FD, with input and output
    // unchanged.
    row("VGA-34 sums the ID as typed", 67, 2, 2, T("rgbdvi", "$14A1010203FD#"), {"vga_id=A1"});
}

void TestVgaRows::conversionStops()
{
    rows();
}

QTEST_GUILESS_MAIN(TestVgaRows)
#include "tst_vga_rows.moc"
