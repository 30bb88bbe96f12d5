// Where requests begin and end on a connection, read ahead of Qt's parser:
// heads, bodies, pipelined requests, upgrades, the limits on headers and
// lengths, and the same answer however the bytes are cut.

#include "requestframing.h"

#include <QTest>

using namespace qv::web;

namespace {

// Feeds byte streams to RequestFraming and compares a snapshot of its counters and flags with the
// expected one. Outcome gathers begun, head and complete counts, the in-request, in-body and
// upgrade flags and any fault into one comparable value. toString lets QCOMPARE print it.
// smallLimits sets tight head, header and body caps so the limit rows stay short. Each row is fed
// whole, byte by byte and in 7-byte pieces, and all three must end alike, so the framer may not
// depend on where reads happen to be cut.
struct Outcome {
    quint64 begun = 0;
    quint64 heads = 0;
    quint64 complete = 0;
    bool inRequest = false;
    bool inBody = false;
    bool upgraded = false;
    int fault = -1;  // FramingFault, -1: none

    bool operator==(const Outcome&) const = default;
};

// QTest picks up this overload to print an Outcome when a QCOMPARE fails. It frees the returned
// string with delete[], hence qstrdup.
char* toString(const Outcome& o)
{
    return qstrdup(QStringLiteral("begun %1 heads %2 complete %3 inRequest %4 inBody %5 upgraded %6 fault %7")
                       .arg(o.begun)
                       .arg(o.heads)
                       .arg(o.complete)
                       .arg(o.inRequest)
                       .arg(o.inBody)
                       .arg(o.upgraded)
                       .arg(o.fault)
                       .toLatin1()
                       .constData());
}

// An absent fault becomes -1, so it can be compared alongside the fault enum's int values.
Outcome outcomeOf(const RequestFraming& f)
{
    return {f.requestsBegun(), f.headsComplete(), f.requestsComplete(), f.inRequest(), f.inBody(), f.upgraded(),
            f.fault() ? int(*f.fault()) : -1};
}

// Every limit row is sized against these caps: 256 head bytes, 4 headers, 10 body bytes.
FramingLimits smallLimits()
{
    FramingLimits l;
    l.maxHeadBytes = 256;
    l.maxHeaders = 4;
    l.maxBodyBytes = 10;
    return l;
}

// A head of exactly `bytes` bytes, its last header padded.
QByteArray headOfSize(qsizetype bytes)
{
    QByteArray head = "GET / HTTP/1.1\r\nX: ";
    // For 256 bytes: the prefix "GET / HTTP/1.1\r\nX: " is 19 bytes, the padding is 256 - 19 - 4 =
    // 233, and the closing CRLF CRLF adds 4, making 256.
    head += QByteArray(bytes - head.size() - 4, 'a');
    return head + "\r\n\r\n";
}

// Produces exactly n headers, named X-0 to X-(n-1), with no Host header, so n is compared directly
// with maxHeaders.
QByteArray headers(int n)
{
    QByteArray h = "GET / HTTP/1.1\r\n";
    for (int k = 0; k < n; ++k)
        h += "X-" + QByteArray::number(k) + ": v\r\n";
    return h + "\r\n";
}

}  // namespace

class TestRequestFraming : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framing_data();
    void framing();
    void firstHeadIsKept();
};

void TestRequestFraming::framing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("expected");
    const int none = -1;
    const auto fault = [](FramingFault f) { return int(f); };
    QTest::newRow("a GET") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\n\r\n") << Outcome{1, 1, 1, false, false, false, none};
    QTest::newRow("half a head") << QByteArray("GET / HTTP/1.1\r\nHo") << Outcome{1, 0, 0, true, false, false, none};
    QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.1\nHost: a\n\n") << Outcome{1, 1, 1, false, false, false, none};
    // Blank lines before a request line already count as a begun request that is still unfinished.
    QTest::newRow("empty lines before a request are its own")
        << QByteArray("\r\n\r\n") << Outcome{1, 0, 0, true, false, false, none};
    QTest::newRow("empty lines, then a request")
        << QByteArray("\r\n\r\nGET / HTTP/1.1\r\n\r\n") << Outcome{1, 1, 1, false, false, false, none};
    QTest::newRow("a POST with all its body")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello") << Outcome{1, 1, 1, false, false, false, none};
    QTest::newRow("a POST with part of its body")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhel") << Outcome{1, 1, 0, true, true, false, none};
    QTest::newRow("the same length twice")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 2\r\ncontent-length:2\r\n\r\nhi")
        << Outcome{1, 1, 1, false, false, false, none};
    QTest::newRow("pipelined, the second begun")
        << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nhiGET / HTTP/1.1\r\n")
        << Outcome{2, 1, 1, true, false, false, none};
    QTest::newRow("three in a row")
        << QByteArray("GET / HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\n\r\n\r\nGET / HTTP/1.1\r\n\r\n")
        << Outcome{3, 3, 3, false, false, false, none};
    // After an upgrade nothing more is framed. The frame bytes and the huge Content-Length that
    // follow raise no fault, and the request is not counted as complete.
    QTest::newRow("a WebSocket handshake; what follows is not read")
        << QByteArray("GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n\r\n\x81\x05hello"
                      "POST / HTTP/1.1\r\nContent-Length: 999999\r\n\r\n")
        << Outcome{1, 1, 0, false, false, true, none};
    QTest::newRow("Upgrade without Connection: upgrade is plain HTTP")
        << QByteArray("GET /ws HTTP/1.1\r\nUpgrade: websocket\r\n\r\n") << Outcome{1, 1, 1, false, false, false, none};
    QTest::newRow("as many headers as allowed") << headers(4) << Outcome{1, 1, 1, false, false, false, none};
    QTest::newRow("one header too many")
        << headers(5) << Outcome{1, 0, 0, false, false, false, fault(FramingFault::TooManyHeaders)};
    QTest::newRow("a head as large as allowed") << headOfSize(256) << Outcome{1, 1, 1, false, false, false, none};
    QTest::newRow("a head one byte too large")
        << headOfSize(257) << Outcome{1, 0, 0, false, false, false, fault(FramingFault::HeadTooLarge)};
    QTest::newRow("an endless head line")
        << QByteArray("GET /" + QByteArray(300, 'a')) << Outcome{1, 0, 0, false, false, false, fault(FramingFault::HeadTooLarge)};
    QTest::newRow("endless empty lines")
        << QByteArray(300, '\n') << Outcome{1, 0, 0, false, false, false, fault(FramingFault::HeadTooLarge)};
    QTest::newRow("a body as large as allowed")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123456789")
        << Outcome{1, 1, 1, false, false, false, none};
    // The fault comes as soon as the Content-Length line arrives, before the blank line and before
    // any body.
    QTest::newRow("a body one byte too large, refused before it comes")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 11\r\n")
        << Outcome{1, 0, 0, false, false, false, fault(FramingFault::BodyTooLarge)};
    // Each of these lengths is expected to draw BadLength: non-digits, a sign, a list, an empty
    // value, and a number too large.
    for (const char* length : {"abc", "-1", "+5", "5, 5", "", "99999999999999999999"}) {
        QTest::addRow("Content-Length \"%s\"", length)
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: " + QByteArray(length) + "\r\n\r\n")
            << Outcome{1, 0, 0, false, false, false, fault(FramingFault::BadLength)};
    }
    QTest::newRow("two different lengths")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nhi!")
        << Outcome{1, 0, 0, false, false, false, fault(FramingFault::BadLength)};
    QTest::newRow("chunks")
        << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n")
        << Outcome{1, 0, 0, false, false, false, fault(FramingFault::LengthRequired)};
    // The first request's counts stand. A Transfer-Encoding other than chunked still draws
    // LengthRequired on the second.
    QTest::newRow("a fault in the second of two")
        << QByteArray("GET / HTTP/1.1\r\n\r\nPOST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n")
        << Outcome{2, 1, 1, false, false, false, fault(FramingFault::LengthRequired)};
}

void TestRequestFraming::framing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, expected);
    // Whole, byte by byte, and in pieces of 7: one answer.
    for (const qsizetype piece : {bytes.size(), qsizetype(1), qsizetype(7)}) {
        RequestFraming f(smallLimits());
        for (qsizetype pos = 0; pos < bytes.size(); pos += piece)
            f.feed(QByteArrayView(bytes).sliced(pos, std::min(piece, bytes.size() - pos)));
        QCOMPARE(outcomeOf(f), expected);
    }
}

void TestRequestFraming::firstHeadIsKept()
{
    RequestFraming f;
    f.feed("GET / HTTP/1.1\r\nCookie: a=1\r\n");
    // Before the blank line ends the head, no first head is recorded.
    QVERIFY(!f.firstHead());
    f.feed("Host: x\r\ncookie: qv_session=abc \r\n\r\nGET / HTTP/1.1\r\nCookie: other=2\r\n\r\n");
    QVERIFY(f.firstHead());
    // Both Cookie headers of the first request are joined with "; ", whatever their case and with
    // the trailing space gone. The second request's Cookie is not included.
    QCOMPARE(f.firstHead()->cookie, QByteArray("a=1; qv_session=abc"));
    QCOMPARE(f.firstHead()->headers, 3);
    // The byte count covers the first head up to and including its blank line, and nothing of the
    // request that follows.
    QCOMPARE(f.firstHead()->bytes, qsizetype(strlen("GET / HTTP/1.1\r\nCookie: a=1\r\nHost: x\r\ncookie: qv_session=abc \r\n\r\n")));
    QVERIFY(!f.firstHead()->upgrade);
}

QTEST_GUILESS_MAIN(TestRequestFraming)
#include "tst_requestframing.moc"
