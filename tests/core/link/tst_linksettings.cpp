/*
 * Tests three link-setting helpers with data-driven rows. serialPortNames puts the system's serial
 * ports first and then extra names from options and an environment variable.
 * linkSettingsFromConfig turns an INI file read through ConfigStore into LinkSettings.
 * CommSettings::networkFieldProblem checks host and port text and returns the faulty field with a
 * Chinese or English message. Each test builds its input, calls the helper once and compares every
 * output field with the row.
 */
#include "config/configstore.h"
#include "link/commsettings.h"
#include "link/linksettings.h"

#include <QFile>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

class TestLinkSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extraPortNamesFollowTheSystemList_data();
    void extraPortNamesFollowTheSystemList();
    void settingsFromConfig_data();
    void settingsFromConfig();
    void networkFieldsAtOk_data();
    void networkFieldsAtOk();
};

void TestLinkSettings::extraPortNamesFollowTheSystemList_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QStringList>("extras");
    QTest::newRow("none") << QStringList{} << QString() << QStringList{};
    QTest::newRow("options in order") << QStringList{"/dev/pts/7", "/dev/pts/3"} << QString()
                                      << QStringList{"/dev/pts/7", "/dev/pts/3"};
    // Both ':' and ',' separate names, blanks around a name are trimmed and empty entries are
    // dropped, so this string gives exactly three names.
    QTest::newRow("environment, both separators")
        << QStringList{} << "/dev/pts/4:/dev/ttyUSB9, COM12,,:" << QStringList{"/dev/pts/4", "/dev/ttyUSB9", "COM12"};
    // Options come before the environment, and a name found in both is kept once, at its first
    // place.
    QTest::newRow("options before environment, no name twice")
        << QStringList{"/dev/pts/4", "/dev/pts/5"} << "/dev/pts/5,/dev/pts/6"
        << QStringList{"/dev/pts/4", "/dev/pts/5", "/dev/pts/6"};
}

void TestLinkSettings::extraPortNamesFollowTheSystemList()
{
    QFETCH(QStringList, options);
    QFETCH(QString, environment);
    QFETCH(QStringList, extras);
    // The variable is set right before the call and unset right after it, so it cannot leak into
    // later rows. The "none" row sets it to an empty value.
    qputenv(kExtraPortsVariable, environment.toLocal8Bit());
    // The system list is read at run time, so the test holds on any machine: names must start with
    // exactly this list and end with the row's extras.
    QStringList system;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        system << info.portName();
    const QStringList names = serialPortNames(options);
    qunsetenv(kExtraPortsVariable);
    QCOMPARE(names.mid(0, system.size()), system);
    QCOMPARE(names.mid(system.size()), extras);
}

void TestLinkSettings::settingsFromConfig_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("network");
    // Positions are indexes into the ports list given to linkSettingsFromConfig. -1 marks a stored
    // value outside that list.
    QTest::addColumn<QList<int>>("positions");  // wall, video, RGB/DVI
    QTest::addColumn<QList<int>>("bauds");
    QTest::addColumn<QList<bool>>("linkages");
    QTest::addColumn<QStringList>("netFields");  // host, port field
    QTest::addColumn<int>("language");

    // With no file the path stays empty, and the defaults are network mode, index 0, 9600 baud, a
    // single blank for host and port text, and language 0.
    QTest::newRow("no file: network chosen, first ports")
        << QByteArray() << true << QList<int>{0, 0, 0} << QList<int>{9600, 9600, 9600} << QList<bool>{false, false}
        << QStringList{" ", " "} << 0;
    // Stored positions count from 1: com port=2 gives wall 1, A=3 gives video 2 and B=1 gives
    // RGB/DVI 0. The rate codes give video 115200 for 4 and RGB/DVI 19200 for 2, while the wall
    // keeps 9600.
    QTest::newRow("serial chosen, stored positions and rates")
        << QByteArray("[config]\r\nCOM连接=1\r\nNET连接=0\r\nlanguage=1\r\n[setting]\r\ncom port=2\r\ncom port A=3\r\n"
                      "com port B=1\r\ncom2Baute=4\r\ncom3Baute=2\r\nauto open port A=1\r\nauto open port B=1\r\n")
        << false << QList<int>{1, 2, 0} << QList<int>{9600, 115200, 19200} << QList<bool>{true, true}
        << QStringList{" ", " "} << 1;
    // With both flags set to 1 the network is chosen, and IP and Com fill the host and port text
    // as stored.
    QTest::newRow("network wins when both are set")
        << QByteArray("[config]\r\nCOM连接=1\r\nNET连接=1\r\nIP=192.168.1.20\r\nCom=23\r\n") << true
        << QList<int>{0, 0, 0} << QList<int>{9600, 9600, 9600} << QList<bool>{false, false}
        << QStringList{"192.168.1.20", "23"} << 0;
    // With both flags at 0 the link is serial, although a missing file gives network.
    QTest::newRow("neither set: serial")
        << QByteArray("[config]\r\nCOM连接=0\r\nNET连接=0\r\n") << false << QList<int>{0, 0, 0}
        << QList<int>{9600, 9600, 9600} << QList<bool>{false, false} << QStringList{" ", " "} << 0;
    // A position of 4 is one past the three ports, and 0 and -2 fall below the first, so all three
    // become -1. The rate codes 5 and 0 fall back to 9600.
    QTest::newRow("positions and rates outside the lists")
        << QByteArray("[setting]\r\ncom port=4\r\ncom port A=0\r\ncom port B=-2\r\ncom2Baute=5\r\ncom3Baute=0\r\n")
        << true << QList<int>{-1, -1, -1} << QList<int>{9600, 9600, 9600} << QList<bool>{false, false}
        << QStringList{" ", " "} << 0;
}

void TestLinkSettings::settingsFromConfig()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, network);
    QFETCH(QList<int>, positions);
    QFETCH(QList<int>, bauds);
    QFETCH(QList<bool>, linkages);
    QFETCH(QStringList, netFields);
    QFETCH(int, language);
    QTemporaryDir dir;
    QString path;
    // An empty ini row writes no file and leaves path empty, which is the "no file" case.
    if (!ini.isEmpty()) {
        path = dir.filePath(QStringLiteral("cfg.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    ConfigStore config(path);
    const QStringList ports{"ttyS0", "ttyUSB0", "/dev/pts/3"};
    const LinkSettings s = linkSettingsFromConfig(config, ports);
    QCOMPARE(s.mode == LinkMode::Network, network);
    QCOMPARE((QList<int>{s.wallPort, s.videoPort, s.rgbDviPort}), positions);
    QCOMPARE((QList<int>{s.wallBaud, s.videoBaud, s.rgbDviBaud}), bauds);
    QCOMPARE((QList<bool>{s.videoLinkage, s.rgbDviLinkage}), linkages);
    QCOMPARE((QStringList{s.host, s.portText}), netFields);
    QCOMPARE(s.language, language);
    // The port list passed in is copied into portNames unchanged.
    QCOMPARE(s.portNames, ports);
}

void TestLinkSettings::networkFieldsAtOk_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("field");  // empty: taken
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    const QString ok = QStringLiteral("192.168.1.200");
    QTest::newRow("address and port") << ok << "23" << "" << "" << "";
    QTest::newRow("port 1") << ok << "1" << "" << "" << "";
    QTest::newRow("port 65535") << ok << "65535" << "" << "" << "";
    // The port text is read as the link reads it, so "0x17" is port 23 and is accepted.
    QTest::newRow("port in hexadecimal, as the link reads it") << ok << "0x17" << "" << "" << "";
    QTest::newRow("host name") << "wall-controller.local" << "4001" << "" << "" << "";
    QTest::newRow("IPv6") << "fe80::1:2" << "23" << "" << "" << "";
    QTest::newRow("port 0") << ok << "0" << "port" << "端口 0 不在 1 到 65535 之间。" << "Port 0 is outside 1 to 65535.";
    QTest::newRow("port 65536") << ok << "65536" << "port" << "端口 65536 不在 1 到 65535 之间。"
                                << "Port 65536 is outside 1 to 65535.";
    // A number too large for any integer is reported as out of range, not as "not a number".
    QTest::newRow("port beyond any integer") << ok << "99999999999" << "port" << "端口 99999999999 不在 1 到 65535 之间。"
                                             << "Port 99999999999 is outside 1 to 65535.";
    QTest::newRow("negative port") << ok << "-23" << "port" << "端口 -23 不在 1 到 65535 之间。" << "Port -23 is outside 1 to 65535.";
    // The single-blank default is not a number, unlike "0" or "-23", which are numbers outside the
    // range.
    QTest::newRow("default blank port") << ok << " " << "port" << "端口“ ”不是数字：请输入 1 到 65535 之间的端口号。"
                                        << "Port ' ' is not a number: enter a port from 1 to 65535.";
    QTest::newRow("port with letters") << ok << "23a" << "port" << "端口“23a”不是数字：请输入 1 到 65535 之间的端口号。"
                                       << "Port '23a' is not a number: enter a port from 1 to 65535.";
    QTest::newRow("three parts") << "192.168.1" << "23" << "address" << "IP地址“192.168.1”不是有效的 IPv4、IPv6 地址或主机名。"
                                 << "IP address '192.168.1' is no IPv4 or IPv6 address and no host name.";
    QTest::newRow("part above 255") << "192.168.1.256" << "23" << "address"
                                    << "IP地址“192.168.1.256”不是有效的 IPv4、IPv6 地址或主机名。"
                                    << "IP address '192.168.1.256' is no IPv4 or IPv6 address and no host name.";
    QTest::newRow("comma for a dot") << "192.168,1.20" << "23" << "address"
                                     << "IP地址“192.168,1.20”不是有效的 IPv4、IPv6 地址或主机名。"
                                     << "IP address '192.168,1.20' is no IPv4 or IPv6 address and no host name.";
    QTest::newRow("blank inside") << "192.168.1. 20" << "23" << "address"
                                  << "IP地址“192.168.1. 20”不是有效的 IPv4、IPv6 地址或主机名。"
                                  << "IP address '192.168.1. 20' is no IPv4 or IPv6 address and no host name.";
    QTest::newRow("default blank address") << " " << "23" << "address" << "IP地址“ ”不是有效的 IPv4、IPv6 地址或主机名。"
                                           << "IP address ' ' is no IPv4 or IPv6 address and no host name.";
    QTest::newRow("bad IPv6") << "fe80::1::2" << "23" << "address" << "IP地址“fe80::1::2”不是有效的 IPv4、IPv6 地址或主机名。"
                              << "IP address 'fe80::1::2' is no IPv4 or IPv6 address and no host name.";
    QTest::newRow("too short for the link") << "1.2.3.4" << "23" << "address"
                                            << "IP地址“1.2.3.4”太短：网络连接需要 7 个以上的字符。"
                                            << "IP address '1.2.3.4' is too short: the network link needs more than 7 characters.";
}

void TestLinkSettings::networkFieldsAtOk()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, field);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    CommSettings s;
    s.host = host;
    s.portText = port;
    // false asks for the Chinese message and true for the English one. Both are taken for every
    // row, and only the field from the Chinese result is compared.
    const auto zh = s.networkFieldProblem(false);
    const auto en = s.networkFieldProblem(true);
    QCOMPARE(zh.has_value(), !field.isEmpty());
    if (!zh)
        return;
    // Any non-empty field other than "port" must come back as a Host problem.
    QCOMPARE(zh->field, field == u"port" ? CommSettings::FieldProblem::Port : CommSettings::FieldProblem::Host);
    QCOMPARE(zh->message, chinese);
    QCOMPARE(en->message, english);
}

QTEST_GUILESS_MAIN(TestLinkSettings)
#include "tst_linksettings.moc"
