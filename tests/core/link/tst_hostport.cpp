/*
 * Tests the two host-and-port helpers: parseHostPort reads "host:port" text into a host and a
 * numeric port, or refuses it with an error text. joinHostPort builds such text again and puts
 * brackets around an IPv6 host only. In the parse rows, a host of "!" marks text that must be
 * refused.
 */
#include "link/hostport.h"

#include <QTest>

using namespace qv;

class TestHostPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void join();
};

void TestHostPort::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");  // "!" for text that is refused
    QTest::addColumn<int>("port");
    QTest::newRow("IPv4") << "127.0.0.1:4001" << "127.0.0.1" << 4001;
    QTest::newRow("IPv6 in brackets") << "[::1]:4001" << "::1" << 4001;
    QTest::newRow("long IPv6 with a zone") << "[fe80::1%eth0]:23" << "fe80::1%eth0" << 23;
    QTest::newRow("host name") << "wall-controller.local:23" << "wall-controller.local" << 23;
    QTest::newRow("no host: every address") << ":0" << "" << 0;
    QTest::newRow("highest port") << "wall:65535" << "wall" << 65535;
    QTest::newRow("IPv6 without brackets") << "::1:4001" << "!" << 0;
    QTest::newRow("brackets around IPv4") << "[127.0.0.1]:23" << "!" << 0;
    QTest::newRow("no colon after the brackets") << "[::1]4001" << "!" << 0;
    QTest::newRow("unclosed bracket") << "[::1:4001" << "!" << 0;
    QTest::newRow("no port") << "wall" << "!" << 0;
    QTest::newRow("empty port") << "wall:" << "!" << 0;
    QTest::newRow("port too large") << "wall:65536" << "!" << 0;
    QTest::newRow("signed port") << "wall:+23" << "!" << 0;
    QTest::newRow("port with letters") << "wall:23a" << "!" << 0;
}

void TestHostPort::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString error;
    // The error out-parameter is written only on refusal, and it must quote the whole text.
    const auto r = parseHostPort(text, &error);
    QCOMPARE(r.has_value(), host != u"!");
    if (!r) {
        QVERIFY(error.contains(text));
        return;
    }
    QCOMPARE(r->host, host);
    // The parsed port is converted to int to compare with the column.
    QCOMPARE(int(r->port), port);
}

void TestHostPort::join()
{
    QCOMPARE(joinHostPort(QStringLiteral("::1"), 4001), QStringLiteral("[::1]:4001"));
    QCOMPARE(joinHostPort(QStringLiteral("127.0.0.1"), 23), QStringLiteral("127.0.0.1:23"));
}

QTEST_GUILESS_MAIN(TestHostPort)
#include "tst_hostport.moc"
