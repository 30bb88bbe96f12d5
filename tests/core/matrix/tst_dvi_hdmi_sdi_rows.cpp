/*
 * Vector tables for buildSwitch on the DVI, HDMI and SDI lists. Each *_data slot adds rows through
 * fixture::row with a list position, zero-based output o, input i, the expected plan lines and
 * optional settings and options. The matching slot hands them to checkRow, which puts the table's
 * ID settings first and builds one switch on the base context. tablesFollowTheLists checks by name
 * that each family's protocol rows line up with its list, since every table here addresses rows by
 * position. The last slot checks that an SDI context with no picked row plans nothing.
 */
#include "core/matrix/switch_fixture.h"

#include <QTest>

using namespace fixture;

namespace {

// The IDs of each table, on those of a missing cfg.ini; a row's own settings
// go after them.
QStringList dviIds()
{
    // freshIds comes first and these overrides after, so apply sets dvi_id and HDMI_id last.
    // checkRow then appends each row's own settings after these.
    return freshIds() + QStringList{"dvi_id=05", "HDMI_id=02"};
}
QStringList hdmiIds()
{
    return freshIds() + QStringList{"HDMI_id=03", "dvi_id=09"};
}

}  // namespace

// Expected frames are worked out by hand from each protocol's template.
class TestDviHdmiSdiRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablesFollowTheLists_data();
    void tablesFollowTheLists();
    void dvi_data();
    void dvi();
    void hdmi_data();
    void hdmi();
    void sdi_data();
    void sdi();
    void sdiSendsNothingUntilARowIsPicked();
};

void TestDviHdmiSdiRows::tablesFollowTheLists_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("dvi") << int(Family::Dvi);
    QTest::newRow("hdmi") << int(Family::Hdmi);
    QTest::newRow("sdi") << int(Family::Sdi);
}

void TestDviHdmiSdiRows::tablesFollowTheLists()
{
    QFETCH(int, family);
    checkTableFollowsTheList(Family(family));
}

// Unless a row says otherwise: DVI ID "05", HDMI ID "02", input 3 to output 5
// (o = 4), super administrator on.
void TestDviHdmiSdiRows::dvi_data()
{
    addColumns();
    // DVI-01 writes input and output zero-based: i = 3 becomes 2 and o = 4 stays 4, giving
    // "2,4,V".
    row("0 DVI-01 zero-based numbers", 0, 4, 3, BT("rgbdvi", "32 2C 34 2C 56", "2,4,V"));
    row("0 DVI-01 input 1 to output 1", 0, 0, 1, BT("rgbdvi", "30 2C 30 2C 56", "0,0,V"));
    // flowvia carries the HDMI ID 02 from dviIds, input 03 and output 05 (o + 1). It is logged
    // even without the super administrator.
    row("1 flowvia HDMI ID, WW, logged for anyone", 1, 4, 3,
        BT("rgbdvi", "50 44 30 32 57 57 30 33 30 35 4E 54", "PD02WW0305NT"), {}, {"no-admin"});
    // On the last unit, WW becomes WS.
    row("1 flowvia last unit WS", 1, 4, 3, BT("rgbdvi", "50 44 30 32 57 53 30 33 30 35 4E 54", "PD02WS0305NT"), {},
        {"last-unit", "no-admin"});
    // On a network link the write goes to net and a 100 ms pause precedes the echo. Without a
    // client, nothing is planned at all.
    row("1 flowvia network", 1, 4, 3,
        QStringList{"write net 50 44 30 32 57 57 30 33 30 35 4E 54", "pause 100", "log PD02WW0305NT"}, {},
        {"net", "no-admin"});
    row("1 flowvia network without a client", 1, 4, 3, {}, {}, {"net-no-client"});
    // Start ports shift the numbers: input 12 + mux_in0 5 − 1 = 16, and output o 11 + mux_out0 3 =
    // 14.
    row("2 flowvia-T start ports", 2, 11, 12, BT("rgbdvi", "50 44 30 32 53 57 31 36 31 34 4E 54", "PD02SW1614NT"),
        {"mux_in0=5", "mux_out0=3"}, {"no-admin"});
    row("2 flowvia-T leading zero follows i", 2, 4, 3,
        BT("rgbdvi", "50 44 30 32 53 57 30 37 30 35 4E 54", "PD02SW0705NT"), {"mux_in0=5"}, {"no-admin"});
    // A start port that is not a number makes the plan a single error line naming the value and
    // key.
    row("2 flowvia-T start port not a number", 2, 4, 3,
        {"error “a”不是有效的整数（矩阵输入起始端口 mux_in0）"}, {"mux_in0=a"});
    row("3 DVI-03", 3, 4, 3, B("rgbdvi", "BB 00 02 04"));
    // DVI-04 wraps at 256: o = 299 gives output 300, and i = 300; both are sent as 44 (300 − 256).
    row("4 DVI-04 video port, wraps", 4, 299, 300, BT("video", "34 34 56 34 34 2E", "44V44."));
    // Three frames with 150 ms and 200 ms pauses between them. use_id=12 replaces the 01 from
    // freshIds for this row.
    row("5 DVI-05 three frames with the DVI ID", 5, 4, 3,
        B("rgbdvi", "02 35 30 43 4D 3A 57 31 32 2D 38 36 30 37 39 03") + P(150)
            + B("rgbdvi", "02 35 30 43 4D 3A 4D 53 30 35 03") + P(200)
            + B("rgbdvi", "02 35 30 43 4D 3A 43 53 30 30 33 03"),
        {"use_id=12"});
    row("6 ANT-DVI", 6, 4, 3, BT("rgbdvi", "21 30 35 3A 44 33 2A 35 7E", "!05:D3*5~"));
    // ANT-DVI passes dvi_id through as text, so "A1" is sent. DVI-07 below parses the ID and
    // rejects x1 with an error line.
    row("6 ANT-DVI sends the ID as typed", 6, 4, 3, BT("rgbdvi", "21 41 31 3A 44 33 2A 35 7E", "!A1:D3*5~"),
        {"dvi_id=A1"});
    row("7 DVI-06", 7, 4, 3, BT("rgbdvi", "2A 30 33 44 30 35 23", "*03D05#"));
    row("8 DVI-07", 8, 4, 3, B("rgbdvi", "23 05 00 03 04 04 02 56 FF"));
    // Without the super administrator, DVI-07 is written but not echoed.
    row("8 DVI-07 not echoed for others", 8, 4, 3, {W("rgbdvi", "23 05 00 03 04 04 02 56 FF")}, {}, {"no-admin"});
    row("8 DVI-07 ID not a number", 8, 4, 3, {"error “x1”不是有效的整数（DVI矩阵ID dvi_id）"},
        {"dvi_id=x1"});
    row("9 DVI-08 no output", 9, 4, 3, BT("rgbdvi", "23 31 30 35 56 30 30 30 33", "#105V0003"));
    row("10 DVI-09", 10, 4, 3, BT("rgbdvi", "3C 53 57 43 48 2C 30 35 2C 33 2C 30 2C 35 3E", "<SWCH,05,3,0,5>"));
    row("11 DVI-10", 11, 4, 3, BT("rgbdvi", "33 58 35 2E", "3X5."));
    row("12 JC-DVI", 12, 4, 3, BT("rgbdvi", "30 35 30 35 3C 30 33 21", "0505<03!"));
    // DVI-12, unlike DVI-04, prints 300 in full.
    row("13 DVI-12 does not wrap", 13, 299, 300, BT("rgbdvi", "33 30 30 2C 33 30 30 2C 56", "300,300,V"));
    row("14 DVI-13", 14, 4, 3, BT("rgbdvi", "40 30 35 2C 30 33 56 30 35 21", "@05,03V05!"));
    row("15 DJ", 15, 4, 3, BT("rgbdvi", "33 2A 35 25", "3*5%"));
    row("16 DVI-BK", 16, 9, 12, BT("rgbdvi", "30 35 31 30 3C 31 32 21", "0510<12!"));
    row("17 DVI-15", 17, 4, 3, B("rgbdvi", "C8 A5 00 01 03 05 55 AA"));
    row("18 DVI-16 check as two characters", 18, 4, 3, B("rgbdvi", "01 57 52 56 78 30 34 79 30 32 35 34 04"));
    row("19 DVI-17", 19, 4, 3, BT("rgbdvi", "3C 73 77 69 74 2C 35 2C 33 3E", "<swit,5,3>"));
    // 300 goes out as high byte 01 then low byte 2C.
    row("20 DVI-18 high and low bytes", 20, 299, 300, B("rgbdvi", "FA FA 0C 81 C0 01 2C 01 2C 05 FD FD"));
    row("21 DVI-19", 21, 4, 3, B("rgbdvi", "F6 05 01 04 A1 04 02 00"));
    row("22 DVI-20", 22, 4, 3, BT("rgbdvi", "30 35 30 33 43", "0503C"));
    row("23 DVI-21 DVI ID, logged for anyone", 23, 4, 3,
        BT("rgbdvi", "50 56 30 35 53 57 30 33 30 35 4E 54", "PV05SW0305NT"), {}, {"no-admin"});
    // On a network link, DVI-21 still writes to the rgbdvi port, with no pause.
    row("23 DVI-21 stays on the matrix port on a network link", 23, 4, 3,
        BT("rgbdvi", "50 56 30 35 53 57 30 33 30 35 4E 54", "PV05SW0305NT"), {}, {"net", "no-admin"});
    row("24 SISO", 24, 4, 3, B("rgbdvi", "F2 00 03 22 05 00 05 21"));
    row("25 DVI-XY", 25, 4, 3, B("rgbdvi", "AE 9A 04 06 02 02 04 56 AE 9A 04 06 02 02 04 5A"));
    row("25 DVI-XY sum minus 4 wraps", 25, 0, 173, B("rgbdvi", "AE 9A 04 06 02 AC 00 FC AE 9A 04 06 02 AC 00 00"));
    row("26 DVI-22", 26, 4, 3, B("rgbdvi", "FF 05 31 03 05 AA"));
    row("27 UHAN-LH", 27, 4, 3, B("rgbdvi", "BB 04 05 02 03 05 00 55"));
    row("28 COOLCOLPR2", 28, 4, 3, B("rgbdvi", "FF 05 05 03 05 AA"));
    // The sum BA+05+01+04+A5+04+02 = 0x16F keeps its low byte 6F. dvi_id=0x10 is read as 16,
    // giving ID byte 10 and check byte 7A.
    row("29 TIDE-DVI sum wraps", 29, 4, 3, B("rgbdvi", "BA 05 01 04 A5 04 02 6F"));
    row("29 TIDE-DVI hex ID", 29, 4, 3, B("rgbdvi", "BA 10 01 04 A5 04 02 7A"), {"dvi_id=0x10"});
}

void TestDviHdmiSdiRows::dvi()
{
    checkRow(Family::Dvi, dviIds());
}

// Unless a row says otherwise: HDMI ID "03", DVI ID "09", input 3 to output 5
// (o = 4), super administrator on.
void TestDviHdmiSdiRows::hdmi_data()
{
    addColumns();
    // The sum BA+03+01+04+A6+04+02 = 0x16E keeps its low byte 6E.
    row("0 TIDE-HDMI sum wraps", 0, 4, 3, B("rgbdvi", "BA 03 01 04 A6 04 02 6E"));
    row("1 HDMI-02", 1, 4, 3, BT("rgbdvi", "33 56 35 2E", "3V5."));
    row("2 HDMI-03", 2, 4, 3, BT("rgbdvi", "33 58 35 2E", "3X5."));
    row("3 HDMI-04 raw check byte", 3, 4, 3, B("rgbdvi", "01 57 52 56 78 30 34 79 30 32 54 04"));
    row("4 flowvia logged for anyone", 4, 4, 3, BT("rgbdvi", "50 48 30 33 57 57 30 33 30 35 4E 54", "PH03WW0305NT"), {},
        {"no-admin"});
    row("4 flowvia last unit", 4, 4, 3, BT("rgbdvi", "50 48 30 33 57 53 30 33 30 35 4E 54", "PH03WS0305NT"), {},
        {"last-unit", "no-admin"});
    row("5 flowvia-T network", 5, 4, 3,
        QStringList{"write net 50 48 30 33 53 57 30 33 30 35 4E 54", "pause 100", "log PH03SW0305NT"}, {},
        {"net", "no-admin"});
    row("5 flowvia-T serial", 5, 4, 3, BT("rgbdvi", "50 48 30 33 53 57 30 33 30 35 4E 54", "PH03SW0305NT"), {},
        {"no-admin"});
    row("6 HDMI-05", 6, 4, 3, BT("rgbdvi", "3C 53 57 43 48 2C 30 33 2C 33 2C 30 2C 35 3E", "<SWCH,03,3,0,5>"));
    row("7 JC-HDMI", 7, 4, 3, BT("rgbdvi", "30 33 30 35 3C 30 33 21", "0305<03!"));
    row("8 HDMI-BK", 8, 4, 3, BT("rgbdvi", "30 33 30 35 5B 30 33 21", "0305[03!"));
    row("9 HDMI-07", 9, 4, 3, B("rgbdvi", "7E 06 3F 01 FF 30 24 7F"));
    row("9 HDMI-07 N wraps", 9, 5, 17, B("rgbdvi", "7E 06 3F 01 FF 30 05 7F"));
    row("10 HDMI-08 video port", 10, 4, 3, BT("video", "33 56 35", "3V5"));
    row("11 HDMI-09", 11, 4, 3, B("rgbdvi", "F2 00 03 22 05 00 03 27"));
    row("12 HDMI-10", 12, 4, 3, B("rgbdvi", "FF 03 03 03 05 AA"));
    row("13 HDMI-11", 13, 4, 3, B("rgbdvi", "23 03 00 03 04 04 02 56 FF"));
    row("14 HDMI-12", 14, 4, 3, B("rgbdvi", "33 56 35 2E 0D 0A"));
    // Only units digits are sent: input 13 gives 3, and output o + 1 = 20 gives 0.
    row("14 HDMI-12 units digits only", 14, 19, 13, B("rgbdvi", "33 56 30 2E 0D 0A"));
    row("15 HDMI-13 logged for anyone", 15, 4, 3, BT("rgbdvi", "50 56 30 33 53 57 30 33 30 35 4E 54", "PV03SW0305NT"),
        {}, {"no-admin"});
    row("15 HDMI-13 stays on the matrix port on a network link", 15, 4, 3,
        BT("rgbdvi", "50 56 30 33 53 57 30 33 30 35 4E 54", "PV03SW0305NT"), {}, {"net", "no-admin"});
    row("16 HDMI-14", 16, 4, 3, BT("rgbdvi", "30 33 56 30 33 56 30 35", "03V03V05"));
    // xta sends output o, then input i − 1: o = 4, i = 3 gives 42, and o = 7, i = 8 gives 77. o =
    // 8 or i = 9 falls outside the range and plans nothing.
    row("17 xta", 17, 4, 3, BT("rgbdvi", "0D 63 69 72 20 34 32 0D", "\rcir 42\r"));
    row("17 xta corner", 17, 7, 8, BT("rgbdvi", "0D 63 69 72 20 37 37 0D", "\rcir 77\r"));
    row("17 xta output 9", 17, 8, 1, {});
    row("17 xta input 9", 17, 0, 9, {});
    // For these four-by-four rows, a tested fifth output or input plans nothing.
    row("18 HDMI-15", 18, 2, 3, B("rgbdvi", "30 30 61"));
    row("18 HDMI-15 last crosspoint", 18, 3, 4, B("rgbdvi", "30 30 66"));
    row("18 HDMI-15 output 5", 18, 4, 1, {});
    row("18 HDMI-15 input 5", 18, 0, 5, {});
    row("19 coolcolor video port", 19, 4, 3, BT("video", "33 2A 35 25", "3*5%"));
    row("20 HDMI-16 S7 masks the carry", 20, 4, 3, B("video", "F8 01 00 03 00 05 00 01"));
    // Output o + 1 = 258 is sent as 01 02 and input 384 as 01 80, high byte first.
    row("20 HDMI-16 high bytes", 20, 257, 384, B("video", "F8 01 01 80 01 02 00 7D"));
    row("21 HDMI-17 no check", 21, 4, 3, B("rgbdvi", "01 57 4E 4E 78 30 34 79 30 32 04"));
    row("22 HDMI-18 doubled high digit", 22, 0x12, 43, B("rgbdvi", "01 41 42 57 4E 4E 31 31 32 32 32 41 04"),
        {"HDMI_id=171"});
    row("23 HDMI-19 out 2 in 3", 23, 1, 3, B("video", "05 55 19 59 77"));
    row("23 HDMI-19 out 1 in 1", 23, 0, 1, B("video", "05 55 19 09 77"));
    row("23 HDMI-19 out 1 in 4", 23, 0, 4, B("video", "05 55 19 0D 77"));
    row("23 HDMI-19 out 3 in 2", 23, 2, 2, B("video", "05 55 19 06 77"));
    row("23 HDMI-19 out 4 in 1", 23, 3, 1, B("video", "05 55 19 18 77"));
    row("23 HDMI-19 out 4 in 4", 23, 3, 4, B("video", "05 55 19 51 77"));
    row("23 HDMI-19 output 5", 23, 4, 1, {});
    row("23 HDMI-19 input 5", 23, 0, 5, {});
    row("24 HDMI-20 out 4 in 4", 24, 3, 4, BT("video", "63 69 72 20 31 62 0D 0A", "cir 1b\r\n"));
    row("24 HDMI-20 output 5", 24, 4, 1, {});
    row("25 HDMI-21", 25, 1, 2, BT("video", "63 69 72 20 30 39 0D", "cir 09\r"));
    row("25 HDMI-21 input 5", 25, 1, 5, {});
    row("26 HDMI-22", 26, 2, 1, BT("video", "0D 63 69 72 20 31 30 0D", "\rcir 10\r"));
    row("26 HDMI-22 output 5", 26, 4, 4, {});
    // The 临时 value is the byte before the sum. 02 gives A5+00+03+01+05+03+02 = 0xB3, and 100 gives
    // 64 with a total of 0x115, kept as 15.
    row("27 HDMI-23", 27, 4, 3, B("rgbdvi", "A5 00 03 01 05 03 02 B3"), {QStringLiteral("临时=02")});
    row("27 HDMI-23 sum wraps", 27, 4, 3, B("rgbdvi", "A5 00 03 01 05 03 64 15"), {QStringLiteral("临时=100")});
    row("27 HDMI-23 network", 27, 4, 3,
        QStringList{"write net A5 00 03 01 05 03 02 B3", "pause 100", "log A5,00,03,01,05,03,02,B3"},
        {QStringLiteral("临时=02")}, {"net"});
    row("27 HDMI-23 temporary value not a number", 27, 4, 3,
        {QStringLiteral("error “abc”不是有效的整数（临时窗口 临时）")}, {QStringLiteral("临时=abc")});
    row("28 HDMI-XY video port", 28, 4, 3, B("video", "AE 9A 04 06 02 02 04 56 AE 9A 04 06 02 02 04 5A"));
    row("29 coolcolor2", 29, 4, 3, B("rgbdvi", "FF 03 05 03 05 AA"));
    row("30 SISO", 30, 4, 3, B("rgbdvi", "F3 00 03 22 05 00 00 2A"));
    row("30 SISO sum wraps", 30, 31, 496, B("rgbdvi", "F3 01 F0 22 20 00 00 33"));
    row("31 HDMI-24", 31, 4, 3, B("rgbdvi", "FF AA 05 02 04 3C"));
    row("32 UHAN-LH video port", 32, 4, 3, B("video", "BB 04 03 02 03 05 00 55"));
    row("33 GTC003", 33, 4, 3, B("rgbdvi", "96 03 01 04 A5 04 02 49"));
    // The sum 96+03+01+04+A5+50+03 = 0x196 would leave 96 as the check byte; the row expects 6A in
    // its place.
    row("33 GTC003 check 96 becomes 6A", 33, 0x50, 4, B("rgbdvi", "96 03 01 04 A5 50 03 6A"));
    row("34 COOLCOLPR2", 34, 4, 3, B("rgbdvi", "FF 03 05 03 05 AA"));
    // FLW is echoed only for the super administrator. Over the network, its echo follows the 100
    // ms pause.
    row("35 FLW echoed for the super administrator only", 35, 4, 3,
        {W("rgbdvi", "50 44 30 33 53 57 30 33 30 35 4E 54")}, {}, {"no-admin"});
    row("35 FLW network", 35, 4, 3,
        QStringList{"write net 50 44 30 33 53 57 30 33 30 35 4E 54", "pause 100", "log PD03SW0305NT"}, {}, {"net"});
}

void TestDviHdmiSdiRows::hdmi()
{
    checkRow(Family::Hdmi, hdmiIds());
}

void TestDviHdmiSdiRows::sdi_data()
{
    addColumns();
    // SDI-01 writes hexadecimal: i = 10 as 0A and output o + 1 = 26 as 1A. With o = 255 and i =
    // 300, both wrap past 256 to 00 and 2C.
    row("0 SDI-01 hexadecimal numbers", 0, 25, 10, BT("rgbdvi", "2A 30 41 44 31 41 23", "*0AD1A#"));
    row("0 SDI-01 wraps", 0, 255, 300, BT("rgbdvi", "2A 32 43 44 30 30 23", "*2CD00#"));
    row("1 ANDY", 1, 4, 3, BT("rgbdvi", "33 56 35 2E", "3V5."));
    row("1 ANDY not echoed for others", 1, 4, 3, {W("rgbdvi", "33 56 35 2E")}, {}, {"no-admin"});
}

void TestDviHdmiSdiRows::sdi()
{
    // The SDI table sets no IDs of its own, so only the fresh ones apply.
    checkRow(Family::Sdi, freshIds());
}

void TestDviHdmiSdiRows::sdiSendsNothingUntilARowIsPicked()
{
    // Only the signal name is set. With no SDI row picked, buildSwitch must leave the plan empty.
    SwitchContext ctx = baseContext();  // the SDI list after a start: nothing picked
    ctx.signalName = QStringLiteral("SDI");
    qv::Plan p;
    qv::matrix::buildSwitch(p, ctx, 0, 1);
    QVERIFY(p.isEmpty());
}

QTEST_GUILESS_MAIN(TestDviHdmiSdiRows)
#include "tst_dvi_hdmi_sdi_rows.moc"
