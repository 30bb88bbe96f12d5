/*
 * Table checks for two configuration tab helpers: formatHint, which yields an optional frame hint
 * for a family's list position, and mapCellValue, which turns a map cell's text into an int.
 */
#include "matrix/configtab.h"

#include <QTest>

#include <limits>

using namespace qv::matrix;

class TestConfigTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hints_data();
    void hints();
    void mapCells_data();
    void mapCells();
};

void TestConfigTab::hints_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("hint");  // "-": none, the shown text stays
    QTest::newRow("video 0 VINET") << int(Family::Video) << 0 << "fc-01- 00- in- out- 01- check";
    QTest::newRow("video 3 Infinova") << int(Family::Video) << 3 << "out-Ma-in-#a";
    QTest::newRow("video 7 AV02") << int(Family::Video) << 7 << "FF-ID- 03- IN-OUT-  AA";
    // Positions with no hint, a whole DVI list and position -1 must all give no value, which the
    // check maps to "-".
    QTest::newRow("video 8 has none") << int(Family::Video) << 8 << "-";
    QTest::newRow("video 11 BAXALL") << int(Family::Video) << 11 << "F3-00- IN-22-OUT-  00- 00- CHK";
    QTest::newRow("VGA 0 CREATEK") << int(Family::Vga) << 0 << "IN-V-OUT-";
    QTest::newRow("VGA 5 ZUL-VGA") << int(Family::Vga) << 5 << "FF-ID- 04- IN-OUT-  AA";
    QTest::newRow("VGA 6 has none") << int(Family::Vga) << 6 << "-";
    QTest::newRow("DVI lists have none") << int(Family::Dvi) << 0 << "-";
    QTest::newRow("nothing picked") << int(Family::Video) << -1 << "-";
}

void TestConfigTab::hints()
{
    QFETCH(int, family);
    QFETCH(int, position);
    QFETCH(QString, hint);
    QCOMPARE(formatHint(Family(family), position).value_or(QStringLiteral("-")), hint);
}

void TestConfigTab::mapCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("zero: no output") << "0" << 0;
    QTest::newRow("leading digits") << "12ab" << 12;
    // Parsing keeps the leading number, so "12ab" and "3.5" give 12 and 3 and text without digits
    // gives 0. A minus sign and a 0x prefix are honoured, and a number too big for int is clamped
    // to its maximum.
    QTest::newRow("decimal point") << "3.5" << 3;
    QTest::newRow("no digits") << "ab" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative number") << "-3" << -3;
    QTest::newRow("hexadecimal number") << "0x10" << 16;
    QTest::newRow("digits beyond int") << "99999999999x" << std::numeric_limits<int>::max();
}

void TestConfigTab::mapCells()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(mapCellValue(text), value);
}

QTEST_GUILESS_MAIN(TestConfigTab)
#include "tst_configtab.moc"
