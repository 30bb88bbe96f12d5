/*
 * Checks three free helpers of the wall grid. dipText renders a number as a row of switch states,
 * shownCellText picks the visible line out of a stored cell text, and unitCellSize splits a panel
 * into unit cells. Each helper gets a table-driven pair of data and test slots.
 */
#include "wall/wallgrid.h"

#include <QTest>

using namespace qv;

class TestWallGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dipTexts_data();
    void dipTexts();
    void shownText_data();
    void shownText();
    void cellSizes_data();
    void cellSizes();
};

void TestWallGrid::dipTexts_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "  1  0  0  0";
    QTest::newRow("6") << 6 << "  0  1  1  0";
    // Switches read least significant bit first: 10 is 1010 in binary, so the second and fourth
    // switches are on.
    QTest::newRow("10") << 10 << "  0  1  0  1";
    QTest::newRow("12") << 12 << "  0  0  1  1";
    QTest::newRow("15") << 15 << "  1  1  1  1";
    // Each switch takes a three-character field, and 16 needs a fifth one.
    QTest::newRow("16 needs a fifth switch") << 16 << "  0  0  0  0  1";
    QTest::newRow("0") << 0 << "  0  0  0  0";
}

void TestWallGrid::dipTexts()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(dipText(n), text);
}

void TestWallGrid::shownText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three lines") << QStringLiteral("VIDEO 3\r  1  0  0  0\r  1  0  0  0") << "VIDEO 3";
    // Only the text before the first carriage return is shown, so a cell without one shows
    // nothing.
    QTest::newRow("no carriage return shows nothing") << "M3,1 RGB" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("empty first line") << QStringLiteral("\rx") << "";
}

void TestWallGrid::shownText()
{
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    QCOMPARE(shownCellText(cell), shown);
}

void TestWallGrid::cellSizes_data()
{
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("cell");
    QTest::newRow("655 x 446, 3 x 3") << QSize(655, 446) << 3 << 3 << QSize(207, 138);
    // Width is split among the columns and height among the rows, truncated: 7 columns give a
    // width of 9 and 3 rows a height of 22.
    QTest::newRow("rounded toward zero") << QSize(100, 100) << 3 << 7 << QSize(9, 22);
    // A panel smaller than the margin gives a zero size, not a negative one.
    QTest::newRow("panel smaller than the margin") << QSize(20, 20) << 2 << 2 << QSize(0, 0);
}

void TestWallGrid::cellSizes()
{
    QFETCH(QSize, panel);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QSize, cell);
    QCOMPARE(unitCellSize(panel, rows, columns), cell);
}

QTEST_APPLESS_MAIN(TestWallGrid)
#include "tst_wallgrid.moc"
