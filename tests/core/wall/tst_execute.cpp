// Plans of the execute, worked out by hand from the rules: which frames, in
// which order, with which pauses. Base situation: see execute_fixture.h
// (EBONY, VIDEO, channel "3", units rows 1-2 × columns 1-2 of a 3-column
// wall, so the units are 1, 2, 4 and 5; AV02 = FF 00 03 in out AA; r = 5,
// i = 20).

#include "execute_fixture.h"

using namespace fixture;

namespace {
// The second and third lines expected in a cell: kDip1 for row 1 or column 1, kDip2 for row 2 or
// column 2.
const QString kDip1 = QStringLiteral("  1  0  0  0");
const QString kDip2 = QStringLiteral("  0  1  0  0");
// Carriage return separates the lines of a cell text.
const QChar kCr(13);

// Gives the expected form of a cell, for example cell(2, 1, "x") is "2,1|x". Column comes before
// row, as in the CellText fields.
QString cell(int column, int row, const QString& text)
{
    return QStringLiteral("%1,%2|").arg(column).arg(row) + text;
}
}  // namespace

class TestExecute : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plans_data();
    void plans();
    void results_data();
    void results();
    void cellTexts_data();
    void cellTexts();
};

void TestExecute::plans_data()
{
    QTest::addColumn<QStringList>("recipe");
    QTest::addColumn<QStringList>("expected");
    // The unit frame for the base selection, reused by every row that keeps that selection.
    const QString wall = W("wall", "D5 11 22 20 00 AA");

    // Matrix frames need both the main linkage and a port's linkage. The next two rows each set
    // only one of them and get no matrix frame.
    QTest::newRow("linkage off: one unit frame, then 50 ms") << QStringList{} << QStringList{wall, P(20), P(50)};
    // The port flag alone adds only the response time r = 5 after the 50 ms.
    QTest::newRow("a port's linkage without the main one: the response time only")
        << QStringList{"video-linkage"} << QStringList{wall, P(20), P(50), P(5)};
    QTest::newRow("the main linkage without a port's: no matrix side")
        << QStringList{"linkage"} << QStringList{wall, P(20), P(50)};
    // Each of units 1, 2, 4 and 5 gives one frame with input 03, the position of channel "3" plus
    // 1, and the unit's number as output. Each frame is followed by i = 20.
    QTest::newRow("screen first: r, then the units row by row with i after each")
        << QStringList{"linkage", "video-linkage"}
        << QStringList{wall, P(20), P(50), P(5), W("video", "FF 00 03 03 01 AA"), P(20), W("video", "FF 00 03 03 02 AA"),
                       P(20), W("video", "FF 00 03 03 04 AA"), P(20), W("video", "FF 00 03 03 05 AA"), P(20)};
    // With select 1,1:1,1 only unit 1 is addressed, and the frame still goes to the video port.
    QTest::newRow("the RGB/DVI port's linkage opens the matrix side too")
        << QStringList{"linkage", "rgb-linkage", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 00 AA"), P(20), P(50), P(5), W("video", "FF 00 03 03 01 AA"), P(20)};
    // With videomux 26 the matrix frames become text written to the rgbdvi port, and each one is
    // also logged. Unit 5, the last one, differs from the other three in one letter.
    QTest::newRow("last-unit flag on the bottom-right unit only")
        << QStringList{"linkage", "video-linkage", "set=videomux=26"}
        << QStringList{wall, P(20), P(50), P(5),
                       T("rgbdvi", "PA01WW0301NT"), L("PA01WW0301NT"), P(20),
                       T("rgbdvi", "PA01WW0302NT"), L("PA01WW0302NT"), P(20),
                       T("rgbdvi", "PA01WW0304NT"), L("PA01WW0304NT"), P(20),
                       T("rgbdvi", "PA01WS0305NT"), L("PA01WS0305NT"), P(20)};
    // Row 2, column 2 of a 3-column wall is unit 3 + 2 = 5, the only unit and so the last one.
    QTest::newRow("a single unit is the last unit")
        << QStringList{"linkage", "video-linkage", "set=videomux=26", "select=2,2:2,2"}
        << QStringList{W("wall", "D5 22 22 20 00 AA"), P(20), P(50), P(5), T("rgbdvi", "PA01WS0305NT"),
                       L("PA01WS0305NT"), P(20)};
    // "Camera" sits at position 2, so the input is 03 even though the text is no number. The
    // matrix frames and their intervals come first, then r, then the unit frame, and the closing
    // pause is 10 ms instead of 50.
    QTest::newRow("matrix first: the named channel's position + 1, r, unit frame, 10 ms")
        << QStringList{"linkage", "matrix-first", "channel=Camera:2"}
        << QStringList{W("video", "FF 00 03 03 01 AA"), P(20), W("video", "FF 00 03 03 02 AA"), P(20),
                       W("video", "FF 00 03 03 04 AA"), P(20), W("video", "FF 00 03 03 05 AA"), P(20),
                       P(5), wall, P(20), P(10)};
    // Without linkage, matrix-first order leaves only r, the unit frame and the 10 ms.
    QTest::newRow("matrix first without linkage") << QStringList{"matrix-first"}
                                                  << QStringList{P(5), wall, P(20), P(10)};
    // Unit 1 maps to output 5. Unit 2 maps to 0, which writes no frame but still takes its
    // interval, so two P(20) follow the one frame.
    QTest::newRow("map entries 5 and 0, screen first: one command, i after both")
        << QStringList{"linkage", "video-linkage", "select=1,1:2,1", "map=av:1=5", "map=av:2=0"}
        << QStringList{W("wall", "D5 11 21 20 00 AA"), P(20), P(50), P(5), W("video", "FF 00 03 03 05 AA"), P(20),
                       P(20)};
    // Entries are read from cfg.ini unchecked; entry − 1 stays in 32-bit arithmetic.
    QTest::newRow("the lowest map entry wraps round to the highest output")
        << QStringList{"linkage", "video-linkage", "select=1,1:2,1", "map=av:1=-2147483648", "map=av:2=2147483647"}
        << QStringList{W("wall", "D5 11 21 20 00 AA"), P(20), P(50), P(5), W("video", "FF 00 03 03 00 AA"), P(20),
                       W("video", "FF 00 03 03 FF AA"), P(20)};
    // The same extreme entry still gives a frame in matrix-first order, placed before r.
    QTest::newRow("the lowest map entry, matrix first")
        << QStringList{"linkage", "matrix-first", "select=1,1:1,1", "map=av:1=-2147483648"}
        << QStringList{W("video", "FF 00 03 03 00 AA"), P(20), P(5), W("wall", "D5 11 11 20 00 AA"), P(20), P(10)};
    // Same as the screen-first map row, but the frame and both intervals move in front of r and
    // the unit frame.
    QTest::newRow("map entries 5 and 0, matrix first")
        << QStringList{"linkage", "matrix-first", "select=1,1:2,1", "map=av:1=5", "map=av:2=0"}
        << QStringList{W("video", "FF 00 03 03 05 AA"), P(20), P(20), P(5), W("wall", "D5 11 21 20 00 AA"), P(20),
                       P(10)};

    // The wall command table.
    QTest::newRow("AV2 matrix first: 7, on KALMIA without the follow-up")
        << QStringList{"model=KALMIA", "signal=AV2:0", "matrix-first"}
        << QStringList{P(5), W("wall", "D5 11 22 20 07 AA"), P(20), P(10)};
    // AV2 selects no matrix family, so each of the four units gives only its interval and no
    // frame.
    QTest::newRow("AV2 matrix first with linkage: no matrix family, i per unit")
        << QStringList{"signal=AV2:0", "matrix-first", "linkage"}
        << QStringList{P(20), P(20), P(20), P(20), P(5), W("wall", "D5 11 22 20 07 AA"), P(20), P(10)};
    // On EBONY, AV2 screen first keeps code 0, so the frame is the same as the base frame.
    QTest::newRow("AV2 screen first on EBONY: its code, 0") << QStringList{"signal=AV2:0"}
                                                          << QStringList{wall, P(20), P(50)};
    // GORSE sends code 7 for AV2 even though the signal is at position 4, so the code does not
    // follow the box position.
    QTest::newRow("AV2 screen first on GORSE: 7") << QStringList{"model=GORSE", "signal=AV2:4"}
                                                 << QStringList{W("wall", "D5 11 22 20 07 AA"), P(20), P(50)};
    // KALMIA waits 200 ms after the first unit frame, then sends a second frame before the usual
    // 50 ms.
    QTest::newRow("KALMIA: 0x20, 200 ms, 0x21/1")
        << QStringList{"model=KALMIA", "signal=RGB:2"}
        << QStringList{W("wall", "D5 11 22 20 02 AA"), P(20), P(200), W("wall", "D5 11 22 21 01 AA"), P(20), P(50)};
    // With the model written in lowercase and ExtDVI selected, the plan is the base one with no
    // second frame.
    QTest::newRow("KALMIA in another case: ExtDVI is 0, no follow-up")
        << QStringList{"model=kalmia", "signal=ExtDVI:5"} << QStringList{wall, P(20), P(50)};
    // Compared with the KALMIA row above, only the second frame changes when back end is off; the
    // first frame keeps the selection.
    QTest::newRow("front end: the override reaches the selection once")
        << QStringList{"model=KALMIA", "signal=RGB:2", "front-end"}
        << QStringList{W("wall", "D5 11 22 20 02 AA"), P(20), P(200), W("wall", "D5 EE FF 21 01 AA"), P(20), P(50)};
    // The signal comes from the toolbar caption SDI. CEDAR gives 8 screen first, but 0 matrix
    // first in the next row.
    QTest::newRow("SDI screen first on CEDAR: 8") << QStringList{"model=CEDAR", "toolbar=SDI:1:0"}
                                                 << QStringList{W("wall", "D5 11 22 20 08 AA"), P(20), P(50)};
    QTest::newRow("SDI matrix first on CEDAR: its code, 0")
        << QStringList{"model=CEDAR", "toolbar=SDI:1:0", "matrix-first"} << QStringList{P(5), wall, P(20), P(10)};
    // EBONY gives 8 for SDI in matrix-first order, the opposite of CEDAR.
    QTest::newRow("SDI matrix first on EBONY: 8 by its code")
        << QStringList{"toolbar=SDI:1:0", "matrix-first"}
        << QStringList{P(5), W("wall", "D5 11 22 20 08 AA"), P(20), P(10)};
    // Linkage is on, but SDI chooses no matrix, so after r each unit gets only its interval.
    QTest::newRow("SDI with linkage: no SDI row picked, nothing to the matrix")
        << QStringList{"toolbar=SDI:1:0", "linkage", "video-linkage"}
        << QStringList{W("wall", "D5 11 22 20 08 AA"), P(20), P(50), P(5), P(20), P(20), P(20), P(20)};
    // FIR takes the signal from the cbb1 text (DVI, code 03) and ignores the toolbar caption RGB.
    // The second frame follows after 200 ms, as on KALMIA.
    QTest::newRow("FIR: the 普通 page's signal even from the toolbar, then 0x21/1")
        << QStringList{"model=FIR", "cbb1=DVI", "toolbar=RGB:1:0"}
        << QStringList{W("wall", "D5 11 22 20 03 AA"), P(20), P(200), W("wall", "D5 11 22 21 01 AA"), P(20), P(50)};
    // For FIR, YUV gives code 06, from the cbb1 text on the 普通 page.
    QTest::newRow("FIR: YUV is 6")
        << QStringList{"model=FIR", "signal=YUV:4", "cbb1=YUV", "normal-page"}
        << QStringList{W("wall", "D5 11 22 20 06 AA"), P(20), P(200), W("wall", "D5 11 22 21 01 AA"), P(20), P(50)};

    // Quad-input models: outputs 4t .. 4t+3 by the signal box position.
    const QStringList quad{"model=HAZEL", "quad=5,6,7", "linkage", "select=1,1:2,1"};
    // Selection 1,1:2,1 gives units 1 and 2. Each unit's block starts with two intervals, then
    // four frames pairing inputs 03, 05, 06 and 07 (the channel and the three quad boxes) with
    // outputs 01–04 for unit 1 and 05–08 for unit 2.
    QTest::newRow("quad 4IN1 screen first: four outputs per unit")
        << (quad + QStringList{"signal=4IN1:4", "video-linkage"})
        << QStringList{W("wall", "D5 11 21 20 01 AA"), P(20), P(50), P(5),
                       P(20), P(20), W("video", "FF 00 03 03 01 AA"), P(20), W("video", "FF 00 03 05 02 AA"), P(20),
                       W("video", "FF 00 03 06 03 AA"), P(20), W("video", "FF 00 03 07 04 AA"), P(20),
                       P(20), P(20), W("video", "FF 00 03 03 05 AA"), P(20), W("video", "FF 00 03 05 06 AA"), P(20),
                       W("video", "FF 00 03 06 07 AA"), P(20), W("video", "FF 00 03 07 08 AA"), P(20)};
    // The same frames in matrix-first order. They now come after r, with one interval leading each
    // unit's block, and the unit frame closes the plan.
    QTest::newRow("quad 4IN1 matrix first: the four outputs after r, before the unit frame")
        << (quad + QStringList{"signal=4IN1:4", "matrix-first"})
        << QStringList{P(20), P(20), P(20), P(20), P(5),
                       P(20), W("video", "FF 00 03 03 01 AA"), P(20), W("video", "FF 00 03 05 02 AA"), P(20),
                       W("video", "FF 00 03 06 03 AA"), P(20), W("video", "FF 00 03 07 04 AA"), P(20),
                       P(20), W("video", "FF 00 03 03 05 AA"), P(20), W("video", "FF 00 03 05 06 AA"), P(20),
                       W("video", "FF 00 03 06 07 AA"), P(20), W("video", "FF 00 03 07 08 AA"), P(20),
                       W("wall", "D5 11 21 20 01 AA"), P(20), P(10)};
    // V2 at position 1 uses the V2 box (input 05) and the second output of each unit: 02 for unit
    // 1, 06 for unit 2.
    QTest::newRow("quad V2 screen first: output 4t+1 with the V2 box")
        << (quad + QStringList{"signal=V2:1", "video-linkage"})
        << QStringList{W("wall", "D5 11 21 20 07 AA"), P(20), P(50), P(5), P(20), W("video", "FF 00 03 05 02 AA"),
                       P(20), W("video", "FF 00 03 05 06 AA")};
    // V1 uses the channel text (input 03) and the first output of each unit: 01 and 05.
    QTest::newRow("quad V1 matrix first: output 4t with the channel text")
        << QStringList{"model=JUNIPER", "signal=V1:0", "linkage", "select=1,1:2,1", "matrix-first"}
        << QStringList{P(20), W("video", "FF 00 03 03 01 AA"), P(20), W("video", "FF 00 03 03 05 AA"), P(5),
                       W("wall", "D5 11 21 20 00 AA"), P(20), P(10)};
    // With vgamux 5 the RGB frames go to the rgbdvi port, and the output is the unit number
    // itself: 01, 02.
    QTest::newRow("quad RGB (position 5): output t")
        << (quad + QStringList{"signal=RGB:5", "video-linkage", "set=vgamux=5"})
        << QStringList{W("wall", "D5 11 21 20 02 AA"), P(20), P(50), P(5), P(20), W("rgbdvi", "FF 01 04 03 01 AA"),
                       P(20), W("rgbdvi", "FF 01 04 03 02 AA")};
    // DVI at position 6 writes no matrix frame, so only two intervals per unit come before r.
    QTest::newRow("quad DVI (position 6) matrix first: two intervals per unit")
        << (quad + QStringList{"signal=DVI:6", "matrix-first"})
        << QStringList{P(20), P(20), P(20), P(20), P(5), W("wall", "D5 11 21 20 03 AA"), P(20), P(10)};
    // YPbPr at position 8 behaves like 4IN1 for the single unit 1: four outputs 01–04 with inputs
    // 03, 05, 06 and 07.
    QTest::newRow("quad YPbPr (position 8) screen first: all four outputs")
        << QStringList{"model=HAZEL", "quad=5,6,7", "linkage", "video-linkage", "signal=YPbPr:8", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 06 AA"), P(20), P(50), P(5), P(20), P(20),
                       W("video", "FF 00 03 03 01 AA"), P(20), W("video", "FF 00 03 05 02 AA"), P(20),
                       W("video", "FF 00 03 06 03 AA"), P(20), W("video", "FF 00 03 07 04 AA"), P(20)};

    // Batch frames come first, with or without linkage.
    QTest::newRow("AV-27 batch frame, then the unit frame")
        << QStringList{"set=videomux=62"}
        << QStringList{W("video", "96 00 01 0A A4 00 02 01 02 03 02 04 02 55"), wall, P(20), P(50)};
    // Compared with the row above, only the channel bytes and the last byte differ, because the
    // channel now comes from the toolbar at position 6.
    QTest::newRow("batch from the toolbar carries the toolbar's channel")
        << QStringList{"set=videomux=62", "toolbar=VIDEO:7:6"}
        << QStringList{W("video", "96 00 01 0A A4 00 06 01 06 03 06 04 06 65"), wall, P(20), P(50)};
    // With vgamux 50 the batch frame goes to the rgbdvi port. It is written directly before the
    // unit frame with no pause in between, like the video batch.
    QTest::newRow("VGA-24 batch frame for RGBHV")
        << QStringList{"signal=RGBHV:0", "set=vgamux=50", "set=vga_id=1"}
        << QStringList{W("rgbdvi", "96 01 01 0A A0 00 02 01 02 03 02 04 02 52"), W("wall", "D5 11 22 20 04 AA"), P(20),
                       P(50)};

    // Toolbar, maps and unit numbers.
    QTest::newRow("toolbar: its caption and its channel")
        << QStringList{"toolbar=RGB:12:11", "set=vgamux=5", "linkage", "video-linkage", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 02 AA"), P(20), P(50), P(5), W("rgbdvi", "FF 01 04 0C 01 AA"), P(20)};
    // Input 0C is the toolbar channel's position 11 plus 1, and the frame goes to rgbdvi before r.
    QTest::newRow("toolbar matrix first: the toolbar channel's position + 1")
        << QStringList{"toolbar=RGB:12:11", "set=vgamux=5", "linkage", "matrix-first", "select=1,1:1,1"}
        << QStringList{W("rgbdvi", "FF 01 04 0C 01 AA"), P(20), P(5), W("wall", "D5 11 11 20 02 AA"), P(20), P(10)};
    // V1 does not change the current map, so the VGA entry 1 = 9 gives output 09.
    QTest::newRow("V1 keeps the VGA map current")
        << QStringList{"current=vga", "map=vga:1=9", "signal=V1:0", "linkage", "video-linkage", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 00 AA"), P(20), P(50), P(5), W("video", "FF 00 03 03 09 AA"), P(20)};
    // VIDEO switches to the AV map, which has no entry for unit 1, so the VGA entry 9 is not used
    // and the output is 01.
    QTest::newRow("VIDEO makes the AV map current")
        << QStringList{"current=vga", "map=vga:1=9", "linkage", "video-linkage", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 00 AA"), P(20), P(50), P(5), W("video", "FF 00 03 03 01 AA"), P(20)};
    // Unit number = (row − 1) × columns + column = 1 × 3 + 1 = 4, and AV entry 4 = 11 gives output
    // 0B.
    QTest::newRow("row 2, column 1 of a 3-column wall is unit 4")
        << QStringList{"map=av:4=11", "linkage", "video-linkage", "select=1,2:1,2"}
        << QStringList{W("wall", "D5 12 12 20 00 AA"), P(20), P(50), P(5), W("video", "FF 00 03 03 0B AA"), P(20)};

    // A channel's name is a label: the input is its place in the box, in either order.
    QTest::newRow("named channel, screen first: its place + 1")
        << QStringList{"channel=大堂摄像机:2", "linkage", "video-linkage", "select=1,1:2,1", "map=av:1=0"}
        << QStringList{W("wall", "D5 11 21 20 00 AA"), P(20), P(50), P(5), P(20), W("video", "FF 00 03 03 02 AA"), P(20)};
    // Position 4 gives input 05, whatever the name says.
    QTest::newRow("named channel, matrix first: its place + 1")
        << QStringList{"channel=大堂摄像机:4", "linkage", "matrix-first", "select=1,1:1,1"}
        << QStringList{W("video", "FF 00 03 05 01 AA"), P(20), P(5), W("wall", "D5 11 11 20 00 AA"), P(20), P(10)};
    // The text "7" gives input 07 even though it sits at position 2, so a numeric text wins over
    // the position.
    QTest::newRow("a number typed over a name counts as that number")
        << QStringList{"channel=7:2", "linkage", "video-linkage", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 00 AA"), P(20), P(50), P(5), W("video", "FF 00 03 07 01 AA"), P(20)};
    // The quad V1 input follows the name's position 5 plus 1, giving 06.
    QTest::newRow("named V1 of a quad-input model, screen first")
        << QStringList{"model=JUNIPER", "signal=V1:0", "channel=Lobby:5", "linkage", "video-linkage", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 00 AA"), P(20), P(50), P(5), P(20), W("video", "FF 00 03 06 01 AA")};
    // Texts that must be numbers stop the plan where they are read.
    QTest::newRow("typed text that is no entry and no number: stops at the first matrix command")
        << QStringList{"channel=Camera:-1", "linkage", "video-linkage", "select=1,1:2,1", "map=av:1=0"}
        << QStringList{W("wall", "D5 11 21 20 00 AA"), P(20), P(50), P(5), P(20),
                       E("'Camera' is not a valid integer value (矩阵输入通道)")};
    // The first frame is written, and the error takes the place of the interval that should follow
    // it.
    QTest::newRow("interval that is no number")
        << QStringList{"set=mux_delay2=x", "linkage", "video-linkage"}
        << QStringList{wall, P(20), P(50), P(5), W("video", "FF 00 03 03 01 AA"),
                       E("'x' is not a valid integer value (间隔时间 mux_delay2)")};
    // An empty response time stops the plan at r, before any matrix frame.
    QTest::newRow("response time that is no number")
        << QStringList{"set=mux_delay1=", "video-linkage"}
        << QStringList{wall, P(20), P(50), E("'' is not a valid integer value (响应时间 mux_delay1)")};
    // In matrix-first order r is read before anything is written, so the plan is the error alone.
    QTest::newRow("response time that is no number, matrix first")
        << QStringList{"set=mux_delay1=5ms", "matrix-first"}
        << QStringList{E("'5ms' is not a valid integer value (响应时间 mux_delay1)")};
    // The error stops the plan at the first V3 frame, after the leading interval.
    QTest::newRow("V3 box that is no number")
        << QStringList{"model=IVY", "signal=V3:2", "quad=5,x,7", "linkage", "video-linkage", "select=1,1:1,1"}
        << QStringList{W("wall", "D5 11 11 20 08 AA"), P(20), P(50), P(5), P(20),
                       E("'x' is not a valid integer value (V3)")};
    // The error comes right after r, and no interval follows it.
    QTest::newRow("matrix ID that is no number: no interval after the stop")
        << QStringList{"set=video_id=A1", "linkage", "video-linkage"}
        << QStringList{wall, P(20), P(50), P(5), E("“A1”不是有效的整数（视频矩阵ID video_id）")};

    // Only a send order of 1 means matrix first; 2 gives the base screen-first plan.
    QTest::newRow("a send order other than 1 is screen first") << QStringList{"set=comm_send_cfg=2"}
                                                               << QStringList{wall, P(20), P(50)};
    // On the network the frame goes to "net" with 100 ms after it. The super administrator's echo
    // is logged as comma-separated hex before the 50 ms.
    QTest::newRow("network link with the super administrator's echo")
        << QStringList{"admin", "net"}
        << QStringList{W("net", "D5 11 22 20 00 AA"), P(100), P(20), L("->D5,11,22,20,00,AA"), P(50)};
}

void TestExecute::plans()
{
    QFETCH(QStringList, recipe);
    QFETCH(QStringList, expected);
    // Only the plan's line form is compared, so these rows check the order of lines and their
    // text, not timing.
    QCOMPARE(buildExecute(snapshot(recipe)).plan.toLines(), expected);
}

void TestExecute::results_data()
{
    QTest::addColumn<QStringList>("recipe");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("map");  // "none": the current map stays
    QTest::addColumn<QList<int>>("units");
    // Whether overrideFlag is still set after the build.
    QTest::addColumn<bool>("overrideLeft");

    // The AV map has no entries here, so the listed units are the plain numbers 1, 2, 4 and 5.
    QTest::newRow("main button") << QStringList{} << "VIDEO" << "3" << "av" << QList<int>{1, 2, 4, 5} << false;
    QTest::newRow("toolbar") << QStringList{"toolbar=RGB:12:11"} << "RGB" << "12" << "vga" << QList<int>{1, 2, 4, 5}
                             << false;
    // DVI makes the dvi map current, and its entry 5 = 30 replaces unit 5 in the list.
    QTest::newRow("DVI and HDMI name their maps")
        << QStringList{"signal=DVI:2", "map=dvi:5=30"} << "DVI" << "3" << "dvi" << QList<int>{1, 2, 4, 30} << false;
    // No map becomes current, yet entries of the current hdmi map still replace units 2 and 4.
    // Entry 0 is listed as 0 too.
    QTest::newRow("V1 keeps the current map, whose entries are listed")
        << QStringList{"signal=V1:0", "current=hdmi", "map=hdmi:2=0", "map=hdmi:4=7"} << "V1" << "3" << "none"
        << QList<int>{1, 0, 7, 5} << false;
    // The quad model reports no current map here, but AV entry 1 = 9 still replaces unit 1.
    QTest::newRow("quad models still list map entries")
        << QStringList{"model=IVY", "signal=V2:1", "map=av:1=9"} << "V2" << "3" << "none" << QList<int>{9, 2, 4, 5}
        << false;
    // The bad response time stops the plan before the unit frame, so the flag set for it stays
    // set.
    QTest::newRow("stopped before the unit frame: the override stays set")
        << QStringList{"matrix-first", "set=mux_delay1=x"} << "VIDEO" << "3" << "av" << QList<int>{1, 2, 4, 5}
        << true;
    // Selection 1,1:3,2 covers all six units of the 3-column wall in row order, and entries 3 and
    // 4 replace those units.
    QTest::newRow("rows top to bottom, columns left to right")
        << QStringList{"select=1,1:3,2", "map=av:3=33", "map=av:4=44"} << "VIDEO" << "3" << "av"
        << QList<int>{1, 2, 33, 44, 5, 6} << false;
}

void TestExecute::results()
{
    QFETCH(QStringList, recipe);
    QFETCH(QString, name);
    QFETCH(QString, channel);
    QFETCH(QString, map);
    QFETCH(QList<int>, units);
    QFETCH(bool, overrideLeft);
    const ExecuteResult r = buildExecute(snapshot(recipe));
    QCOMPARE(r.signalName, name);
    QCOMPARE(r.channelText, channel);
    // "none" checks that currentMap is empty, which leaves the current map as it was.
    if (map == u"none")
        QVERIFY(!r.currentMap.has_value());
    else
        QCOMPARE(r.currentMap, std::optional<MapId>(mapNamed(map)));
    QCOMPARE(r.selectedUnits, units);
    QCOMPARE(r.overrideFlag, overrideLeft);
}

void TestExecute::cellTexts_data()
{
    QTest::addColumn<QStringList>("recipe");
    QTest::addColumn<QStringList>("cells");  // "column,row|text", in the order written

    // Joins the three lines of a usual cell text with carriage returns.
    const auto three = [](const QString& first, const QString& dipRow, const QString& dipColumn) {
        return first + kCr + dipRow + kCr + dipColumn;
    };
    // Cells are written column by column, each column from row 1 down. Each cell's second line
    // depends on its row and its third line on its column.
    QTest::newRow("linkage off: the name; columns first, rows within")
        << QStringList{}
        << QStringList{cell(1, 1, three("VIDEO", kDip1, kDip1)), cell(1, 2, three("VIDEO", kDip2, kDip1)),
                       cell(2, 1, three("VIDEO", kDip1, kDip2)), cell(2, 2, three("VIDEO", kDip2, kDip2))};
    // With linkage the first line adds the channel text after a space.
    QTest::newRow("linkage on: name and channel") << QStringList{"linkage", "select=2,1:2,1"}
                                                  << QStringList{cell(2, 1, three("VIDEO 3", kDip1, kDip2))};
    // FIR takes the channel from the cbb2 text, not from the channel box.
    QTest::newRow("FIR: the 普通 page's channel")
        << QStringList{"model=FIR", "linkage", "cbb2=Cam", "normal-page", "select=1,2:1,2"}
        << QStringList{cell(1, 2, three("VIDEO Cam", kDip2, kDip1))};
    // From the toolbar the caption RGB gives the name, but the channel still comes from cbb2.
    QTest::newRow("FIR from the toolbar: the 普通 page's channel too")
        << QStringList{"model=FIR", "linkage", "cbb2=Cam", "toolbar=RGB:12:11", "select=1,1:1,1"}
        << QStringList{cell(1, 1, three("RGB Cam", kDip1, kDip1))};
    // One first line pairs 4IN1 with the channel text and each quad box. The second line joins
    // kDip1 and kDip2 with a space, and there is no third line.
    QTest::newRow("quad 4IN1 with linkage: all four channels on one line")
        << QStringList{"model=JUNIPER", "signal=4IN1:4", "quad=5,6,7", "linkage", "select=2,1:2,1"}
        << QStringList{cell(2, 1, QStringLiteral("4IN1 3 4IN1 5 4IN1 6 4IN1 7") + kCr + kDip1 + u' ' + kDip2)};
    // Without linkage the quad boxes do not appear, and the cell has the three usual lines.
    QTest::newRow("quad 4IN1 without linkage: the usual text")
        << QStringList{"model=JUNIPER", "signal=4IN1:4", "quad=5,6,7", "select=2,1:2,1"}
        << QStringList{cell(2, 1, three("4IN1", kDip1, kDip2))};
}

void TestExecute::cellTexts()
{
    QFETCH(QStringList, recipe);
    QFETCH(QStringList, cells);
    QStringList written;
    // The cells are compared in the order buildExecute produced them, so the order is tested along
    // with the text.
    for (const CellText& c : buildExecute(snapshot(recipe)).cells)
        written << cell(c.column, c.row, c.text);
    QCOMPARE(written, cells);
}

QTEST_GUILESS_MAIN(TestExecute)
#include "tst_execute.moc"
