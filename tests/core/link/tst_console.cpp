/*
 * Data-driven tests for the console helpers: parsing a selection rectangle from text, parsing
 * typed hexadecimal into a command or a refusal, turning bytes into a plan of steps that depends
 * on the link, and formatting a received block as one line. Each `_data` function declares columns
 * and adds rows, and its partner fetches those columns and compares results. QTest runs the
 * partner once per row. Nothing here needs an application object, so the file runs under
 * QTEST_APPLESS_MAIN.
 */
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
    void consolePlanFollowsTheLink_data();
    void consolePlanFollowsTheLink();
    void receivedLines_data();
    void receivedLines();
};

// Corners may come in either order and are normalised, so "3,2:1,1" gives left 1, top 1, right 3,
// bottom 2. Blanks around numbers and separators are allowed. A 0 or a 16 in any place refuses the
// whole text. Refused rows carry zeros that the test never fetches.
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
    // The optional must be empty exactly when the row says the text is refused.
    const auto s = parseSelectionText(text);
    QCOMPARE(s.has_value(), valid);
    if (valid) {
        // The rectangle columns are fetched only for accepted rows, where they mean something.
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        // The extra parentheses keep the braces' commas from splitting the QCOMPARE macro
        // arguments.
        QCOMPARE(*s, (Selection{left, top, right, bottom}));
    }
}

// The digits column is the hexadecimal digits left after spaces, commas, hyphens and 0x prefixes
// are removed, with case kept ("d511..." stays lower case). The bytes column is what those digits
// decode to. A refusal empties both, so nothing partial is ever sent.
void TestConsole::consoleCommand_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");  // English; empty when sent or when nothing was typed
    QTest::newRow("example") << "D5 11 33 20 02 AA" << "D511332002AA" << QByteArray::fromHex("D511332002AA") << "";
    QTest::newRow("packed") << "d511332002aa" << "d511332002aa" << QByteArray::fromHex("D511332002AA") << "";
    QTest::newRow("as the command log shows it") << "D5,11,33,20,02,AA" << "D511332002AA"
                                                 << QByteArray::fromHex("D511332002AA") << "";
    QTest::newRow("hyphens and 0x") << " 0xD5-0x11 -33 " << "D51133" << QByteArray::fromHex("D51133") << "";
    // 102 'a' digits decode to 51 bytes of 0xAA, the most one command takes.
    QTest::newRow("at most 51 bytes") << QString(102, u'a') << QString(102, u'a') << QByteArray(51, char(0xAA)) << "";
    // Blank input is neither sent nor refused: empty digits, empty bytes and no text.
    QTest::newRow("nothing typed sends nothing") << "  " << "" << QByteArray() << "";
    // Refused whole, naming the word: nothing is silently dropped.
    QTest::newRow("not hexadecimal") << "ZZ 11 G" << "" << QByteArray() << "'ZZ' is not hexadecimal: nothing was sent";
    QTest::newRow("letters beyond f") << "D5 G1" << "" << QByteArray() << "'G1' is not hexadecimal: nothing was sent";
    QTest::newRow("no digit at all") << "xyz" << "" << QByteArray() << "'xyz' is not hexadecimal: nothing was sent";
    QTest::newRow("0x alone") << "0x" << "" << QByteArray() << "'0x' is not hexadecimal: nothing was sent";
    // Each separated word is checked on its own, so only the trailing "3" is named. In the packed
    // row below, the whole run "D5113" is the word that gets named.
    QTest::newRow("odd last digit") << "d5-11-3" << "" << QByteArray()
                                    << "'3' has an odd number of digits (two to a byte): nothing was sent";
    QTest::newRow("odd packed") << "D5113" << "" << QByteArray()
                                << "'D5113' has an odd number of digits (two to a byte): nothing was sent";
    // 104 digits make 52 bytes, one over the limit, so the whole command is refused rather than
    // cut.
    QTest::newRow("52 bytes") << QString(104, u'a') << "" << QByteArray()
                              << "52 bytes typed, at most 51 go in one command: nothing was sent";
}

void TestConsole::consoleCommand()
{
    QFETCH(QString, typed);
    QFETCH(QString, digits);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const ConsoleCommand c = parseConsoleCommand(typed);
    QCOMPARE(c.digits, digits);
    QCOMPARE(c.bytes, bytes);
    // With true the refusal must match the English column exactly.
    QCOMPARE(consoleRefusal(c, true), refusal);
    // With false the text is in the other language, so only whether it is empty is checked against
    // the row.
    QCOMPARE(consoleRefusal(c, false).isEmpty(), refusal.isEmpty());
    // Whatever word the parser blamed must appear in the other-language refusal too.
    if (!refusal.isEmpty())
        QVERIFY(consoleRefusal(c, false).contains(c.word));
}

// A serial link writes once to the wall. A super administrator also gets a log line with "->" and
// the bytes separated by commas. A network link writes once to the net, pauses 100, then logs. A
// network link with no client plans nothing.
void TestConsole::consolePlanFollowsTheLink_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("client");
    QTest::addColumn<bool>("superAdmin");
    QTest::addColumn<QStringList>("plan");
    QTest::newRow("serial") << int(LinkMode::Serial) << false << false << QStringList{"write wall D5 11 33"};
    QTest::newRow("serial, super administrator")
        << int(LinkMode::Serial) << false << true << QStringList{"write wall D5 11 33", "log ->D5,11,33"};
    QTest::newRow("network, as one message")
        << int(LinkMode::Network) << true << true << QStringList{"write net D5 11 33", "pause 100", "log ->D5,11,33"};
    QTest::newRow("network without a client") << int(LinkMode::Network) << false << true << QStringList{};
}

void TestConsole::consolePlanFollowsTheLink()
{
    QFETCH(int, mode);
    QFETCH(bool, client);
    QFETCH(bool, superAdmin);
    QFETCH(QStringList, plan);
    // WallLink is built in the order mode, network client present, super administrator.
    const WallLink link{LinkMode(mode), client, superAdmin};
    QCOMPARE(consolePlan(QByteArray::fromHex("D51133"), link).toLines(), plan);
    // For every row, empty bytes give an empty plan whatever the link.
    QVERIFY(consolePlan(QByteArray(), link).isEmpty());
}

// Each line starts with "Receive" and a full-width colon. Text mode stops at the first zero byte,
// so "A\0B" gives "A". Hex mode writes two upper-case digits per byte and keeps zeros. It also
// cuts the block at 101 bytes: 150 bytes of 0x11 give 202 '1' characters. Text bytes are read as
// GBK.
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
    // Whether hex is on decides which of the two formats above is used.
    QCOMPARE(receivedLine(block, hex), line);
}

// No QCoreApplication is made, since the helpers work on strings and bytes alone.
QTEST_APPLESS_MAIN(TestConsole)
#include "tst_console.moc"
