/*
 * Checks the per-signal tables that map wall units to matrix outputs, and the link settings,
 * against real INI files in a temporary directory. Each case builds a ConfigStore on a path, then
 * loads into or saves from OutputMaps or CommSettings and compares the result. Loading cases write
 * the file first with writeConfig. Saving cases read the bytes back, so key order, section order
 * and CRLF line ends are pinned. mapForSignal and unitNumber are checked without any file.
 */
#include "config/configstore.h"
#include "link/commsettings.h"
#include "matrix/outputmaps.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using matrix::OutputMaps;

namespace {
// Writes the bytes as given to cfg.ini and returns the path; the QFile closes when it leaves
// scope, so the text is on disk before a ConfigStore opens it.
QString writeConfig(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}
}  // namespace

class TestOutputMaps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshFileMapsUnitsToThemselves();
    void loadReadsEntriesAndFlags();
    void saveWritesCustomerThenEntriesPerMap();
    void signalNamesChooseMaps_data();
    void signalNamesChooseMaps();
    void unitNumbers();
    void commSettingsLinkChoice_data();
    void commSettingsLinkChoice();
    void commSettingsPositionsBeyondTheList();
    void commSettingsWriteTheirKeys();
};

void TestOutputMaps::freshFileMapsUnitsToThemselves()
{
    QTemporaryDir dir;
    ConfigStore store(dir.filePath(QStringLiteral("cfg.ini")));
    OutputMaps maps;
    // Nothing was written, so load finds no section: every map keeps units 1 to 900 mapped to
    // themselves. 225 is the last unit of a 15 x 15 wall, as unitNumber computes it.
    maps.load(store);
    for (MapId m : kMapIds) {
        QCOMPARE(maps.entry(m, 1), 1);
        QCOMPARE(maps.entry(m, 225), 225);
        QCOMPARE(maps.entry(m, 900), 900);
        QVERIFY(!maps.manual(m));
    }
    QCOMPARE(maps.current(), MapId::Av);
    // Units outside 1..900 read as 0, the same value that marks a unit with no matrix output.
    QCOMPARE(maps.entry(MapId::Av, 0), 0);
    QCOMPARE(maps.entry(MapId::Av, 901), 0);
}

void TestOutputMaps::loadReadsEntriesAndFlags()
{
    QTemporaryDir dir;
    ConfigStore store(writeConfig(dir, "[VGA-Matrix]\nCustomer=1\n4=9\n4=10\n5=x\n6=0\n007=3\n0x10=2\n[vga-matrix]\n7=1\n"));
    OutputMaps maps;
    // load sets the current map back to Av, so choosing Hdmi first shows this state is reset
    // rather than kept.
    maps.setCurrent(MapId::Hdmi);
    maps.load(store);
    QVERIFY(maps.manual(MapId::Vga));
    QCOMPARE(maps.entry(MapId::Vga, 4), 9);   // the first of duplicate keys
    QCOMPARE(maps.entry(MapId::Vga, 5), 5);   // unreadable: the key's own number
    QCOMPARE(maps.entry(MapId::Vga, 6), 0);   // no matrix output
    QCOMPARE(maps.entry(MapId::Vga, 7), 7);   // "007" is not the key "7"; the second section is not read
    // 0x10 is not read as unit 16 either, so unit 16 keeps its own number.
    QCOMPARE(maps.entry(MapId::Vga, 16), 16);
    QCOMPARE(maps.entry(MapId::Av, 4), 4);
    QCOMPARE(maps.current(), MapId::Av);
}

void TestOutputMaps::saveWritesCustomerThenEntriesPerMap()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    ConfigStore store(path);
    OutputMaps maps;
    maps.setManual(MapId::Dvi, true);
    maps.setEntry(MapId::Dvi, 2, 0);
    maps.setEntry(MapId::Hdmi, 900, 17);
    QVERIFY(maps.save(store));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each section starts with Customer, the manual flag as 0 or 1, then the units in ascending
    // order from 1.
    QVERIFY(bytes.startsWith("[AV-Matrix]\r\nCustomer=0\r\n1=1\r\n2=2\r\n"));
    QVERIFY(bytes.contains("[DVI-Matrix]\r\nCustomer=1\r\n1=1\r\n2=0\r\n"));
    // Only Hdmi has 900=17, so this pins the Hdmi section as written last and the entries as
    // running up to 900.
    QVERIFY(bytes.endsWith("900=17\r\n"));
    QVERIFY(bytes.indexOf("[AV-Matrix]") < bytes.indexOf("[VGA-Matrix]"));
    QVERIFY(bytes.indexOf("[DVI-Matrix]") < bytes.indexOf("[HDMI-Matrix]"));
    maps.resetToIdentity(MapId::Dvi);
    QCOMPARE(maps.entry(MapId::Dvi, 2), 2);
    QVERIFY(maps.manual(MapId::Dvi));  // the default mapping leaves the flag alone
}

void TestOutputMaps::signalNamesChooseMaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("map");  // -1: keeps the current one
    QTest::newRow("VIDEO") << "VIDEO" << int(MapId::Av);
    QTest::newRow("RGB") << "RGB" << int(MapId::Vga);
    QTest::newRow("DVI") << "DVI" << int(MapId::Dvi);
    QTest::newRow("HDMI") << "HDMI" << int(MapId::Hdmi);
    QTest::newRow("V1 keeps") << "V1" << -1;
    QTest::newRow("VGA keeps") << "VGA" << -1;
    QTest::newRow("video in other case keeps") << "video" << -1;
}

void TestOutputMaps::signalNamesChooseMaps()
{
    QFETCH(QString, name);
    QFETCH(int, map);
    // Matching is exact and case-sensitive: only the four listed names choose a map, and any other
    // name gives no value, shown as -1.
    const auto chosen = matrix::mapForSignal(name);
    QCOMPARE(chosen ? int(*chosen) : -1, map);
}

void TestOutputMaps::unitNumbers()
{
    // All three cases fit (row - 1) x columns + column: (2-1)x3+1 = 4, (1-1)x15+1 = 1, and
    // (15-1)x15+15 = 225.
    QCOMPARE(matrix::unitNumber(2, 1, 3), 4);  // row 2, column 1 of a 2 x 3 wall
    QCOMPARE(matrix::unitNumber(1, 1, 15), 1);
    QCOMPARE(matrix::unitNumber(15, 15, 15), 225);
}

void TestOutputMaps::commSettingsLinkChoice_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("mode");
    // Absent keys give Network, but both keys present at 0 give Serial, so a missing key is not
    // read as 0.
    QTest::newRow("neither key: network") << QByteArray("") << int(LinkMode::Network);
    QTest::newRow("serial only") << QByteArray("[config]\nCOM连接=1\nNET连接=0\n") << int(LinkMode::Serial);
    QTest::newRow("both: network wins") << QByteArray("[config]\nCOM连接=1\nNET连接=1\n") << int(LinkMode::Network);
    QTest::newRow("none chosen: the serial default stays") << QByteArray("[config]\nCOM连接=0\nNET连接=0\n")
                                                            << int(LinkMode::Serial);
}

void TestOutputMaps::commSettingsLinkChoice()
{
    QFETCH(QByteArray, file);
    QFETCH(int, mode);
    QTemporaryDir dir;
    ConfigStore store(writeConfig(dir, file));
    CommSettings s;
    s.load(store);
    QCOMPARE(int(s.mode), mode);
}

void TestOutputMaps::commSettingsPositionsBeyondTheList()
{
    QTemporaryDir dir;
    // com port is one-based: 3 with three names gives index 2. A at 4 lies past the list and B at
    // 0 before it, and both become -1. Baud index 4 gives 115200 through baudOf, while 9 leaves
    // -1.
    ConfigStore store(writeConfig(dir, "[setting]\ncom port=3\ncom port A=4\ncom port B=0\ncom2Baute=4\ncom3Baute=9\n"));
    CommSettings s;
    s.portNames = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
    s.load(store);
    QCOMPARE(s.wallPort, 2);
    QCOMPARE(s.videoPort, -1);
    QCOMPARE(s.rgbDviPort, -1);
    QCOMPARE(CommSettings::baudOf(s.videoBaud), 115200);
    QCOMPARE(s.rgbDviBaud, -1);
}

void TestOutputMaps::commSettingsWriteTheirKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.ini"));
    ConfigStore store(path);
    CommSettings s;
    s.wallPort = 2;
    s.videoPort = -1;
    s.autoOpen = true;
    s.host = QStringLiteral("192.168.10.20");
    s.portText = QStringLiteral("4001");
    s.mode = LinkMode::Serial;
    // saveSettings writes [setting] and saveAtExit writes [config], and this call order puts
    // [setting] first. wallPort 2 comes out as the one-based 3, the unset port as 0, and the
    // untouched bauds as 1.
    s.saveSettings(store);
    s.saveAtExit(store);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The [config] keys hold non-ASCII characters, so the expected text is turned into UTF-8 for
    // the byte-for-byte comparison.
    QCOMPARE(f.readAll(), QStringLiteral("[setting]\r\ncom port=3\r\nauto open port=1\r\nauto close screen=0\r\n"
                                         "auto open port A=0\r\nauto open port B=0\r\ncom port A=0\r\ncom port B=0\r\n"
                                         "com2Baute=1\r\ncom3Baute=1\r\n[config]\r\nIP=192.168.10.20\r\nCom=4001\r\n"
                                         "COM连接=1\r\nNET连接=0\r\n")
                              .toUtf8());
}

QTEST_GUILESS_MAIN(TestOutputMaps)
#include "tst_outputmaps.moc"
