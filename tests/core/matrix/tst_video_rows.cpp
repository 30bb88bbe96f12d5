/*
 * Table tests for the video family's 78 protocol rows: each row gives a protocol position, an
 * output index o, an input index i, the expected plan lines and optional settings and options.
 * rows, edgeCases and conversionStops all go through rows(), so every _data table is replayed by
 * the same checker, checkRow(Family::Video). The other tests call buildSwitch directly on a
 * context from baseContext. They check that a failed conversion keeps earlier writes and drops
 * later ones, that only the last unit of a block is marked, and that the VGA_19 row follows a
 * video switch. They also check which signal names switch which family.
 */
#include "core/matrix/switch_fixture.h"

#include <QTest>

using namespace fixture;
using qv::matrix::Family;

// Expected frames are worked out by hand from each protocol's template; the
// context is the fixture's (video ID 05, VGA ID 09, customer ID 12, HDMI ID
// 03, start ports 1, super administrator on), so every write shows its echo.
class TestVideoRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableFollowsTheList();
    void rows_data();
    void rows();
    void edgeCases_data();
    void edgeCases();
    void echoRule_data();
    void echoRule();
    void conversionStops_data();
    void conversionStops();
    void stopKeepsWhatCameBefore();
    void flowviaMarksTheLastUnit();
    void vga19FollowsVideo_data();
    void vga19FollowsVideo();
    void signalNames_data();
    void signalNames();
};

void TestVideoRows::tableFollowsTheList()
{
    // Positions 0 to 77, each used by rows_data.
    QCOMPARE(qv::matrix::protocolList(Family::Video).size(), 78);
    checkTableFollowsTheList(Family::Video);
}

void TestVideoRows::rows_data()
{
    addColumns();
    const QStringList in5out20{"mux_in0=5", "mux_out0=20"};
    // The check byte keeps the low seven bits of the sum from FC on: FC+01+00+10+90+01 = 19E gives
    // 1E, with o=144 as 90 and i - 1 = 16 as 10.
    row("0 VINET, S7 masks the sum", 0, 144, 17, B("video", "FC 01 00 10 90 01 1E"));
    row("1 PELCO", 1, 4, 3, T("video", "5Ma3#a"));
    // Output o + 1 and input i, each modulo 256: 299 gives 44 and 258 gives 2.
    row("1 PELCO, numbers modulo 256", 1, 299, 258, T("video", "44Ma2#a"));
    row("2 ACV, sum wraps", 2, 99, 200, B("video", "F4 C8 21 64 00 00 4D"));
    // The output written is mux_out0 + o: 10 + 4 = 14; 250 + 9 = 259 wraps to 3, and -1 + 4 gives
    // 3.
    row("3 Infinova, output start port", 3, 4, 3, T("video", "14Ma3#a"), {"mux_out0=10"});
    row("3 Infinova, start + o modulo 256", 3, 9, 260, T("video", "3Ma4#a"), {"mux_out0=250"});
    // IN is mux_in0 + i - 1 and OUT is mux_out0 + o: 5 + 3 - 1 = 07 and 20 + 4 = 024.
    row("4 Samplex, zero decided on out not on OUT", 4, 4, 3, T("video", "PA05SW07024NT"), in5out20);
    // 250 + 10 - 1 = 259 wraps to 3 and is written without a leading zero.
    row("4 Samplex, IN modulo 256 without zero", 4, 4, 10, T("video", "PA05SW3024NT"), {"mux_in0=250", "mux_out0=20"});
    // 2147483647 + 3 - 1 leaves the int range; the low byte of 7FFFFFFF + 2 is 01, which the frame
    // must show.
    row("4 Samplex, largest start port wraps", 4, 4, 3, T("video", "PA05SW0105NT"), {"mux_in0=2147483647"});
    row("3 Infinova, negative start port", 3, 4, 3, T("video", "3Ma3#a"), {"mux_out0=-1"});
    row("5 shenshiyin", 5, 4, 3, B("video", "F6 88 00 03 05 01 11"));
    // 127 fits in the fourth byte with the third 00.
    row("5 shenshiyin, input 127", 5, 4, 127, B("video", "F6 88 00 7F 05 01 0D"));
    // From 128 on, the third byte is 80 and the fourth holds the input less 128: 128 gives 00, and
    // 300 (in the edge cases) gives AC.
    row("5 shenshiyin, input 128", 5, 4, 128, B("video", "F6 88 80 00 05 01 0E"));
    row("6 AV01", 6, 4, 3, B("video", "96 05 01 06 A4 04 02 04 02 52"));
    row("7 AV02", 7, 4, 3, B("video", "FF 05 03 03 05 AA"));
    // Only the ID's low byte is sent: 300 is 12C, sent as 2C; a leading $ reads the ID as
    // hexadecimal.
    row("7 AV02, ID is the low byte", 7, 4, 3, B("video", "FF 2C 03 03 05 AA"), {"video_id=300"});
    row("7 AV02, hexadecimal ID", 7, 4, 3, B("video", "FF 1F 03 03 05 AA"), {"video_id=$1F"});
    row("8 AV03", 8, 4, 3, B("video", "F8 03 00 81 05 00 00 89 FF"));
    row("8 AV03, sum wraps", 8, 99, 200, B("video", "F8 C8 00 81 64 00 00 AD FF"));
    row("9 AV04, three writes", 9, 4, 3, B("video", "02") + T("video", "00F0305") + B("video", "03"));
    // The input's low byte in two hex digits: 300 is 12C, written 2C.
    row("9 AV04, HEX2 of the input", 9, 4, 300, B("video", "02") + T("video", "00F2C05") + B("video", "03"));
    row("10 PEARMAIN", 10, 122, 1234, T("video", "N120051231234031000000B"));
    row("11 BAXALL", 11, 4, 3, B("video", "F3 00 03 22 05 00 00 2A"));
    row("11 BAXALL, sum wraps", 11, 31, 240, B("video", "F3 00 F0 22 20 00 00 32"));
    row("12 TIANDY", 12, 299, 258, B("video", "FA FA 0C 81 C0 01 2C 01 02 0C FD FD"));
    row("13 JC-AV", 13, 11, 3, T("video", "0512<03!"));
    row("13 JC-AV, numbers modulo 256", 13, 256, 259, T("video", "0501<03!"));
    row("14 AV05", 14, 11, 3, T("video", "*03V12#"));
    row("15 GALAXY", 15, 4, 3, B("video", "01 41 53 30 31 56 30 34 30 32 54 31 37 04"));
    row("16 BR", 16, 4, 3, B("video", "96 05 01 04 A0 04 02 00"));
    row("17 TTAV", 17, 4, 3, T("video", "@05,03B05!"));
    row("18 baxall2", 18, 4, 300, B("video", "F2 01 2C 22 05 00 05 0F"));
    row("19 MK", 19, 4, 3, B("video", "BB 04 05 01 03 05 55"));
    row("20 QVM", 20, 4, 3, T("video", "3V5"));
    row("21 Zhaoke", 21, 4, 3, B("video", "FF 05 32 03 05 AA"));
    row("22 FTE", 22, 4, 3, B("video", "BB 02 01 04 00 00 00 C2") + P(300) + B("video", "BB 02 02 02 00 00 00 C1"));
    row("22 FTE, sums wrap", 22, 80, 70, B("video", "BB 02 01 50 00 00 00 0E") + P(300) + B("video", "BB 02 02 45 00 00 00 04"));
    row("23 GE", 23, 4, 3, T("video", "04#003~"));
    row("24 PanGu", 24, 4, 3, B("video", "BB 05 02 04"));
    row("25 ZUL, VGA matrix ID", 25, 4, 3, B("video", "FF 09 04 03 05 AA"));
    row("26 flowvia", 26, 4, 3, T("rgbdvi", "PA03WW07024NT"), in5out20);
    row("26 flowvia, last unit", 26, 4, 3, T("rgbdvi", "PA03WS07024NT"), in5out20, {"last-unit"});
    row("26 flowvia, network link", 26, 4, 3, TNet("PA03WW07024NT"), in5out20, {"net"});
    row("27 flowvia-T", 27, 4, 3, T("rgbdvi", "PA03SW07024NT"), in5out20);
    row("27 flowvia-T, network link without a client", 27, 4, 3, {}, in5out20, {"net-no-client"});
    row("28 Creator, no modulo", 28, 4, 300, T("video", "300V5."));
    row("29 TIDE-AV", 29, 4, 3, B("video", "BA 05 01 04 A1 04 02 6B"));
    row("30 AV-07", 30, 4, 300, B("video", "BB 01 05 2C 01 00 00 EE"));
    row("30 AV-07, sum wraps", 30, 47, 336, B("video", "BB 01 30 50 01 00 00 3D"));
    row("31 AV-08", 31, 4, 300, B("video", "BB 02 01 04 00 00 00 C2") + P(500) + B("video", "BB 02 02 2B 01 00 00 EB"));
    row("31 AV-08, sum wraps", 31, 4, 96, B("video", "BB 02 01 04 00 00 00 C2") + P(500) + B("video", "BB 02 02 5F 00 00 00 1E"));
    row("32 AV-09", 32, 4, 7, T("video", "&3+7B5"));
    row("33 ADT as AV03", 33, 4, 3, B("video", "F8 03 00 81 05 00 00 89 FF"));
    row("34 MatrixVII, VGA matrix ID", 34, 4, 3, B("rgbdvi", "96 09 01 04 A2 04 02 00"));
    row("35 AV-10", 35, 4, 3, T("rgbdvi", "3b5."));
    row("36 AV-11", 36, 4, 3, B("video", "F2 00 03 21 05 00 01 29"));
    row("36 AV-11, sum wraps", 36, 47, 224, B("video", "F2 00 E0 21 30 00 01 31"));
    row("37 AV-12", 37, 4, 3, B("video", "F4 00 03 21 05 00 00 00 00 29"));
    // The frame carries bits 16-23 (03) and the low byte (F0) of the input; the check 03+F0+21+05
    // = 119 keeps 19.
    row("37 AV-12, bits 16-23 and a wrapping sum", 37, 4, 0x0300F0, B("video", "F4 03 F0 21 05 00 00 00 00 19"));
    row("38 AV-13", 38, 4, 3, T("video", "3X5."));
    row("39 AV-14", 39, 4, 300, B("video", "BB 01 04 2B 01 00 00 EC"));
    row("39 AV-14, sum wraps", 39, 64, 300, B("video", "BB 01 40 2B 01 00 00 28"));
    row("40 SYYT", 40, 4, 3, B("video", "FF FF FF FF 00 00 20 05 00 05 03 80 A3 FE EE EE"));
    row("41 AV-15", 41, 4, 3, T("video", "<3,5,V>"));
    row("42 VAX", 42, 4, 3, T("video", "0503C"));
    row("43 TMX", 43, 4, 3, B("rgbdvi", "EB 05 02 08 04 02 04 02 04 02 21"));
    row("43 TMX, sum wraps", 43, 48, 49, B("rgbdvi", "EB 05 02 08 30 30 30 30 30 30 2F"));
    row("44 Av-jincan", 44, 4, 3, B("video", "F4 02 21 04 00 00 27"));
    row("44 Av-jincan, input 256", 44, 4, 256, B("video", "F4 FF 21 04 00 00 24"));
    row("44 Av-jincan, input 257", 44, 4, 257, B("video", "F4 00 21 04 00 21 46"));
    row("44 Av-jincan, sum wraps", 44, 32, 225, B("video", "F4 E0 21 20 00 00 21"));
    row("45 ACV-NEW", 45, 4, 3, B("video", "F4 03 21 05 05 00 63 00"));
    row("45 ACV-NEW, input 300", 45, 4, 300, B("video", "F4 2C 21 05 05 00 1A 01"));
    row("45 ACV-NEW, sum wraps", 45, 4, 224, B("video", "F4 E0 21 05 05 00 46 00"));
    row("46 AV-17", 46, 11, 123,
        B("video", "02 35 30 43 4D 3A 57 31 32 2D 38 36 30 37 39 03") + P(150)
            + B("video", "02 35 30 43 4D 3A 4D 53 31 32 03") + P(200)
            + B("video", "02 35 30 43 4D 3A 43 53 31 32 33 03"));
    row("47 ANT-AV", 47, 4, 3, T("video", "!05:V3*5~"));
    row("48 AV-18", 48, 4, 3, T("video", "*05[03!"));
    row("49 ZUL-AV", 49, 4, 3, B("video", "FF 05 05 03 05 AA"));
    row("50 AV-19", 50, 4, 3, B("video", "F8 01 00 02 04 00 7F"));
    row("50 AV-19, sum wraps", 50, 10, 100, B("video", "F8 01 03 03 0A 00 09"));
    row("51 AV-20", 51, 11, 3, B("video", "47 31 32 3C 30 33 0D"));
    row("52 AV-21", 52, 4, 3, B("video", "02 30 30 46 30 33 30 35 03"));
    row("53 AV-22", 53, 4, 300, B("video", "A5 2C 01 81 05 00 00 B3"));
    row("53 AV-22, sum wraps", 53, 15, 144, B("video", "A5 90 00 81 10 00 00 21"));
    row("54 TMX", 54, 4, 3, B("video", "EB 05 02 02 04 02 0F"));
    row("54 TMX, sum wraps", 54, 128, 129, B("video", "EB 05 02 02 80 80 09"));
    // video_id=229 is E5, and E5+02+02+00+02 = EB is kept as the check byte.
    row("54 TMX keeps a check byte of EB", 54, 0, 3, B("video", "EB E5 02 02 00 02 EB"), {"video_id=229"});
    row("55 DJ", 55, 4, 3, T("video", "3*5%"));
    row("56 Andy", 56, 4, 300, B("video", "F4 2C 21 05 05 00 15 01"));
    row("56 Andy, sum wraps", 56, 4, 480, B("video", "F4 E0 21 05 05 00 41 01"));
    row("57 AV-24", 57, 4, 300, B("video", "FF 00 11 01 2C 05 55 98"));
    row("57 AV-24, sum wraps", 57, 63, 192, B("video", "FF 00 11 00 C0 40 55 66"));
    row("58 AV-25", 58, 4, 3, T("video", "<3,5,A>"));
    row("59 AV-26", 59, 4, 300, B("video", "FC 01 01 2B 04 01 2E"));
    // The sum is not masked to seven bits: FC+01+00+80+04+01 = 182 keeps 82, above 7F, unlike
    // VINET.
    row("59 AV-26, sum not masked", 59, 4, 129, B("video", "FC 01 00 80 04 01 82"));
    row("60 AV-BK", 60, 11, 3, T("video", "0512<03!"));
    row("61 AV-BKV as AV-BK", 61, 11, 3, T("video", "0512<03!"));
    row("62 AV-27 sends per unit nothing", 62, 4, 3, {});
    row("63 AV-28", 63, 4, 3, B("video", "01 57 52 4E 78 30 34 79 30 32 34 43 04"));
    row("64 AV-29", 64, 4, 3, T("video", "SWITCH 3,5"));
    row("65 AV-30", 65, 299, 3, B("video", "FF A5 01 2B 00 02 53"));
    row("65 AV-30, sum wraps", 65, 4, 96, B("video", "FF A5 00 04 00 5F 08"));
    row("66 AV-31", 66, 4, 300, B("video", "F8 2C 01 81 05 00 00 B3"));
    row("66 AV-31, sum wraps", 66, 15, 144, B("video", "F8 90 00 81 10 00 00 21"));
    row("67 AV-32", 67, 4, 3, T("video", "LCM 3 5\r"));
    row("68 AV-33", 68, 4, 3, T("rgbdvi", "PV05SW07024NT"), in5out20);
    // The last two digits are the channel from the option, not i=7: 03, 09 and 10 for channels 3,
    // 9 and 10.
    row("69 AV-34, channel 3", 69, 4, 7, T("rgbdvi", "#0505V0503"), {}, {"channel=2:3"});
    row("69 AV-34, ninth channel", 69, 4, 7, T("rgbdvi", "#0505V0509"), {}, {"channel=8:9"});
    row("69 AV-34, tenth channel", 69, 4, 7, T("rgbdvi", "#0505V0510"), {}, {"channel=9:10"});
    row("70 AV-35", 70, 4, 300, B("video", "A5 2C 01 81 05 00 05 B8"));
    row("70 AV-35, sum wraps", 70, 15, 144, B("video", "A5 90 00 81 10 00 05 26"));
    row("71 AV-36, channel not input", 71, 4, 7, B("video", "FF 03 00 81 05 00 00 89"), {}, {"channel=2:3"});
    row("71 AV-36, sum wraps", 71, 127, 7, B("video", "FF 03 00 81 80 00 00 04"), {}, {"channel=2:3"});
    row("72 AV-XY, both frames complete", 72, 4, 3, B("video", "AE 9A 04 06 02 02 04 56 AE 9A 04 06 02 02 04 5A"));
    row("72 AV-XY, S - 4 wraps", 72, 86, 87, B("video", "AE 9A 04 06 02 56 56 FC AE 9A 04 06 02 56 56 00"));
    row("73 AV-37", 73, 4, 3, B("video", "BB 04 02 41 99"));
    row("73 AV-37, sum wraps", 73, 64, 17, B("video", "BB 40 10 0B 99"));
    row("74 old 3000 as ACV", 74, 4, 3, B("video", "F4 03 21 05 00 00 29"));
    // Channel 3 is written as 02, one less.
    row("75 BNC, zero-based channel", 75, 4, 7, B("video", "BB 01 04 02 00 00 00 C2"), {}, {"channel=2:3"});
    row("75 BNC, sum wraps", 75, 80, 7, B("video", "BB 01 50 02 00 00 00 0E"), {}, {"channel=2:3"});
    row("76 COOLCOLPR2 as ZUL-AV", 76, 4, 3, B("video", "FF 05 05 03 05 AA"));
    row("77 SISO as baxall2", 77, 4, 300, B("video", "F2 01 2C 22 05 00 05 0F"));
}

void TestVideoRows::rows()
{
    checkRow(Family::Video);
}

void TestVideoRows::edgeCases_data()
{
    addColumns();
    // These override the fixture's IDs with 00 and 01, so the frames differ from those in
    // rows_data.
    const QStringList defaults{"video_id=00", "use_id=01", "vga_id=01", "HDMI_id=01"};
    // FC+01+00+02+04+01 = 104, whose low seven bits give 04.
    row("VINET input 3 to output 5", 0, 4, 3, B("video", "FC 01 00 02 04 01 04"), defaults);
    row("ACV input 3 to output 5", 2, 4, 3, B("video", "F4 03 21 05 00 00 29"), defaults);
    row("Samplex ID 01, input 3, output 12", 4, 11, 3, T("video", "PA01SW0312NT"), {"video_id=01"});
    row("Samplex input start 5, input 3", 4, 11, 3, T("video", "PA01SW0712NT"), {"video_id=01", "mux_in0=5"});
    row("Samplex input start 5, input 12", 4, 11, 12, T("video", "PA01SW1612NT"), {"video_id=01", "mux_in0=5"});
    row("GE input 7 to output 1", 23, 0, 7, T("video", "00#007~"), defaults);
    row("shenshiyin input 300", 5, 4, 300, B("video", "F6 88 80 AC 05 01 3A"), defaults);
}

void TestVideoRows::edgeCases()
{
    rows();
}

// QVM, flowvia, flowvia-T and AV-33 log whoever is logged in; AV-27 sends
// nothing per unit.
void TestVideoRows::echoRule_data()
{
    echoRuleRows(Family::Video, {20, 26, 27, 68}, {62});
}

void TestVideoRows::echoRule()
{
    checkEchoRule(Family::Video);
}

void TestVideoRows::conversionStops_data()
{
    addColumns();
    const QString video = QStringLiteral("error “A1”不是有效的整数（视频矩阵ID video_id）");
    const QString vga = QStringLiteral("error “A1”不是有效的整数（VGA矩阵ID vga_id）");
    const QString customer = QStringLiteral("error “A1”不是有效的整数（用户ID use_id）");
    const QString outStart = QStringLiteral("error “A1”不是有效的整数（矩阵输出起始端口 mux_out0）");
    const QString inStart = QStringLiteral("error “A1”不是有效的整数（矩阵输入起始端口 mux_in0）");
    row("AV01 video ID", 6, 4, 3, {video}, {"video_id=A1"});
    // An empty ID fails like any other text and stops the row.
    row("AV02 empty video ID", 7, 4, 3, {"error “”不是有效的整数（视频矩阵ID video_id）"}, {"video_id="});
    // With both IDs bad only the customer error appears, so the customer ID is converted first and
    // the row stops there.
    row("PEARMAIN customer ID first", 10, 4, 3, {customer}, {"video_id=A1", "use_id=A1"});
    row("PEARMAIN video ID", 10, 4, 3, {video}, {"video_id=A1"});
    row("TIANDY customer ID", 12, 4, 3, {customer}, {"use_id=A1"});
    row("ZUL VGA ID", 25, 4, 3, {vga}, {"vga_id=A1"});
    row("ZUL ignores the video ID", 25, 4, 3, B("video", "FF 09 04 03 05 AA"), {"video_id=A1"});
    row("MatrixVII VGA ID", 34, 4, 3, {vga}, {"vga_id=A1"});
    row("Infinova output start", 3, 4, 3, {outStart}, {"mux_out0=A1"});
    // Input start is converted before output start.
    row("Samplex input start first", 4, 4, 3, {inStart}, {"mux_in0=A1", "mux_out0=A1"});
    row("Samplex output start", 4, 4, 3, {outStart}, {"mux_out0=A1"});
    row("flowvia output start", 26, 4, 3, {outStart}, {"mux_out0=A1"});
    row("AV-17 video ID before anything is sent", 46, 4, 3, {video}, {"video_id=A1"});
    row("AV-17 customer ID before anything is sent", 46, 4, 3, {customer}, {"use_id=A1"});
    row("ACV-NEW video ID", 45, 4, 3, {video}, {"video_id=A1"});
    row("SISO video ID", 77, 4, 3, {video}, {"video_id=A1"});
    // Rows that send the ID as text send it as typed.
    row("JC-AV sends the text as typed", 13, 4, 3, T("video", "A105<03!"), {"video_id=A1"});
    // A1 goes into the text as typed, so the two characters after PA are the HDMI ID, 03 in the
    // other rows.
    row("flowvia sends the HDMI ID as typed", 26, 4, 3, T("rgbdvi", "PAA1WW0305NT"), {"HDMI_id=A1"});
    // The spaces of " 7 " are kept in the frame.
    row("AV-34 sends the ID as typed", 69, 4, 3, T("rgbdvi", "# 7 05V0501"), {"video_id= 7 "});
}

void TestVideoRows::conversionStops()
{
    rows();
}

void TestVideoRows::stopKeepsWhatCameBefore()
{
    SwitchContext ctx = baseContext();
    ctx.signalName = QStringLiteral("VIDEO");
    // Video row 6 is AV01, which converts the video ID; VGA row 43 is VGA_19, which would
    // otherwise follow a video switch.
    ctx.settings.pick(Family::Video, 6);
    ctx.settings.pick(Family::Vga, 43);
    ctx.settings.videoId = QStringLiteral("A1");
    qv::Plan plan;
    // A write made before the switch shows that a failed row leaves earlier lines in the plan.
    plan.write(qv::PortId::Wall, QByteArray::fromHex("D511332002AA"));
    qv::matrix::buildSwitch(plan, ctx, 4, 3);
    // The wall frame stays; the VGA_19 text after the failed row is not sent.
    QCOMPARE(plan.toLines(), (QStringList{"write wall D5 11 33 20 02 AA",
                                          "error “A1”不是有效的整数（视频矩阵ID video_id）"}));
}

// The execute switches a 2 x 2 block unit by unit and marks the bottom-right one.
void TestVideoRows::flowviaMarksTheLastUnit()
{
    SwitchContext ctx = baseContext();
    ctx.signalName = QStringLiteral("VIDEO");
    ctx.settings.pick(Family::Video, 26);
    qv::Plan plan;
    // Four units, each with input 1: OUT runs 01 to 04 (start port 1 + o), and only o == 3 sets
    // lastUnit, turning WW into WS.
    for (int o = 0; o < 4; ++o) {
        ctx.lastUnit = o == 3;
        qv::matrix::buildSwitch(plan, ctx, o, 1);
    }
    QCOMPARE(plan.toLines(), T("rgbdvi", "PA03WW0101NT") + T("rgbdvi", "PA03WW0102NT") + T("rgbdvi", "PA03WW0103NT")
                                 + T("rgbdvi", "PA03WS0104NT"));
}

void TestVideoRows::vga19FollowsVideo_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("videoPosition");
    QTest::addColumn<int>("o");
    QTest::addColumn<int>("i");
    QTest::addColumn<QStringList>("expected");
    // VGA_19's text for o=4, i=3: input 3 and output 5.
    const QStringList vga19 = T("rgbdvi", "<3,5,V>");
    QTest::newRow("after the video row, logged without the super administrator")
        << "VIDEO" << 0 << 4 << 3 << QStringList{W("video", "FC 01 00 02 04 01 04")} + vga19;
    // V2 is a video name; VINET writes 2B for o=299 (299 mod 256 = 43), and VGA_19 writes 44 (43 +
    // 1).
    QTest::newRow("numbers modulo 256") << "V2" << 0 << 299 << 259
                                        << QStringList{W("video", "FC 01 00 02 2B 01 2B")} + T("rgbdvi", "<3,44,V>");
    // Video row 62 sends nothing per unit and -1 picks no row, yet VGA_19 still runs for a video
    // name.
    QTest::newRow("with the batch row") << "VIDEO" << 62 << 4 << 3 << vga19;
    QTest::newRow("with no video row picked") << "VIDEO" << -1 << 4 << 3 << vga19;
    QTest::newRow("a VGA name sends the VGA row once") << "RGB" << 0 << 4 << 3 << vga19;
    // DVI-01's own command, and no VGA_19 text after it.
    QTest::newRow("other families do not follow") << "DVI" << 0 << 4 << 3
                                                  << QStringList{W("rgbdvi", "32 2C 34 2C 56")};
}

void TestVideoRows::vga19FollowsVideo()
{
    QFETCH(QString, signal);
    QFETCH(int, videoPosition);
    QFETCH(int, o);
    QFETCH(int, i);
    QFETCH(QStringList, expected);
    SwitchContext ctx = baseContext();
    ctx.link.superAdmin = false;
    ctx.signalName = signal;
    ctx.settings.pick(Family::Video, videoPosition);
    ctx.settings.pick(Family::Vga, 43);
    qv::Plan plan;
    qv::matrix::buildSwitch(plan, ctx, o, i);
    QCOMPARE(plan.toLines(), expected);
}

void TestVideoRows::signalNames_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("port");  // where the command goes, empty for none
    // Exact spellings only, apart from the three YPbPr forms; "Vga", "Ext DVI" and the empty name
    // switch nothing.
    for (const char* name : {"VIDEO", "V1", "V2", "V3", "V4", "4IN1", "YPbPr", "ypbpr", "YPBPR"})
        QTest::newRow(name) << name << "video";
    for (const char* name : {"RGB", "VGA", "RGBHV"})
        QTest::newRow(name) << name << "rgbdvi";
    for (const char* name : {"video", "v1", "rgb", "Vga", "AV", "SV", "AV2", "YUV", "Ext DVI", ""})
        QTest::newRow(name[0] ? name : "empty") << name << "";
}

// Names pick the family exactly, YPbPr without case; other names switch nothing.
void TestVideoRows::signalNames()
{
    QFETCH(QString, signal);
    QFETCH(QString, port);
    SwitchContext ctx = baseContext();
    ctx.signalName = signal;
    // ACV (video row 2) and ZUL-VGA (VGA row 5) each give one distinct frame, so the expected line
    // shows which family the name chose.
    ctx.settings.pick(Family::Video, 2);
    ctx.settings.pick(Family::Vga, 5);
    qv::Plan plan;
    qv::matrix::buildSwitch(plan, ctx, 4, 3);
    const QStringList lines = plan.toLines();
    // An empty port means the name matched no family and the plan must stay empty.
    if (port.isEmpty())
        QCOMPARE(lines, QStringList{});
    else if (port == u"video")
        QCOMPARE(lines, B("video", "F4 03 21 05 00 00 29"));
    else
        QCOMPARE(lines, B("rgbdvi", "FF 09 04 03 05 AA"));
}

QTEST_GUILESS_MAIN(TestVideoRows)
#include "tst_video_rows.moc"
