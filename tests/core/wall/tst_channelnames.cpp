/*
 * Checks that refillChannelBoxes fills the main and the 普通 channel boxes from the cfg.ini section
 * of the chosen signal type, and that writeChannelName writes a name into that section. Each test
 * writes a config into a temporary directory with writeConfig, opens it with ConfigStore, and
 * reduces a box with named to the positions whose item differs from its 1-based number. Sizes are
 * compared with kMainChannelItems and kNormalChannelItems, so a refill must neither grow nor
 * shrink a box. The rename rows give the section of each type: VIDEO Matrixinput, RGB
 * Matrixinput1, DVI Matrixinput2, HDMI Matrixinput3.
 */
#include "config/configstore.h"
#include "wall/channelnames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace qv::wall;

namespace {

// A cfg.ini with names for VIDEO and RGB, written as the bytes a user's file has.
QString writeConfig(QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    QFile f(path);
    // When the file cannot be created the path comes back empty, and no caller checks it.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The bytes go out unchanged, so the CRLF line ends of the test data reach the file exactly as
    // written.
    f.write(text);
    return path;
}

// Keys 0 and 2 fit both boxes, while 150 fits only the larger 普通 box. The RGB section holds the
// single key 1, so a refill from VIDEO to RGB shows whether VIDEO names are cleared.
const QByteArray kNames = "[Matrixinput]\r\n0=Camera A\r\n2=Camera C\r\n150=Far\r\n"
                          "[Matrixinput1]\r\n1=PC\r\n";

// Positions whose item is not its plain number, as "position=item".
QStringList named(const QStringList& items)
{
    QStringList out;
    for (int k = 0; k < items.size(); ++k) {
        // Positions are 0-based and items 1-based, so position 2 holding "3" is skipped, and
        // position 2 holding "Camera C" gives "2=Camera C". An empty list means the box shows only
        // plain numbers.
        if (items[k] != QString::number(k + 1))
            out << QStringLiteral("%1=%2").arg(k).arg(items[k]);
    }
    return out;
}

}  // namespace

class TestChannelNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refill_data();
    void refill();
    void keysThatAreNoPosition_data();
    void keysThatAreNoPosition();
    void repeatedChangesKeepTheSize();
    void renameWritesTheSectionOfTheType_data();
    void renameWritesTheSectionOfTheType();
};

void TestChannelNames::refill_data()
{
    // The boxes from each refill feed the next one, so a row with two types tests what the second
    // type leaves behind from the first.
    QTest::addColumn<QStringList>("types");  // the signal types chosen one after the other
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("normal");
    // The expected lists show that the main box ends before position 150 and the 普通 box does not.
    QTest::newRow("VIDEO: names where given, a key beyond 99 only in the 255 box")
        << QStringList{"VIDEO"} << QStringList{"0=Camera A", "2=Camera C"}
        << QStringList{"0=Camera A", "2=Camera C", "150=Far"};
    QTest::newRow("RGB after VIDEO: no VIDEO name stays behind")
        << QStringList{"VIDEO", "RGB"} << QStringList{"1=PC"} << QStringList{"1=PC"};
    QTest::newRow("a type without names restores the numbers") << QStringList{"VIDEO", "SV"} << QStringList{}
                                                              << QStringList{};
    QTest::newRow("DVI without a section: plain numbers") << QStringList{"VIDEO", "DVI"} << QStringList{}
                                                         << QStringList{};
    // The lowercase type finds no section, so both boxes keep their plain numbers.
    QTest::newRow("names are matched exactly: video is no VIDEO") << QStringList{"video"} << QStringList{}
                                                                  << QStringList{};
}

void TestChannelNames::refill()
{
    QFETCH(QStringList, types);
    QFETCH(QStringList, main);
    QFETCH(QStringList, normal);
    QTemporaryDir dir;
    const ConfigStore config(writeConfig(dir, kNames));
    ChannelBoxes boxes;
    for (const QString& s : types)
        boxes = refillChannelBoxes(boxes, s, config);
    // These two checks catch a refill that appends to the boxes it was given instead of replacing
    // their items.
    QCOMPARE(boxes.main.size(), kMainChannelItems);
    QCOMPARE(boxes.normal.size(), kNormalChannelItems);
    QCOMPARE(named(boxes.main), main);
    QCOMPARE(named(boxes.normal), normal);
}

void TestChannelNames::keysThatAreNoPosition_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("normal");
    // The rows show that keys count only as plain decimal positions inside a box's range. The main
    // box runs to position 98 and the 普通 box to 254, and leading zeros are dropped. Any other key
    // is ignored, and only the first of two equal keys is used.
    QTest::newRow("not a number") << QByteArray("x=Name\r\n") << QStringList{} << QStringList{};
    QTest::newRow("negative") << QByteArray("-1=Name\r\n") << QStringList{} << QStringList{};
    QTest::newRow("hexadecimal is not decimal") << QByteArray("0x2=Name\r\n") << QStringList{} << QStringList{};
    QTest::newRow("beyond the 99 box only") << QByteArray("99=Name\r\n") << QStringList{} << QStringList{"99=Name"};
    QTest::newRow("beyond both boxes") << QByteArray("255=Name\r\n") << QStringList{} << QStringList{};
    QTest::newRow("huge") << QByteArray("99999999999999=Name\r\n") << QStringList{} << QStringList{};
    QTest::newRow("the last position of each") << QByteArray("98=Name\r\n254=Last\r\n") << QStringList{"98=Name"}
                                               << QStringList{"98=Name", "254=Last"};
    QTest::newRow("leading zeros") << QByteArray("007=Name\r\n") << QStringList{"7=Name"} << QStringList{"7=Name"};
    // In named's output "3=" means the item at position 3 is the empty text rather than "4".
    QTest::newRow("an empty name: the main box keeps the number, the 普通 box takes it")
        << QByteArray("3=\r\n") << QStringList{} << QStringList{"3="};
    QTest::newRow("of two equal keys the first wins") << QByteArray("4=First\r\n4=Second\r\n")
                                                      << QStringList{"4=First"} << QStringList{"4=First"};
}

void TestChannelNames::keysThatAreNoPosition()
{
    QFETCH(QByteArray, section);
    QFETCH(QStringList, main);
    QFETCH(QStringList, normal);
    QTemporaryDir dir;
    // The keys go under Matrixinput2, which is the section that DVI reads, according to the rename
    // rows.
    const ConfigStore config(writeConfig(dir, "[Matrixinput2]\r\n" + section));
    // The test starts from empty boxes, so everything seen comes from this one refill.
    const ChannelBoxes boxes = refillChannelBoxes({}, QStringLiteral("DVI"), config);
    QCOMPARE(named(boxes.main), main);
    QCOMPARE(named(boxes.normal), normal);
}

void TestChannelNames::repeatedChangesKeepTheSize()
{
    QTemporaryDir dir;
    const ConfigStore config(writeConfig(dir, kNames));
    ChannelBoxes boxes;
    // Five rounds alternate a type without names (SV) and VIDEO, so a box that grew or kept stale
    // items would show up in the checks below.
    for (int k = 0; k < 5; ++k) {
        boxes = refillChannelBoxes(boxes, QStringLiteral("SV"), config);
        boxes = refillChannelBoxes(boxes, QStringLiteral("VIDEO"), config);
    }
    QCOMPARE(boxes.main.size(), kMainChannelItems);
    QCOMPARE(boxes.normal.size(), kNormalChannelItems);
    // The last refill was VIDEO, so position 2 must carry the VIDEO name from kNames again.
    QCOMPARE(boxes.main.value(2), QStringLiteral("Camera C"));
}

void TestChannelNames::renameWritesTheSectionOfTheType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("section");  // empty: nothing is written
    QTest::newRow("VIDEO") << "VIDEO" << "Matrixinput";
    QTest::newRow("RGB") << "RGB" << "Matrixinput1";
    QTest::newRow("DVI") << "DVI" << "Matrixinput2";
    QTest::newRow("HDMI") << "HDMI" << "Matrixinput3";
    // For SV and 4IN1 writeChannelName must return false, and the byte comparison below shows that
    // the file was left unchanged.
    QTest::newRow("SV has no names") << "SV" << "";
    QTest::newRow("4IN1 has no names") << "4IN1" << "";
}

void TestChannelNames::renameWritesTheSectionOfTheType()
{
    QFETCH(QString, type);
    QFETCH(QString, section);
    QTemporaryDir dir;
    const QString path = writeConfig(dir, "[setting]\r\nmodel=EBONY\r\n");
    {
        ConfigStore config(path);
        QCOMPARE(writeChannelName(config, type, 4, QStringLiteral("Lobby")), !section.isEmpty());
    }
    const ConfigStore reread(path);
    // Comparing raw bytes shows that no section was added and the CRLF line ends stayed as they
    // were.
    if (section.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[setting]\r\nmodel=EBONY\r\n"));
        return;
    }
    QCOMPARE(reread.get(StringKey{section, QStringLiteral("4"), QString()}), QStringLiteral("Lobby"));
    // The next change to that type shows the name at its place.
    QCOMPARE(refillChannelBoxes({}, type, reread).main.value(4), QStringLiteral("Lobby"));
}

QTEST_GUILESS_MAIN(TestChannelNames)
#include "tst_channelnames.moc"
