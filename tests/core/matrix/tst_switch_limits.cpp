// Map entries come from cfg.ini and channels are typed, so the protocols get
// any 32-bit output and input. Every row must turn them into bytes without
// overflowing (the sanitizer build runs this as well), and the same numbers
// must always give the same short plan.
#include "switch_fixture.h"

#include "matrix/batch.h"

#include <limits>

using namespace fixture;

namespace {

// The two ends of int, plus -1, 0 and 255 at the sign and byte edges, so every output and input
// pair in the loops below crosses each of those edges.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
const int kNumbers[] = {kMin, -1, 0, 255, kMax};
// The first set keeps the fixture's IDs and start ports; the other two set every ID and both start
// ports to the largest and the smallest int, so every conversion and every start-port sum meets
// both ends of the range.
const QStringList kIdSets[] = {
    {},
    {"video_id=2147483647", "vga_id=2147483647", "use_id=2147483647", "dvi_id=2147483647", "HDMI_id=2147483647",
     "临时=2147483647", "mux_out0=2147483647", "mux_in0=2147483647"},
    {"video_id=-2147483648", "vga_id=-2147483648", "use_id=-2147483648", "dvi_id=-2147483648",
     "HDMI_id=-2147483648", "临时=-2147483648", "mux_out0=-2147483648", "mux_in0=-2147483648"},
};

// No matrix command comes near this; a runaway loop or length would.
constexpr int kLongestWrite = 256;

// In a hex write each byte adds one space, so the space count less one is the byte count: "write
// wall D5 11 33 20 02 AA" has 7 spaces and 6 bytes. Error lines and other non-write lines are not
// measured.
void checkShort(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line.startsWith(u"write "))
            QVERIFY2(line.count(u' ') - 1 <= kLongestWrite, qPrintable(line.left(80)));
    }
}

}  // namespace

class TestSwitchLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRowTakesAnyNumber_data();
    void everyRowTakesAnyNumber();
    void batchTakesAnyEntry_data();
    void batchTakesAnyEntry();
};

// One data row per position in each family's protocol list, named by family, position and protocol
// name, so a failure points at one row.
void TestSwitchLimits::everyRowTakesAnyNumber_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("position");
    for (Family f : qv::matrix::kFamilies) {
        const QStringList& list = qv::matrix::protocolList(f);
        for (int p = 0; p < list.size(); ++p)
            QTest::addRow("%s %d %s", qPrintable(qv::matrix::familyName(f)), p, qPrintable(list[p])) << int(f) << p;
    }
}

// Each row is built 3 ID sets x 2 option lists x 5 outputs x 5 inputs = 150 times. Building twice
// with the same arguments and comparing catches output that changes between calls, and checkShort
// bounds every write.
void TestSwitchLimits::everyRowTakesAnyNumber()
{
    QFETCH(int, family);
    QFETCH(int, position);
    const Family f = Family(family);
    for (const QStringList& ids : kIdSets) {
        // The second option list pairs last-unit with a channel whose number is the smallest int.
        for (const QStringList& options : {QStringList{}, QStringList{"last-unit", "channel=254:-2147483648"}}) {
            for (int o : kNumbers) {
                for (int i : kNumbers) {
                    const QStringList lines = switchLines(f, position, o, i, ids, options);
                    QCOMPARE(switchLines(f, position, o, i, ids, options), lines);
                    checkShort(lines);
                }
            }
        }
    }
}

void TestSwitchLimits::batchTakesAnyEntry_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("setting");
    QTest::newRow("video batch") << "VIDEO" << "videomux=62";
    QTest::newRow("VGA batch") << "RGB" << "vgamux=50";
}

void TestSwitchLimits::batchTakesAnyEntry()
{
    QFETCH(QString, signal);
    QFETCH(QString, setting);
    for (const QStringList& ids : kIdSets) {
        SwitchContext ctx = context(signal, ids + QStringList{setting}, {"channel=254:1"});
        QList<int> outputs;
        for (int o : kNumbers)
            outputs << o;
        qv::Plan plan;
        qv::matrix::buildBatch(plan, ctx, outputs);
        // A batch over all five extreme outputs must still yield lines under every ID set.
        QVERIFY(!plan.toLines().isEmpty());
        checkShort(plan.toLines());
    }
}

QTEST_GUILESS_MAIN(TestSwitchLimits)
#include "tst_switch_limits.moc"
