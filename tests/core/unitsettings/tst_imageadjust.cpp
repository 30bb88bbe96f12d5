/*
 * Checks the image adjustment helpers: the colour-table swatch grid values and hints, and
 * colour-table plans built from a Selection. It also checks which image pages each wall model
 * gets, the selection text, and the list of step button pairs. Colour-table frames start with C6
 * and take the selection as their only range.
 */
#include "unitsettings/imageadjust.h"

#include <QSet>
#include <QTest>

using namespace qv;
using namespace qv::unitsettings;

class TestImageAdjust : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void swatches_data();
    void swatches();
    void colourTableFramesIgnoreTheAddressingChoice_data();
    void colourTableFramesIgnoreTheAddressingChoice();
    void pagesPerModel_data();
    void pagesPerModel();
    void selectionText();
    void stepPairs();
};

void TestImageAdjust::swatches_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("hint");
    // The table follows value = 32 × j + i + 1, so (5, 2) gives 70. The hint lowers channels by 2
    // × i, with row j choosing which: 0 blue, 1 green, 2 green and blue, 3 red, 4 red and blue, 5
    // red and green, 6 all three. So (31, 6) gives FF − 62 = C1 on each.
    QTest::newRow("first") << 0 << 0 << 1 << "RGB=(FF,FF,FF)";
    QTest::newRow("end of row 0") << 31 << 0 << 32 << "RGB=(FF,FF,C1)";
    QTest::newRow("5, 2") << 5 << 2 << 70 << "RGB=(FF,F5,F5)";
    QTest::newRow("row 1") << 1 << 1 << 34 << "RGB=(FF,FD,FF)";
    QTest::newRow("row 3") << 10 << 3 << 107 << "RGB=(EB,FF,FF)";
    QTest::newRow("row 4") << 2 << 4 << 131 << "RGB=(FB,FF,FB)";
    QTest::newRow("row 5") << 3 << 5 << 164 << "RGB=(F9,F9,FF)";
    QTest::newRow("last") << 31 << 6 << 224 << "RGB=(C1,C1,C1)";
}

void TestImageAdjust::swatches()
{
    QFETCH(int, i);
    QFETCH(int, j);
    QFETCH(int, value);
    QFETCH(QString, hint);
    QCOMPARE(swatchValue(i, j), value);
    QCOMPARE(swatchHint(i, j), hint);
}

void TestImageAdjust::colourTableFramesIgnoreTheAddressingChoice_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("swatch");
    QTest::addColumn<QStringList>("plan");
    // The swatch value 70 for (5, 2) is the frame's fifth byte, 0x46. Selection{1, 1, 2, 3} gives
    // the addresses 0x11 and 0x23.
    QTest::newRow("swatch 5,2, serial") << false << true
                                        << QStringList{"write wall C6 11 23 3D 46 AA", "pause 20",
                                                       "log ->C6,11,23,3D,46,AA"};
    // Over the network, the write is followed by the 100 ms network pause and then the 20 ms pause
    // before the echo log.
    QTest::newRow("正调 over the network") << true << false
                                           << QStringList{"write net C6 11 23 3E 00 AA", "pause 100", "pause 20",
                                                          "log ->C6,11,23,3E,00,AA"};
}

void TestImageAdjust::colourTableFramesIgnoreTheAddressingChoice()
{
    QFETCH(bool, network);
    QFETCH(bool, swatch);
    QFETCH(QStringList, plan);
    // Both flags are set, so each plan ends with the "log ->" echo line.
    const WallLink link{network ? LinkMode::Network : LinkMode::Serial, true, true};
    const Selection s{1, 1, 2, 3};
    // The builders take no addressing: the selection is the only range they know.
    QCOMPARE((swatch ? swatchPlan(link, s, 5, 2) : colourDirectionPlan(link, s, 0)).toLines(), plan);
}

void TestImageAdjust::pagesPerModel_data()
{
    QTest::addColumn<std::optional<wall::Model>>("model");
    QTest::addColumn<bool>("vgaFine");
    QTest::addColumn<bool>("analogue");
    QTest::addColumn<bool>("choice");
    // The columns are vgaFine, analogue and choice. Only LARCH gets the choice page, and a missing
    // model gets the same pages as EBONY.
    QTest::newRow("LARCH") << std::optional(wall::Model::Larch) << true << false << true;
    QTest::newRow("FIR") << std::optional(wall::Model::Fir) << false << true << false;
    QTest::newRow("KALMIA") << std::optional(wall::Model::Kalmia) << false << true << false;
    QTest::newRow("EBONY") << std::optional(wall::Model::Ebony) << true << false << false;
    QTest::newRow("none") << std::optional<wall::Model>() << true << false << false;
}

void TestImageAdjust::pagesPerModel()
{
    QFETCH(std::optional<wall::Model>, model);
    QFETCH(bool, vgaFine);
    QFETCH(bool, analogue);
    QFETCH(bool, choice);
    QCOMPARE(imagePagesFor(model), (ImagePages{vgaFine, analogue, choice}));
}

void TestImageAdjust::selectionText()
{
    // The first unit and the last unit are each written column,row and joined by " - ", even when
    // they are the same unit.
    QCOMPARE(unitsettings::selectionText(Selection{1, 1, 3, 2}), QStringLiteral("1,1 - 3,2"));
    QCOMPARE(unitsettings::selectionText(Selection{12, 15, 12, 15}), QStringLiteral("12,15 - 12,15"));
}

void TestImageAdjust::stepPairs()
{
    // Every button belongs to one pair only, and exactly the buttons of the
    // first two pages repeat when held.
    QSet<QString> buttons;
    for (const StepPair& p : unitsettings::stepPairs()) {
        for (const char* b : {p.lower, p.higher}) {
            // QVERIFY2 names the duplicated button in the failure message.
            QVERIFY2(!buttons.contains(QLatin1String(b)), b);
            buttons.insert(QLatin1String(b));
            // The number is read after the "SpeedButton" prefix. Buttons 1–42 and 45–50 must
            // repeat, and every other listed button must not.
            const int n = QByteArray(b).mid(int(qstrlen("SpeedButton"))).toInt();
            QCOMPARE(p.repeats, (n >= 1 && n <= 42) || (n >= 45 && n <= 50));
        }
    }
}

QTEST_APPLESS_MAIN(TestImageAdjust)
#include "tst_imageadjust.moc"
