/*
 * Checks QueryAnswer, which turns the life of one query into a status or answer text in English
 * and Chinese. That life runs through queued, sent, dropped or not connected, plus the blocks the
 * wall line returns. A manual clock drives its 2000 ms wait for an answer. The callback given to
 * the constructor counts changes.
 */
#include "manualtime.h"
#include "unitsettings/queryanswer.h"

#include <QTest>

using namespace qv::unitsettings;
using qv::test::ManualTimeSource;

class TestQueryAnswer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answerOfAQuery_data();
    void answerOfAQuery();
};

void TestQueryAnswer::answerOfAQuery_data()
{
    // Events: queued, sent, sent-net, dropped, not-connected, "+MS" (the
    // clock moves), "rx HEX" (the wall line received a block).
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("nothing asked") << QStringList{} << "" << "";
    QTest::newRow("behind another action") << QStringList{"queued", "+5000"} << "waiting to be sent…" << "等待发送…";
    // A query dropped before it was sent shows nothing, and a block received afterwards is not
    // taken as its answer.
    QTest::newRow("dropped before its turn") << QStringList{"queued", "dropped", "rx 01"} << "" << "";
    // The wait starts at sent, not at queued: 3000 ms spent queued do not count, and 1999 ms after
    // sending it is still waiting.
    QTest::newRow("waiting") << QStringList{"queued", "+3000", "sent", "+1999"} << "waiting for the answer…"
                             << "等待应答…";
    QTest::newRow("no answer") << QStringList{"sent", "+2000"} << "no answer" << "无应答";
    // Blocks received within 2000 ms of sending are joined with a space; the block at exactly 2000
    // ms is left out.
    QTest::newRow("answer in two blocks") << QStringList{"sent", "rx D5FE00", "+1999", "rx 3039AA", "+1", "rx FF"}
                                          << "D5FE00 3039AA" << "D5FE00 3039AA";
    // A block received before sent is not part of the answer.
    QTest::newRow("a block before it went out is no answer")
        << QStringList{"queued", "rx 01", "sent", "+2000"} << "no answer" << "无应答";
    // A second sent discards the earlier block, so the next 2000 ms pass as no answer.
    QTest::newRow("asked again forgets the last answer")
        << QStringList{"sent", "rx 01", "+2000", "sent", "+2000"} << "no answer" << "无应答";
    // sent(false) marks the network link, where blocks are not read at all.
    QTest::newRow("network link") << QStringList{"sent-net", "rx 01", "+2000"}
                                  << "answers are not read on the network link" << "网络连接上不读取应答";
    QTest::newRow("no link open") << QStringList{"not-connected", "rx 01", "+2000"} << "not connected: nothing was sent"
                                  << "未连接：没有发送";
    // 240 hex digits decode to 120 bytes, but the answer text keeps only its first 202 characters.
    QTest::newRow("the console's limit of a block")
        << QStringList{"sent", "rx " + QString(240, u'A')} << QString(202, u'A') << QString(202, u'A');
}

void TestQueryAnswer::answerOfAQuery()
{
    QFETCH(QStringList, events);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    ManualTimeSource time;
    int changes = 0;
    QueryAnswer answer(time, [&changes] { ++changes; });
    // Each event maps to one call. Anything not matched is taken as "rx HEX", and mid(3) drops the
    // "rx " before decoding.
    for (const QString& e : events) {
        if (e == u"queued")
            answer.queued();
        else if (e == u"sent")
            answer.sent(true);
        else if (e == u"sent-net")
            answer.sent(false);
        else if (e == u"dropped")
            answer.dropped();
        else if (e == u"not-connected")
            answer.notConnected();
        else if (e.startsWith(u'+'))
            time.advance(e.mid(1).toInt());
        else
            answer.received(QByteArray::fromHex(e.mid(3).toLatin1()));
    }
    QCOMPARE(answer.text(true), english);
    QCOMPARE(answer.text(false), chinese);
    // Every non-empty event list must fire the change callback at least once; an empty one never
    // does.
    QCOMPARE(changes > 0, !events.isEmpty());
}

QTEST_GUILESS_MAIN(TestQueryAnswer)
#include "tst_queryanswer.moc"
