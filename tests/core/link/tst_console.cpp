#include "link/console.h"
#include "link/frames.h"

#include <QTest>

using namespace qv;

class TestConsole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectionText_data();
    void selectionText();
    void consoleCommand_data();
    void consoleCommand();
    void receivedLines_data();
    void receivedLines();
};

void TestConsole::selectionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::newRow("block") << "1,1:3,2" << true << 1 << 1 << 3 << 2;
    QTest::newRow("corners swapped") << "3,2:1,1" << true << 1 << 1 << 3 << 2;
    QTest::newRow("blanks") << " 2, 4 : 2 ,4" << true << 2 << 4 << 2 << 4;
    QTest::newRow("zero") << "0,1:1,1" << false << 0 << 0 << 0 << 0;
    QTest::newRow("sixteen") << "1,1:16,1" << false << 0 << 0 << 0 << 0;
    QTest::newRow("one corner") << "1,1" << false << 0 << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0 << 0;
}

void TestConsole::selectionText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto s = parseSelectionText(text);
    QCOMPARE(s.has_value(), valid);
    if (valid) {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QCOMPARE(*s, (Selection{left, top, right, bottom}));
    }
}

void TestConsole::consoleCommand_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("example") << "D5 11 33 20 02 AA" << "D511332002AA" << QByteArray::fromHex("D511332002AA");
    QTest::newRow("odd digit ignored") << "d5-11-3" << "d5113" << QByteArray::fromHex("D511");
    QTest::newRow("letters beyond f") << "G1" << "1" << QByteArray();
    QTest::newRow("nothing") << "xyz" << "" << QByteArray();
    QTest::newRow("at most 51 bytes") << QString(120, u'a') << QString(120, u'a') << QByteArray(51, char(0xAA));
}

void TestConsole::consoleCommand()
{
    QFETCH(QString, typed);
    QFETCH(QString, digits);
    QFETCH(QByteArray, bytes);
    const ConsoleCommand c = parseConsoleCommand(typed);
    QCOMPARE(c.digits, digits);
    QCOMPARE(c.bytes, bytes);
}

void TestConsole::receivedLines_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("line");
    QTest::newRow("text ends at zero") << QByteArray("A\0B", 3) << false << QStringLiteral("Receive：A");
    QTest::newRow("hex") << QByteArray("\x0A\xFF", 2) << true << QStringLiteral("Receive：0AFF");
    QTest::newRow("hex keeps zeros") << QByteArray("\x41\x00\x42", 3) << true << QStringLiteral("Receive：410042");
    QTest::newRow("hex cut at 101 bytes") << QByteArray(150, char(0x11)) << true
                                          << QStringLiteral("Receive：") + QString(202, u'1');
    QTest::newRow("gbk text") << QByteArray("\xC4\xE3\xBA\xC3") << false << QStringLiteral("Receive：你好");
}

void TestConsole::receivedLines()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, hex);
    QFETCH(QString, line);
    QCOMPARE(receivedLine(block, hex), line);
}

QTEST_APPLESS_MAIN(TestConsole)
#include "tst_console.moc"
