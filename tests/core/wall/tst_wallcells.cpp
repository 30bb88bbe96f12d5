/*
 * Checks WallCells, which holds the state of each wall unit: its text, its power and freeze, and
 * what it knows of its matrix input. Each test sizes a fresh WallCells and seeds it, and only then
 * attaches its QSignalSpy objects, so the counts cover just the call under test. The spies show
 * that changed fires on every update, while textsChanged fires only when some unit's text really
 * differs, and it then names just those units.
 */
#include "wall/execute.h"
#include "wall/wallcells.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using namespace qv::wall;

// Registers the list type so QTest can keep it in a data column and QFETCH can read it back.
Q_DECLARE_METATYPE(QList<qv::wall::CellText>)

class TestWallCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsChangedNamesTheUnitsWithAnotherText_data();
    void textsChangedNamesTheUnitsWithAnotherText();
    void powerAndFreezeChangeNoText();
    void aSwitchedInputReachesOnlyUnitsThatShowTheirOwn_data();
    void aSwitchedInputReachesOnlyUnitsThatShowTheirOwn();
};

void TestWallCells::textsChangedNamesTheUnitsWithAnotherText_data()
{
    QTest::addColumn<QList<CellText>>("texts");
    QTest::addColumn<QList<QPoint>>("changed");
    // Before each row: "DVI 1" on unit (2, 2), every other unit empty.
    QTest::newRow("one unit") << QList<CellText>{{3, 1, "VIDEO 1"}} << QList<QPoint>{{3, 1}};
    QTest::newRow("two units apart") << QList<CellText>{{1, 1, "HDMI 3"}, {4, 3, "VGA 2"}}
                                     << QList<QPoint>{{1, 1}, {4, 3}};
    // Writing the text a unit already has is no change: the expected list is empty, so the test
    // wants no textsChanged signal and still one changed signal.
    QTest::newRow("the same text again") << QList<CellText>{{2, 2, "DVI 1"}} << QList<QPoint>{};
    QTest::newRow("one new beside an old one") << QList<CellText>{{2, 2, "DVI 1"}, {2, 3, "DVI 4"}}
                                               << QList<QPoint>{{2, 3}};
    // Clearing a text to the empty string counts as a change.
    QTest::newRow("a text cleared") << QList<CellText>{{2, 2, ""}} << QList<QPoint>{{2, 2}};
    // Two entries for one unit in the same call report that unit once.
    QTest::newRow("one unit twice") << QList<CellText>{{1, 2, "V 1"}, {1, 2, "V 2"}} << QList<QPoint>{{1, 2}};
}

void TestWallCells::textsChangedNamesTheUnitsWithAnotherText()
{
    QFETCH(QList<CellText>, texts);
    QFETCH(QList<QPoint>, changed);
    WallCells cells;
    cells.setSize(3, 4);
    // Seeded before the spies exist, so this call is not counted below.
    cells.setTexts({{2, 2, QStringLiteral("DVI 1")}});
    QSignalSpy anyChange(&cells, &WallCells::changed);
    QSignalSpy newTexts(&cells, &WallCells::textsChanged);
    cells.setTexts(texts);
    // changed fires once for each setTexts call, even when no text differs.
    QCOMPARE(anyChange.size(), 1);
    if (changed.isEmpty()) {
        QCOMPARE(newTexts.size(), 0);
        return;
    }
    QCOMPARE(newTexts.size(), 1);
    // The signal's first argument is the list of changed units, compared in the order the row
    // gives them.
    QCOMPARE(newTexts.at(0).at(0).value<QList<QPoint>>(), changed);
}

void TestWallCells::powerAndFreezeChangeNoText()
{
    WallCells cells;
    cells.setSize(2, 2);
    cells.setTexts({{1, 1, QStringLiteral("VIDEO 1")}});
    QSignalSpy anyChange(&cells, &WallCells::changed);
    QSignalSpy newTexts(&cells, &WallCells::textsChanged);
    // Selection{1, 1, 2, 2} covers the whole 2 by 2 grid.
    cells.setPower(Selection{1, 1, 2, 2}, false);
    cells.setFrozen(Selection{1, 1, 1, 1});
    cells.setPowerAll(true);
    // One changed signal per call: three calls, three signals, none of them a text change.
    QCOMPARE(anyChange.size(), 3);
    QCOMPARE(newTexts.size(), 0);
    QCOMPARE(cells.text(1, 1), QStringLiteral("VIDEO 1"));
}

void TestWallCells::aSwitchedInputReachesOnlyUnitsThatShowTheirOwn_data()
{
    // What the unit was sent before a browse switched its matrix output to input 7.
    QTest::addColumn<bool>("loopThrough");
    QTest::addColumn<int>("scene");     // recalled after it; 0: none
    QTest::addColumn<int>("input");     // what the unit knows of its input afterwards
    QTest::addColumn<int>("matrix");    // MatrixState afterwards
    QTest::newRow("an execute") << false << 0 << 7 << int(MatrixState::Switched);
    // After a loop-through the unit shows the chosen unit's picture, so input 7 is not recorded as
    // its own and reads 0, while the matrix still counts as switched.
    QTest::newRow("a loop-through: it shows the chosen unit") << true << 0 << 0 << int(MatrixState::Switched);
    // A scene recalled first still records input 7, but the matrix state becomes Unknown.
    QTest::newRow("an execute, then a scene") << false << 4 << 7 << int(MatrixState::Unknown);
    QTest::newRow("a loop-through, then a scene") << true << 4 << 7 << int(MatrixState::Unknown);
}

void TestWallCells::aSwitchedInputReachesOnlyUnitsThatShowTheirOwn()
{
    QFETCH(bool, loopThrough);
    QFETCH(int, scene);
    QFETCH(int, input);
    QFETCH(int, matrix);
    WallCells cells;
    cells.setSize(1, 1);
    // The unit starts as sent, with its matrix switched and no knowledge reason; only the
    // loop-through flag varies by row.
    cells.setSent({{1, 1, QStringLiteral("VIDEO 1\r\r"), QStringLiteral("VIDEO"), MatrixState::Switched,
                    KnowledgeReason::None, loopThrough}});
    if (scene > 0)
        cells.sceneRecalled(scene);
    cells.setMatrixInput({QPoint(1, 1)}, 7);
    const UnitKnowledge k = cells.knowledge(1, 1);
    QCOMPARE(k.matrixInput, input);
    QCOMPARE(int(k.matrix), matrix);
    // scene reads 0 when no recall happened.
    QCOMPARE(k.scene, scene);
}

// Runs without an application object, so these tests rely only on signals delivered directly, with
// no event loop.
QTEST_APPLESS_MAIN(TestWallCells)
#include "tst_wallcells.moc"
