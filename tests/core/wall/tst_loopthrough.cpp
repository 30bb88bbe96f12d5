// Loop-through plans, worked out by hand. Base: start-up model FIR, chosen
// unit column 3 row 1 ("3,1"), loop-through signal "RGB" (code 2), channel
// "5", selection rows 1-2 × columns 1-2 of a 4-column wall, last execute
// "VIDEO", video protocol AV02 (FF 00 03 in out AA).

#include "wall/loopthrough.h"

#include <QTest>

using namespace qv;
using namespace qv::wall;

// Checks how a loop-through execute turns a snapshot of the wall page into a plan of port writes
// and pauses, the cell texts it shows, and what becomes of the override flag. Each data-driven
// test starts from baseSnapshot, edits it with a short recipe of text items through snapshot(),
// calls buildLoopThrough or pickLoopThroughNode, and compares plan.toLines() with lines built by W
// and P. The metatype declaration lets Selection sit in a QTest data column.
Q_DECLARE_METATYPE(qv::Selection)

namespace {

// Each field set here shows up in the expected results: the selection corners in the 0x22 frame,
// chosen in the 0x23 frame and the output byte, and loopChannel in the input byte of the video
// frame.
LoopThroughSnapshot baseSnapshot()
{
    LoopThroughSnapshot s;
    s.selection = {1, 1, 2, 2};
    s.wallColumns = 4;
    s.chosen = {3, 1};
    s.label = QStringLiteral("3,1");
    s.loopSignal = QStringLiteral("RGB");
    s.loopChannel = QStringLiteral("5");
    s.startup = Model::Fir;
    s.settings.pick(matrix::Family::Video, 7);
    s.currentSignalName = QStringLiteral("VIDEO");
    return s;
}

// Recipe items: linkage, chosen=C,R, channel=TEXT, current=NAME, set=KEY=VALUE,
// front-end, override, unpicked.
LoopThroughSnapshot snapshot(const QStringList& recipe)
{
    LoopThroughSnapshot s = baseSnapshot();
    for (const QString& item : recipe) {
        // The key is the text before the first '=' and the value is all the rest, so
        // "set=vgamux=5" gives key set and value vgamux=5, which the set branch splits again.
        // Items apply in order, so a later item overrides an earlier one.
        const QString key = item.section(u'=', 0, 0);
        const QString value = item.section(u'=', 1);
        if (key == u"linkage") {
            s.linkage = true;
        } else if (key == u"chosen") {
            s.chosen = {value.section(u',', 0, 0).toInt(), value.section(u',', 1).toInt()};
            s.label = value;
        } else if (key == u"channel") {
            s.loopChannel = value;
        } else if (key == u"current") {
            s.currentSignalName = value;
        } else if (key == u"set") {
            s.settings.setKey(value.section(u'=', 0, 0), value.section(u'=', 1));
        } else if (key == u"front-end") {
            s.backEnd = false;
        } else if (key == u"override") {
            s.overrideFlag = true;
        } else if (key == u"unpicked") {
            s.chosen = {};
            s.label = QStringLiteral("请选择");
        }
    }
    return s;
}

// W and P spell a port write and a pause the way plan.toLines() lists them, so expected plans read
// as lists of such lines.
QString W(const char* port, const char* hex)
{
    return QStringLiteral("write %1 %2").arg(QLatin1String(port), QLatin1String(hex));
}
QString P(int ms)
{
    return QStringLiteral("pause %1").arg(ms);
}

}  // namespace

class TestLoopThrough : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pick_data();
    void pick();
    void plans_data();
    void plans();
    void cellTexts_data();
    void cellTexts();
    void overrideFlag_data();
    void overrideFlag();
};

void TestLoopThrough::pick_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("plan");
    // In the expected frames the doubled address byte holds the column in the high hex digit and
    // the row in the low one: 3,1 gives 31, 2,5 gives 25 and 15,15 gives FF.
    QTest::newRow("column 3, row 1") << Selection{3, 1, 4, 2} << "RGB" << "3,1"
                                     << QStringList{W("wall", "D5 31 31 23 02 AA"), P(20)};
    QTest::newRow("the top-left unit, YUV") << Selection{2, 5, 6, 7} << "YUV" << "2,5"
                                            << QStringList{W("wall", "D5 25 25 23 06 AA"), P(20)};
    QTest::newRow("bottom-right corner of the largest wall, RGBHV") << Selection{15, 15, 15, 15} << "RGBHV" << "15,15"
                                                                    << QStringList{W("wall", "D5 FF FF 23 04 AA"), P(20)};
}

void TestLoopThrough::pick()
{
    QFETCH(Selection, selection);
    QFETCH(QString, signal);
    QFETCH(QString, label);
    QFETCH(QStringList, plan);
    // In every row the node is the selection's top-left corner, and the plan holds only the 0x23
    // frame and 20 ms, without the 800 ms wait that a full execute adds.
    const LoopThroughPick p = pickLoopThroughNode(selection, signal, Model::Fir, WallLink{});
    QCOMPARE(p.chosen.labelText(), label);
    QCOMPARE(p.chosen.column, selection.left);
    QCOMPARE(p.chosen.row, selection.top);
    QCOMPARE(p.plan.toLines(), plan);
}

void TestLoopThrough::plans_data()
{
    QTest::addColumn<QStringList>("recipe");
    QTest::addColumn<QStringList>("expected");
    // head opens every full plan from the base snapshot: 0x23 with RGB to unit 3,1, then 20 ms,
    // then 800 ms, then 0x22 to the corners 1,1 and 2,2, then 20 ms.
    const QStringList head{W("wall", "D5 31 31 23 02 AA"), P(20), P(800), W("wall", "D5 11 22 22 01 AA"), P(20)};
    QTest::newRow("linkage off: 0x23 to the chosen unit, 800 ms, 0x22 to the selection") << QStringList{} << head;
    QTest::newRow("linkage on: the chosen unit's output gets the channel, then 50 ms")
        << QStringList{"linkage"} << (head + QStringList{W("video", "FF 00 03 05 03 AA"), P(50)});
    // For 2,3 on the 4-column wall the index is (3 - 1) x 4 + 2 - 1 = 9, and the frame carries 0A,
    // one above it, just as 3,1 gives index 2 and byte 03.
    QTest::newRow("output index (row - 1) x columns + column - 1")
        << QStringList{"linkage", "chosen=2,3"}
        << QStringList{W("wall", "D5 23 23 23 02 AA"), P(20), P(800), W("wall", "D5 11 22 22 01 AA"), P(20),
                       W("video", "FF 00 03 05 0A AA"), P(50)};
    QTest::newRow("the last execute's signal picks the protocol")
        << QStringList{"linkage", "current=RGB", "set=vgamux=5"}
        << (head + QStringList{W("rgbdvi", "FF 01 04 05 03 AA"), P(50)});
    QTest::newRow("a last signal of no family: no command, the 50 ms stay")
        << QStringList{"linkage", "current=SV"} << (head + QStringList{P(50)});
    QTest::newRow("front end: 0x22 to the front-end range")
        << QStringList{"front-end"}
        << QStringList{W("wall", "D5 31 31 23 02 AA"), P(20), P(800), W("wall", "D5 EE FF 22 01 AA"), P(20)};
    // The error line follows the frames already queued, so head is still expected.
    QTest::newRow("channel that is no number stops after 0x22")
        << QStringList{"linkage", "channel=x"}
        << (head + QStringList{QStringLiteral("error 'x' is not a valid integer value (环接 矩阵输入通道)")});
    QTest::newRow("no node picked yet: nothing is sent")
        << QStringList{"unpicked", "linkage"}
        << QStringList{QStringLiteral("error 未选取接点：请先在“环接”页按“应用”选取接点")};
}

void TestLoopThrough::plans()
{
    QFETCH(QStringList, recipe);
    QFETCH(QStringList, expected);
    QCOMPARE(buildLoopThrough(snapshot(recipe)).plan.toLines(), expected);
}

void TestLoopThrough::cellTexts_data()
{
    QTest::addColumn<QStringList>("recipe");
    QTest::addColumn<QString>("text");
    QTest::newRow("linkage off") << QStringList{} << "M3,1 RGB";
    QTest::newRow("linkage on") << QStringList{"linkage"} << "MM3,1 RGB5";
}

void TestLoopThrough::cellTexts()
{
    QFETCH(QStringList, recipe);
    QFETCH(QString, text);
    QList<CellText> expected;
    // QCOMPARE checks list order too, so this loop fixes the expected cells in the order 1,1, 1,2,
    // 2,1, 2,2.
    for (int column = 1; column <= 2; ++column) {
        for (int row = 1; row <= 2; ++row)
            expected.append({column, row, text});
    }
    QCOMPARE(buildLoopThrough(snapshot(recipe)).cells, expected);
    QVERIFY(buildLoopThrough(snapshot(recipe + QStringList{"unpicked"})).cells.isEmpty());
}

void TestLoopThrough::overrideFlag_data()
{
    QTest::addColumn<QStringList>("recipe");
    QTest::addColumn<QString>("showFrame");
    QTest::addColumn<bool>("left");
    // showFrame is the fourth plan line, the 0x22 frame; left is the value of the flag after the
    // build.
    QTest::newRow("back end: consumed") << QStringList{"override"} << "D5 11 22 22 01 AA" << false;
    QTest::newRow("front end with the flag: the selection, consumed") << QStringList{"front-end", "override"}
                                                                     << "D5 11 22 22 01 AA" << false;
    QTest::newRow("front end without the flag") << QStringList{"front-end"} << "D5 EE FF 22 01 AA" << false;
    QTest::newRow("nothing sent: the flag stays") << QStringList{"unpicked", "override"} << "" << true;
}

void TestLoopThrough::overrideFlag()
{
    QFETCH(QStringList, recipe);
    QFETCH(QString, showFrame);
    QFETCH(bool, left);
    const LoopThroughResult r = buildLoopThrough(snapshot(recipe));
    QCOMPARE(r.overrideFlag, left);
    // An empty showFrame skips the frame check, because that plan holds only the error line.
    // value(3) yields an empty string on a short plan, so the compare fails rather than reading
    // past the end.
    if (!showFrame.isEmpty())
        QCOMPARE(r.plan.toLines().value(3), QStringLiteral("write wall ") + showFrame);
}

QTEST_GUILESS_MAIN(TestLoopThrough)
#include "tst_loopthrough.moc"
