/*
 * Checks the frame builders and senders byte for byte: unit addresses, selection addressing with
 * its override flag, how sendSixBytes and sendPowerFrame turn one frame into Plan steps for each
 * link mode, and a few fixed frame layouts. The helpers w, pause and logLine build Step values,
 * and expect replays them through Plan's own builder calls. Expected and actual plans are
 * therefore made the same way, then compared with == or through toLines.
 */
#include "link/senders.h"

#include <QTest>

using namespace qv;

// Plan is a data column type in sixByteSenderPerLink_data, so it must be known to the meta-type
// system.
Q_DECLARE_METATYPE(qv::Plan)

namespace {
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}
// Each Step kind is handed to the Plan call that would have made it; UncutBegin passes both its
// text and its English text.
Plan expect(std::initializer_list<Step> steps)
{
    Plan p;
    for (const Step& s : steps) {
        switch (s.kind) {
        case Step::Kind::Write: p.write(s.port, s.bytes); break;
        case Step::Kind::Pause: p.pause(s.ms); break;
        case Step::Kind::Log: p.log(s.text); break;
        case Step::Kind::Stop: p.stop(s.text); break;
        case Step::Kind::UncutBegin: p.beginUncuttable(s.text, s.english); break;
        case Step::Kind::UncutEnd: p.endUncuttable(); break;
        }
    }
    return p;
}
Step w(PortId port, const char* h)
{
    Step s;
    s.kind = Step::Kind::Write;
    s.port = port;
    s.bytes = hex(h);
    return s;
}
Step pause(int ms)
{
    Step s;
    s.kind = Step::Kind::Pause;
    s.ms = ms;
    return s;
}
Step logLine(const char* text)
{
    Step s;
    s.kind = Step::Kind::Log;
    s.text = QString::fromUtf8(text);
    return s;
}
}  // namespace

class TestSenders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unitAddresses();
    void selectionAddressing_data();
    void selectionAddressing();
    void sixByteSenderPerLink_data();
    void sixByteSenderPerLink();
    void serialPowerFrame();
    void identificationAndSoftAddressFrames();
    void colourTableFrameIgnoresFrontEnd();
};

void TestSenders::unitAddresses()
{
    // The first argument goes into the high nibble and the second into the low one, so (3, 2)
    // gives 0x32 and (15, 15) gives 0xFF.
    QCOMPARE(unitAddress(1, 1), 0x11);
    QCOMPARE(unitAddress(3, 2), 0x32);
    QCOMPARE(unitAddress(15, 15), 0xFF);
    // A one-unit selection at 15,15 starts and ends at 0xFF, the same end as kWholeWall.
    const AddressRange single = selectionRange(Selection{15, 15, 15, 15});
    QCOMPARE(single.start, 0xFF);
    QCOMPARE(single.end, 0xFF);
    QCOMPARE(kWholeWall.end, 0xFF);
}

void TestSenders::selectionAddressing_data()
{
    QTest::addColumn<bool>("backEnd");
    QTest::addColumn<bool>("overrideBefore");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("overrideAfter");
    // Rows 1-2, columns 1-3.
    QTest::newRow("back end") << true << false << hex("D511322007AA") << false;
    QTest::newRow("back end consumes override") << true << true << hex("D511322007AA") << false;
    // A front end without override sends EE FF in place of the selection. With override it sends
    // the selection bytes, and the flag is cleared in both override rows.
    QTest::newRow("front end") << false << false << hex("D5EEFF2007AA") << false;
    QTest::newRow("front end with override") << false << true << hex("D511322007AA") << false;
}

void TestSenders::selectionAddressing()
{
    QFETCH(bool, backEnd);
    QFETCH(bool, overrideBefore);
    QFETCH(QByteArray, frame);
    QFETCH(bool, overrideAfter);
    Addressing a;
    a.selection = Selection{1, 1, 3, 2};
    a.backEnd = backEnd;
    a.overrideFlag = overrideBefore;
    Plan plan;
    sendToSelection(plan, WallLink{}, a, 0x20, 7);
    // w takes hex text, so the row's bytes are turned back into hex.
    QCOMPARE(plan, expect({w(PortId::Wall, frame.toHex().constData()), pause(20)}));
    QCOMPARE(a.overrideFlag, overrideAfter);
}

void TestSenders::sixByteSenderPerLink_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("client");
    QTest::addColumn<bool>("superAdmin");
    QTest::addColumn<int>("value");
    QTest::addColumn<Plan>("plan");
    const int serial = int(LinkMode::Serial), net = int(LinkMode::Network);
    QTest::newRow("serial") << serial << false << false << 1 << expect({w(PortId::Wall, "D511FF1001AA"), pause(20)});
    QTest::newRow("serial, super admin echo")
        << serial << false << true << 1
        << expect({w(PortId::Wall, "D511FF1001AA"), pause(20), logLine("->D5,11,FF,10,01,AA")});
    // On the network the message's own 100 ms pause comes before the usual 20 ms, then the echo.
    QTest::newRow("network: message, its 100 ms, then 20 ms")
        << net << true << true << 0
        << expect({w(PortId::Net, "D511FF1000AA"), pause(100), pause(20), logLine("->D5,11,FF,10,00,AA")});
    // With no client the whole send is dropped, leaving an empty Plan.
    QTest::newRow("network without client: dropped, no pause, no echo") << net << false << true << 1 << Plan();
    // 0x1FF is sent as the byte FF, but the echo prints the full value as 1FF.
    QTest::newRow("value beyond a byte: low bits sent, full value echoed")
        << serial << false << true << 0x1FF << expect({w(PortId::Wall, "D511FF10FFAA"), pause(20), logLine("->D5,11,FF,10,1FF,AA")});
}

void TestSenders::sixByteSenderPerLink()
{
    QFETCH(int, mode);
    QFETCH(bool, client);
    QFETCH(bool, superAdmin);
    QFETCH(int, value);
    QFETCH(Plan, plan);
    Plan actual;
    // WallLink is built as mode, client, superAdmin, in the order of the row's columns.
    sendSixBytes(actual, WallLink{LinkMode(mode), client, superAdmin}, unitFrame(kWholeWall, cmd::Power, value));
    QCOMPARE(actual.toLines(), plan.toLines());
}

void TestSenders::serialPowerFrame()
{
    Plan p;
    sendPowerFrame(p, WallLink{LinkMode::Serial, false, true}, 1);
    // Unlike sendSixBytes, the serial power frame adds no pause, and its echo has no "->" prefix.
    QCOMPARE(p.toLines(), expect({w(PortId::Wall, "D511FF1001AA"), logLine("D5,11,FF,10,01,AA")}).toLines());
    Plan quiet;
    sendPowerFrame(quiet, WallLink{LinkMode::Serial, true, false}, 0);
    // toLines renders a write step as "write", the port name, then spaced hex bytes.
    QCOMPARE(quiet.toLines(), QStringList{QStringLiteral("write wall D5 11 FF 10 00 AA")});
    // On the network link: one message with the network's pause, as the console sends.
    Plan net;
    sendPowerFrame(net, WallLink{LinkMode::Network, true, false}, 1);
    // On the network link the power frame is followed by one 100 ms pause and nothing else.
    QCOMPARE(net.toLines(), (QStringList{QStringLiteral("write net D5 11 FF 10 01 AA"), QStringLiteral("pause 100")}));
    Plan noClient;
    sendPowerFrame(noClient, WallLink{LinkMode::Network, false, true}, 1);
    QVERIFY(noClient.isEmpty());
}

void TestSenders::identificationAndSoftAddressFrames()
{
    // 18 and 52 become bytes 0x12 and 0x34. The two small numbers are packed into one byte, 2 and
    // 3 giving 0x23, between ED and CB.
    QCOMPARE(frameBytes(softAddressFrame(18, 52, 2, 3)), hex("D51234ED23CB"));
    QCOMPARE(frameBytes(softAddressFrame(18, 52, 0, 0)), hex("D51234ED00CB"));
    // The two identification frames differ only in their fifth byte.
    QCOMPARE(frameBytes(identificationCodeFrame(idcode::View)), hex("D5555555AA55"));
    QCOMPARE(frameBytes(identificationCodeFrame(idcode::CloseMenu)), hex("D5555555FF55"));
}

void TestSenders::colourTableFrameIgnoresFrontEnd()
{
    // Selection {2, 1, 3, 4} gives bytes 0x21 and 0x34, the same packing as unitAddress. The
    // builder takes no Addressing, so the selection bytes are used whatever the front-end setting.
    QCOMPARE(frameBytes(colourTableFrame(Selection{2, 1, 3, 4}, cmd::ColourTableCell, 9)), hex("C621343D09AA"));
}

QTEST_APPLESS_MAIN(TestSenders)
#include "tst_senders.moc"
