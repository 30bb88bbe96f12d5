/*
 * Tests LinkController, which opens serial ports or one TCP connection from LinkSettings, routes
 * writes by PortId and reports its state through signals. Transports come from
 * RecordingTransportFactory, which keeps a journal of "make", "write" and "close" events. For each
 * name it follows a TransportScript that can fail an open, write or close, hold an open until
 * finishOpen, or lose the line. Watcher records each signal and the order they came in, so tests
 * can check that the status line and open state come before any modal box. Tests call configure
 * before open. Watchers made after open see only later signals.
 */
#include "link/linkcontroller.h"
#include "recordingtransport.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using qv::test::RecordingTransportFactory;
using qv::test::TransportScript;

namespace {

// Only its hexSpaced form is compared, so any bytes would do.
const QByteArray kFrame = QByteArray::fromHex("D511322002AA");

// What a window would see of the link.
struct Watcher {
    // These connections have no context object, so each lambda runs inside the emitting call. The
    // recorded order is therefore the order of emission.
    explicit Watcher(LinkController& link)
    {
        QObject::connect(&link, &LinkController::statusText, [this](const QString& t) {
            status << t;
            order << QStringLiteral("status");
        });
        QObject::connect(&link, &LinkController::errorMessage, [this](const QString& caption, const QString& t) {
            captions << caption;
            messages << t;
            order << QStringLiteral("message");
        });
        QObject::connect(&link, &LinkController::openChanged, [this](bool o) {
            openFlags << o;
            order << QStringLiteral("open %1").arg(o);
        });
        QObject::connect(&link, &LinkController::connectingChanged,
                         [this](bool c) { order << QStringLiteral("connecting %1").arg(c); });
        QObject::connect(&link, &LinkController::lost, [this](const QString& t) {
            lost << t;
            order << QStringLiteral("lost");
        });
        QObject::connect(&link, &LinkController::received, [this](PortId p, const QByteArray& b) {
            // Each entry reads as the port name then the bytes, for example "video 0A FF".
            received << portName(p) + u' ' + hexSpaced(b);
        });
    }
    QStringList status, captions, messages, lost, received;
    QList<bool> openFlags;
    // Bool signals show up here as "open 1", "connecting 0" and so on, since arg formats a bool as
    // a digit.
    QStringList order;  // the kinds of signal, as they came
};

// Port indexes point into portNames, and -1 means no port. Each port gets its own rate so that the
// "make" events show whose rate a shared port was opened at. Language 0 gives Chinese texts; the
// tests use 1 and 2 for English.
LinkSettings serialSettings(int wall, int video, int rgbDvi, bool videoLinkage, bool rgbDviLinkage, int language = 0)
{
    LinkSettings s;
    s.mode = LinkMode::Serial;
    s.portNames = QStringList{"COM1", "COM2", "COM3"};
    s.wallPort = wall;
    s.videoPort = video;
    s.rgbDviPort = rgbDvi;
    s.wallBaud = 9600;
    s.videoBaud = 19200;
    s.rgbDviBaud = 115200;
    s.videoLinkage = videoLinkage;
    s.rgbDviLinkage = rgbDviLinkage;
    s.language = language;
    return s;
}

// The port stays as text so that both text that is not a number and out-of-range numbers reach the
// controller.
LinkSettings networkSettings(const QString& host, const QString& port)
{
    LinkSettings s;
    s.mode = LinkMode::Network;
    s.host = host;
    s.portText = port;
    return s;
}

// A network link to 192.168.1.20 whose connection follows a script.
struct ScriptedNetwork {
    // The script is registered under the host before configure, so the transport made on open
    // follows it. The member order matters: the factory must exist before the link that points at
    // it, and the link before the watcher that connects to it.
    explicit ScriptedNetwork(const TransportScript& script, const QString& port = QStringLiteral("23"))
    {
        factory.script(QStringLiteral("192.168.1.20"), script);
        link.configure(networkSettings(QStringLiteral("192.168.1.20"), port));
    }
    RecordingTransportFactory factory;
    LinkController link{&factory};
    Watcher w{link};
};

// These are the endings of the open-failure box in Chinese and English. They follow "打开 COMx" or
// "open COMx" and come before the port's own reason.
const QString kOpenFailZh = QStringLiteral(" 错误，请确认该串口是否存在或被其他程序占用！");
const QString kOpenFailEn =
    QStringLiteral(" error，please confirm whether the presence or the serial port is being used by another program!");

}  // namespace

class TestLinkController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serialOpen_data();
    void serialOpen();
    void serialClose_data();
    void serialClose();
    void openWhileOpenDoesNothing();
    void matrixWritersFallBack_data();
    void matrixWritersFallBack();
    void writesToClosedPortsAreDropped();
    void networkWithoutAttempt_data();
    void networkWithoutAttempt();
    void networkPortFieldNotANumber();
    void shortHostRuleIsTheWindows_data();
    void shortHostRuleIsTheWindows();
    void networkConnects();
    void networkConnectFails_data();
    void networkConnectFails();
    void networkTextsFollowTheLanguage();
    void networkConnectTimeout_data();
    void networkConnectTimeout();
    void networkSendFailureGivesOneBoxPerMessage();
    void networkCloseFailure();
    void closeWhileConnecting();
    void lostLineIsReportedOnceAndClosesTheLink_data();
    void lostLineIsReportedOnceAndClosesTheLink();
    void receivedBlocksComeFromSerialPortsOnly();
    void wallLinkSnapshot();
};

// Video and RGB/DVI ports equal to the wall's share its transport, so only one is made. A port
// used twice is opened at the rate of whichever writer owns it: with video linkage on, COM2 opens
// at 19200; with it off, RGB/DVI alone opens it at 115200. The Chinese status names all three
// configured ports even when fewer are opened.
void TestLinkController::serialOpen_data()
{
    QTest::addColumn<LinkSettings>("settings");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("made");      // transports made, with their rates
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("open");

    QTest::newRow("wall only, Chinese") << serialSettings(0, 1, 2, false, false) << QStringList{}
                                        << QStringList{"make serial COM1 9600"}
                                        << QStringList{QStringLiteral("COM1 COM2 COM3 已打开")} << QStringList{} << true;
    QTest::newRow("three ports, English")
        << serialSettings(0, 1, 2, true, true, 1) << QStringList{}
        << QStringList{"make serial COM1 9600", "make serial COM2 19200", "make serial COM3 115200"}
        << QStringList{"connect   opened"} << QStringList{} << true;
    QTest::newRow("language 2 counts as English")
        << serialSettings(0, 1, 2, false, false, 2) << QStringList{} << QStringList{"make serial COM1 9600"}
        << QStringList{"connect   opened"} << QStringList{} << true;
    QTest::newRow("video matrix on the wall's port")
        << serialSettings(0, 0, 2, true, false) << QStringList{} << QStringList{"make serial COM1 9600"}
        << QStringList{QStringLiteral("COM1 COM1 COM3 已打开")} << QStringList{} << true;
    QTest::newRow("RGB/DVI on the wall's port")
        << serialSettings(0, 1, 0, true, true) << QStringList{}
        << QStringList{"make serial COM1 9600", "make serial COM2 19200"}
        << QStringList{QStringLiteral("COM1 COM2 COM1 已打开")} << QStringList{} << true;
    QTest::newRow("RGB/DVI on the video matrix port, video linkage on")
        << serialSettings(0, 1, 1, true, true) << QStringList{}
        << QStringList{"make serial COM1 9600", "make serial COM2 19200"}
        << QStringList{QStringLiteral("COM1 COM2 COM2 已打开")} << QStringList{} << true;
    QTest::newRow("RGB/DVI on the video matrix port, video linkage off")
        << serialSettings(0, 1, 1, false, true) << QStringList{}
        << QStringList{"make serial COM1 9600", "make serial COM2 115200"}
        << QStringList{QStringLiteral("COM1 COM2 COM2 已打开")} << QStringList{} << true;
    // A failure shows only the failure, with the port's reason ("no such port").
    QTest::newRow("wall port fails, the others are still tried")
        << serialSettings(0, 1, 2, true, false) << QStringList{"COM1"}
        << QStringList{"make serial COM1 9600", "make serial COM2 19200"}
        << QStringList{QStringLiteral("COM1 错误! no such port")}
        << QStringList{QStringLiteral("打开 COM1") + kOpenFailZh + "\nno such port"} << false;
    QTest::newRow("both matrix ports fail, English")
        << serialSettings(0, 1, 2, true, true, 1) << QStringList{"COM2", "COM3"}
        << QStringList{"make serial COM1 9600", "make serial COM2 19200", "make serial COM3 115200"}
        << QStringList{"COM2 error! no such port", "COM3 error! no such port"}
        << QStringList{"open COM2" + kOpenFailEn + "\nno such port", "open COM3" + kOpenFailEn + "\nno such port"}
        << false;
    // With no names listed and every index at -1, the link still tries one serial port with an
    // empty name at the wall rate. Scripting "" to fail gives the failure text with a blank name.
    LinkSettings none = serialSettings(-1, -1, -1, false, false);
    none.portNames.clear();
    QTest::newRow("the system lists no port")
        << none << QStringList{""} << QStringList{"make serial  9600"} << QStringList{QStringLiteral(" 错误! no such port")}
        << QStringList{QStringLiteral("打开 ") + kOpenFailZh + "\nno such port"} << false;
}

void TestLinkController::serialOpen()
{
    QFETCH(LinkSettings, settings);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, made);
    QFETCH(QStringList, status);
    QFETCH(QStringList, messages);
    QFETCH(bool, open);

    RecordingTransportFactory factory;
    TransportScript fails;
    fails.openFails = true;
    // Failures must be scripted before open, because the factory applies a script when it makes
    // the transport.
    for (const QString& name : failing)
        factory.script(name, fails);
    LinkController link(&factory);
    Watcher w(link);
    link.configure(settings);
    link.open();

    // events filters the journal by its first word, so "make" leaves only the transports made, in
    // order.
    QCOMPARE(factory.events(QStringLiteral("make")), made);
    QCOMPARE(w.status, status);
    QCOMPARE(w.messages, messages);
    // The caption is the Chinese word for error even in the English rows.
    for (const QString& caption : w.captions)
        QCOMPARE(caption, QStringLiteral("错误"));
    QCOMPARE(link.isOpen(), open);
    // A failed open emits no openChanged at all, not even false.
    QCOMPARE(w.openFlags, open ? QList<bool>{true} : QList<bool>{});
    // The window shows messages in modal boxes: the status line is right before any of them.
    QCOMPARE(w.order.lastIndexOf(QStringLiteral("status")), qsizetype(status.size()) - 1);
    if (!open)
        QVERIFY(link.lastFailure().contains(QStringLiteral("no such port")));
    // A failed open leaves no port open behind it, so the next open starts clean.
    if (!open) {
        for (const QString& m : made) {
            // From "make serial COM1 9600", the third field is the port name.
            const QString name = m.section(u' ', 2, 2);
            // last gives the newest transport made under that name, or null.
            if (auto* t = factory.last(name))
                QVERIFY2(!t->isOpen(), qPrintable(name));
        }
    }
}

void TestLinkController::serialClose_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("status");
    QTest::newRow("Chinese") << 0 << QStringLiteral("COM1 COM2 COM3 关闭");
    QTest::newRow("English") << 1 << QStringLiteral("connect   closed");
}

// The watcher is connected after open, so it sees only what close emits. Close reaches the ports
// in wall, video, RGB/DVI order, and a later write leaves no trace.
void TestLinkController::serialClose()
{
    QFETCH(int, language);
    QFETCH(QString, status);
    RecordingTransportFactory factory;
    LinkController link(&factory);
    link.configure(serialSettings(0, 1, 2, true, true, language));
    link.open();
    QVERIFY(link.isOpen());
    Watcher w(link);
    link.close();
    QCOMPARE(w.status, QStringList{status});
    QCOMPARE(w.openFlags, QList<bool>{false});
    QCOMPARE(factory.events(QStringLiteral("close")), (QStringList{"close COM1", "close COM2", "close COM3"}));
    link.write(PortId::Wall, kFrame);
    QCOMPARE(factory.events(QStringLiteral("write")), QStringList{});
}

// A second open on an open link makes nothing and emits no status.
void TestLinkController::openWhileOpenDoesNothing()
{
    RecordingTransportFactory factory;
    LinkController link(&factory);
    link.configure(serialSettings(0, 1, 2, false, false));
    link.open();
    Watcher w(link);
    link.open();
    QCOMPARE(factory.events(QStringLiteral("make")).size(), 1);
    QCOMPARE(w.status, QStringList{});
    QVERIFY(link.isOpen());
}

// A video write falls back to the wall's transport when the two share a port, even with linkage
// off. With linkage off on its own port it goes nowhere. RGB/DVI on the video port writes there
// even with video linkage off, but video writes then find no video transport. Net on a serial link
// reaches nothing.
void TestLinkController::matrixWritersFallBack_data()
{
    QTest::addColumn<LinkSettings>("settings");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("writes");

    const QString hex = hexSpaced(kFrame);
    QTest::newRow("wall") << serialSettings(0, 1, 2, true, true) << "wall" << QStringList{"write COM1 " + hex};
    QTest::newRow("video on its own port") << serialSettings(0, 1, 2, true, true) << "video"
                                           << QStringList{"write COM2 " + hex};
    QTest::newRow("video on the wall's port") << serialSettings(0, 0, 2, true, true) << "video"
                                              << QStringList{"write COM1 " + hex};
    QTest::newRow("video on the wall's port, linkage off") << serialSettings(0, 0, 2, false, false) << "video"
                                                           << QStringList{"write COM1 " + hex};
    QTest::newRow("video linkage off, own port: not open") << serialSettings(0, 1, 2, false, true) << "video"
                                                           << QStringList{};
    QTest::newRow("RGB/DVI on its own port") << serialSettings(0, 1, 2, true, true) << "rgbdvi"
                                             << QStringList{"write COM3 " + hex};
    QTest::newRow("RGB/DVI on the wall's port") << serialSettings(0, 1, 0, true, true) << "rgbdvi"
                                                << QStringList{"write COM1 " + hex};
    QTest::newRow("RGB/DVI on the video matrix port") << serialSettings(0, 1, 1, true, true) << "rgbdvi"
                                                      << QStringList{"write COM2 " + hex};
    QTest::newRow("RGB/DVI on the video port, video linkage off")
        << serialSettings(0, 1, 1, false, true) << "rgbdvi" << QStringList{"write COM2 " + hex};
    QTest::newRow("video linkage off, RGB/DVI open on the video matrix's port: not the video port")
        << serialSettings(0, 1, 1, false, true) << "video" << QStringList{};
    QTest::newRow("net without a network client") << serialSettings(0, 1, 2, true, true) << "net" << QStringList{};
}

void TestLinkController::matrixWritersFallBack()
{
    QFETCH(LinkSettings, settings);
    QFETCH(QString, port);
    QFETCH(QStringList, writes);
    RecordingTransportFactory factory;
    LinkController link(&factory);
    Watcher w(link);
    link.configure(settings);
    link.open();
    QVERIFY(link.isOpen());
    // Any name other than the three listed maps to Net.
    const PortId id = port == "wall" ? PortId::Wall : port == "video" ? PortId::Video
                    : port == "rgbdvi" ? PortId::RgbDvi : PortId::Net;
    // reaches must predict exactly whether the write lands.
    QCOMPARE(link.reaches(id), !writes.isEmpty());
    link.write(id, kFrame);
    QCOMPARE(factory.events(QStringLiteral("write")), writes);
    // A dropped write raises no box.
    QCOMPARE(w.messages, QStringList{});
}

// Before any open, each write, writeWallPort included, leaves the journal empty and shows no box.
void TestLinkController::writesToClosedPortsAreDropped()
{
    RecordingTransportFactory factory;
    LinkController link(&factory);
    Watcher w(link);
    link.configure(serialSettings(0, 1, 2, true, true));
    for (PortId id : {PortId::Wall, PortId::Video, PortId::RgbDvi, PortId::Net})
        link.write(id, kFrame);
    link.writeWallPort(kFrame);
    QCOMPARE(factory.journal, QStringList{});
    QCOMPARE(w.messages, QStringList{});
}

void TestLinkController::networkWithoutAttempt_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::newRow("blank host") << " " << "23";
    QTest::newRow("host of seven characters") << "1.2.3.4" << "23";
    QTest::newRow("port 0") << "192.168.1.20" << "0";
    QTest::newRow("negative port") << "192.168.1.20" << "-5";
}

void TestLinkController::networkWithoutAttempt()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    RecordingTransportFactory factory;
    LinkController link(&factory);
    Watcher w(link);
    link.configure(networkSettings(host, port));
    link.open();
    QCOMPARE(factory.journal, QStringList{});
    QCOMPARE(w.status, QStringList{QStringLiteral("打开连接失败")});
    QCOMPARE(w.messages, QStringList{});
    QVERIFY(!link.isOpen());
    QVERIFY(!link.isConnecting());
    // The wrapper was made all the same; frames go to it and fail.
    QVERIFY(link.hasNetworkClient());
}

// anyHost lifts the length rule, so "::1" and "wall" are tried. An empty host is still not tried.
// A 15-character IPv6 address passes the rule without anyHost.
void TestLinkController::shortHostRuleIsTheWindows_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("anyHost");
    QTest::addColumn<bool>("attempt");
    QTest::newRow("window: ::1 is too short") << "::1" << false << false;
    QTest::newRow("command line: ::1") << "::1" << true << true;
    QTest::newRow("command line: a short host name") << "wall" << true << true;
    QTest::newRow("command line: no host at all") << "" << true << false;
    QTest::newRow("window: a long IPv6 address") << "0:0:0:0:0:0:0:1" << false << true;
}

void TestLinkController::shortHostRuleIsTheWindows()
{
    QFETCH(QString, host);
    QFETCH(bool, anyHost);
    QFETCH(bool, attempt);
    RecordingTransportFactory factory;
    LinkController link(&factory);
    LinkSettings s = networkSettings(host, QStringLiteral("23"));
    s.anyHost = anyHost;
    link.configure(s);
    link.open();
    // An attempt means exactly one transport was made and the link is left connecting.
    QCOMPARE(factory.events(QStringLiteral("make")).size(), attempt ? 1 : 0);
    QCOMPARE(link.isConnecting(), attempt);
}

// A port field that is not a number gives a box quoting the text. There is no status, no client
// and no transport.
void TestLinkController::networkPortFieldNotANumber()
{
    RecordingTransportFactory factory;
    LinkController link(&factory);
    Watcher w(link);
    link.configure(networkSettings(QStringLiteral("192.168.1.20"), QStringLiteral(" ")));
    link.open();
    QCOMPARE(w.messages, QStringList{QStringLiteral("' ' is not a valid integer value")});
    QCOMPARE(w.status, QStringList{});
    QVERIFY(!link.isOpen());
    QVERIFY(!link.hasNetworkClient());
    QCOMPARE(factory.journal, QStringList{});
}

// openWaits holds the connection pending until finishOpen. The make event shows host:port and a
// 5000 ms timeout. connectingChanged fires twice, true on open and false when the open finishes.
void TestLinkController::networkConnects()
{
    TransportScript waits;
    waits.openWaits = true;
    ScriptedNetwork n(waits);
    QSignalSpy connecting(&n.link, &LinkController::connectingChanged);
    n.link.open();
    QCOMPARE(n.factory.events(QStringLiteral("make")), QStringList{"make tcp 192.168.1.20:23 5000"});
    QVERIFY(n.link.isConnecting());
    QVERIFY(!n.link.isOpen());
    QCOMPARE(n.w.status, QStringList{QStringLiteral("正在连接 192.168.1.20 ...")});

    n.factory.last(QStringLiteral("192.168.1.20"))->finishOpen(true);
    QVERIFY(!n.link.isConnecting());
    QVERIFY(n.link.isOpen());
    QCOMPARE(connecting.size(), 2);
    QCOMPARE(n.w.status.last(), QStringLiteral("connect   opened"));
    QCOMPARE(n.w.messages, QStringList{});

    // Frames travel as network messages; the wall port is not open on this link.
    n.link.write(PortId::Net, kFrame);
    // The Wall write is dropped on a network link, so only the Net frame is journalled.
    n.link.write(PortId::Wall, kFrame);
    QCOMPARE(n.factory.events(QStringLiteral("write")), QStringList{"write 192.168.1.20:23 " + hexSpaced(kFrame)});

    // Close removes the client, and openChanged has carried true then false.
    n.link.close();
    QCOMPARE(n.w.status.last(), QStringLiteral("connect   closed"));
    QVERIFY(!n.link.hasNetworkClient());
    QCOMPARE(n.w.openFlags, (QList<bool>{true, false}));
}

// Each Failure kind maps to a Chinese second line naming the address, the port and the cause.
// Other passes the system's words through. Port 70000 instead gets the text about the 1 to 65535
// range.
void TestLinkController::networkConnectFails_data()
{
    using F = Transport::Failure;
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");  // the box's second line: address, port and why
    QTest::newRow("refused") << "23" << "Connection refused" << int(F::Refused)
                             << "地址 192.168.1.20，端口 23：对方拒绝了连接（该端口上没有服务）";
    QTest::newRow("timed out") << "4001" << "no connection within 5000 ms" << int(F::TimedOut)
                               << "地址 192.168.1.20，端口 4001：5000 毫秒内没有应答，连接超时";
    QTest::newRow("host not found") << "23" << "Host not found" << int(F::HostNotFound)
                                    << "地址 192.168.1.20，端口 23：找不到这个主机";
    QTest::newRow("the system's own words") << "23" << "Network unreachable" << int(F::Other)
                                            << "地址 192.168.1.20，端口 23：系统报告：Network unreachable";
    QTest::newRow("no such TCP port") << "70000" << "there is no TCP port 70000" << int(F::Other)
                                      << "地址 192.168.1.20，端口 70000：没有这个 TCP 端口（端口为 1 到 65535）";
}

void TestLinkController::networkConnectFails()
{
    QFETCH(QString, port);
    QFETCH(QString, reason);
    QFETCH(int, kind);
    QFETCH(QString, detail);
    TransportScript waits;
    waits.openWaits = true;
    ScriptedNetwork n(waits, port);
    n.link.open();
    // The guard skips finishOpen if no transport was made under that host.
    if (auto* t = n.factory.last(QStringLiteral("192.168.1.20")))
        t->finishOpen(false, reason, Transport::Failure(kind));
    // QTRY_VERIFY spins the event loop until the condition holds or the default timeout passes, so
    // the failure may also arrive through a later event.
    QTRY_VERIFY(!n.link.isConnecting());
    QCOMPARE(n.link.lastFailure(), reason);
    QCOMPARE(n.w.messages, QStringList{QStringLiteral("到 192.168.1.20 的连接失败, 将不能控制拼接盒!\n") + detail});
    QCOMPARE(n.w.captions, QStringList{QStringLiteral("错误")});
    QCOMPARE(n.w.status.last(), QStringLiteral("打开连接失败"));
    // Status and buttons are settled before the modal box.
    QCOMPARE(n.w.order.mid(n.w.order.size() - 3), (QStringList{"status", "connecting 0", "message"}));
    QVERIFY(!n.link.isOpen());
    QVERIFY(!n.link.isConnecting());
    // The wrapper lives on until the next close; a send through it fails in the open.
    QVERIFY(n.link.hasNetworkClient());
    // A frame sent through the failed client brings a second box, framed by the send-failure
    // header and the trailer asking to check the link.
    n.link.write(PortId::Net, kFrame);
    QCOMPARE(n.w.messages.size(), 2);
    QVERIFY(n.w.messages[1].startsWith(QStringLiteral("向 192.168.1.20 发送数据失败!\n")));
    QVERIFY(n.w.messages[1].endsWith(QStringLiteral("\n请检查网络链路!")));
}

// setLanguage(1) before open makes the connect-failure box, the send-failure box and the status
// English.
void TestLinkController::networkTextsFollowTheLanguage()
{
    TransportScript waits;
    waits.openWaits = true;
    ScriptedNetwork n(waits);
    n.link.setLanguage(1);
    n.link.open();
    n.factory.last(QStringLiteral("192.168.1.20"))->finishOpen(false, QStringLiteral("refused"), Transport::Failure::Refused);
    QTRY_VERIFY(!n.link.isConnecting());
    QCOMPARE(n.w.messages,
             QStringList{QStringLiteral("The connection to 192.168.1.20 failed, the wall cannot be controlled!\n"
                                        "Address 192.168.1.20, port 23: the connection was refused (nothing listens on that port)")});
    QCOMPARE(n.w.status.last(), QStringLiteral("connect   failed"));
    n.link.write(PortId::Net, kFrame);
    QVERIFY(n.w.messages.value(1).startsWith(QStringLiteral("Sending to 192.168.1.20 failed!\n")));
    // A switch while the wrapper lives reaches the texts it produces next.
    n.link.setLanguage(0);
    n.link.write(PortId::Net, kFrame);
    QVERIFY(n.w.messages.value(2).startsWith(QStringLiteral("向 192.168.1.20 发送数据失败!\n")));
}

void TestLinkController::networkConnectTimeout_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("used");
    QTest::newRow("the link's own 5000") << 5000 << 5000;
    QTest::newRow("3000 stays") << 3000 << 3000;
    QTest::newRow("less than 3000 becomes 3000") << 100 << 3000;
    QTest::newRow("more is kept") << 8000 << 8000;
}

void TestLinkController::networkConnectTimeout()
{
    QFETCH(int, asked);
    QFETCH(int, used);
    RecordingTransportFactory factory;
    NetworkClient client(factory, QStringLiteral("10.20.30.40"), 4001);
    QVERIFY(client.connectToHost(asked));
    QCOMPARE(factory.events(QStringLiteral("make")), QStringList{QStringLiteral("make tcp 10.20.30.40:4001 %1").arg(used)});
    QCOMPARE(client.failureText(), QStringLiteral("到 10.20.30.40 的连接失败, 将不能控制拼接盒!"));
}

// Every failed write gives its own box, with the transport's error between the header and the
// trailer. The link stays open.
void TestLinkController::networkSendFailureGivesOneBoxPerMessage()
{
    TransportScript failsToWrite;
    failsToWrite.writeFails = true;
    failsToWrite.writeError = QStringLiteral("Broken pipe");
    ScriptedNetwork n(failsToWrite);
    n.link.open();
    QTRY_VERIFY(n.link.isOpen());
    n.link.write(PortId::Net, kFrame);
    n.link.write(PortId::Net, kFrame);
    const QString box = QStringLiteral("向 192.168.1.20 发送数据失败!\nBroken pipe\n请检查网络链路!");
    QCOMPARE(n.w.messages, (QStringList{box, box}));
    QVERIFY(n.link.isOpen());  // nothing else changes
}

// A failed close still shows the box, sets the closed status, and drops the open state and the
// client.
void TestLinkController::networkCloseFailure()
{
    TransportScript failsToClose;
    failsToClose.closeFails = true;
    failsToClose.closeError = QStringLiteral("Socket operation timed out");
    ScriptedNetwork n(failsToClose);
    n.link.open();
    QTRY_VERIFY(n.link.isOpen());
    n.link.close();
    QCOMPARE(n.w.messages, QStringList{QStringLiteral("关闭网络连接失败:\nSocket operation timed out\n")});
    QCOMPARE(n.w.status.last(), QStringLiteral("connect   closed"));
    QVERIFY(!n.link.isOpen());
    QVERIFY(!n.link.hasNetworkClient());
}

// Closing while the connection is pending closes that transport, ends connecting and shows no box.
void TestLinkController::closeWhileConnecting()
{
    TransportScript waits;
    waits.openWaits = true;
    ScriptedNetwork n(waits);
    n.link.open();
    QVERIFY(n.link.isConnecting());
    n.link.close();
    QVERIFY(!n.link.isConnecting());
    QVERIFY(!n.link.isOpen());
    QCOMPARE(n.w.status.last(), QStringLiteral("connect   closed"));
    QCOMPARE(n.factory.events(QStringLiteral("close")), QStringList{"close 192.168.1.20:23"});
    QCOMPARE(n.w.messages, QStringList{});
}

// The box and status depend on whether a serial port or the network peer was lost, and on the
// language. The transport's reason is appended after a line break.
void TestLinkController::lostLineIsReportedOnceAndClosesTheLink_data()
{
    QTest::addColumn<LinkSettings>("settings");
    QTest::addColumn<QString>("losing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::newRow("wall port, Chinese") << serialSettings(0, 1, 2, true, false) << "COM1"
                                        << QStringLiteral("串口 COM1 已断开, 连接已关闭!\npeer gone")
                                        << QStringLiteral("COM1 已断开");
    QTest::newRow("video matrix port, English") << serialSettings(0, 1, 2, true, false, 1) << "COM2"
                                                << "port COM2 was lost, the connection is closed!\npeer gone"
                                                << "COM2 lost";
    QTest::newRow("network peer") << networkSettings(QStringLiteral("192.168.1.20"), QStringLiteral("23"))
                                  << "192.168.1.20"
                                  << QStringLiteral("到 192.168.1.20 的连接已断开, 将不能控制拼接盒!\npeer gone")
                                  << "connect   lost";
}

void TestLinkController::lostLineIsReportedOnceAndClosesTheLink()
{
    QFETCH(LinkSettings, settings);
    QFETCH(QString, losing);
    QFETCH(QString, message);
    QFETCH(QString, status);
    RecordingTransportFactory factory;
    LinkController link(&factory);
    link.configure(settings);
    link.open();
    QTRY_VERIFY(link.isOpen());
    Watcher w(link);
    // The line is lost twice, but only one lost report may come out.
    factory.last(losing)->loseLine();
    factory.last(losing)->loseLine();
    QTRY_COMPARE(w.lost.size(), 1);
    // The 20 ms wait gives any queued second report time to arrive before the count is checked
    // again.
    QTest::qWait(20);
    QCOMPARE(w.lost.size(), 1);
    QCOMPARE(w.messages, QStringList{message});
    QCOMPARE(w.status, QStringList{status});
    QCOMPARE(w.openFlags, QList<bool>{false});
    // The closed state is on screen, and the plan stopped, before the modal box.
    QCOMPARE(w.order, (QStringList{"status", "open 0", "lost", "message"}));
    QVERIFY(!link.isOpen());
    QVERIFY(!link.hasNetworkClient());
    // Every port of the link is closed; the rest of a plan goes nowhere, silently.
    for (const QString& e : factory.events(QStringLiteral("make"))) {
        const QString name = e.section(u' ', 2, 2).section(u':', 0, 0);
        QVERIFY2(!factory.last(name) || !factory.last(name)->isOpen(), qPrintable(name));
    }
    for (PortId id : {PortId::Wall, PortId::Video, PortId::RgbDvi, PortId::Net})
        link.write(id, kFrame);
    QCOMPARE(w.messages.size(), 1);
    // After a loss, plans built from the snapshot see no network client, so they plan nothing.
    QCOMPARE(link.wallLink(false).networkClient, false);
    // The operator can open again.
    link.open();
    QTRY_VERIFY(link.isOpen());
}

// Injected bytes from serial ports come out as received, tagged with their port. On the network
// link, injected bytes are not emitted, so the count stays at 2. The same watcher spans both
// configurations.
void TestLinkController::receivedBlocksComeFromSerialPortsOnly()
{
    RecordingTransportFactory factory;
    LinkController link(&factory);
    Watcher w(link);
    link.configure(serialSettings(0, 1, 2, true, true));
    link.open();
    factory.last(QStringLiteral("COM2"))->inject(QByteArray::fromHex("0AFF"));
    factory.last(QStringLiteral("COM1"))->inject("A");
    QCOMPARE(w.received, (QStringList{"video 0A FF", "wall 41"}));
    link.close();

    link.configure(networkSettings(QStringLiteral("192.168.1.20"), QStringLiteral("23")));
    link.open();
    factory.last(QStringLiteral("192.168.1.20"))->inject("ignored");
    QCOMPARE(w.received.size(), 2);
}

// The snapshot's mode follows configure at once. Its network client is false before the first open
// and true once open has run. The argument comes back as superAdmin.
void TestLinkController::wallLinkSnapshot()
{
    RecordingTransportFactory factory;
    LinkController link(&factory);
    link.configure(networkSettings(QStringLiteral("192.168.1.20"), QStringLiteral("23")));
    QCOMPARE(link.wallLink(true).mode, LinkMode::Network);
    QVERIFY(!link.wallLink(true).networkClient);  // frames are dropped before the first open
    link.open();
    const WallLink l = link.wallLink(true);
    QVERIFY(l.networkClient);
    QVERIFY(l.superAdmin);
    link.configure(serialSettings(0, 1, 2, false, false));
    QCOMPARE(link.wallLink(false).mode, LinkMode::Serial);
}

QTEST_GUILESS_MAIN(TestLinkController)
#include "tst_linkcontroller.moc"
