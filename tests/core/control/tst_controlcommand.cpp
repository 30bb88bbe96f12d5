// The remote control's lines: what each line means or why it is refused, how
// bytes are cut into lines, the token compare and the listen address.

#include "control/controlcommand.h"
#include "control/linebuffer.h"
#include "control/listenaddress.h"

#include <QTest>

using namespace qv;
using namespace qv::control;

namespace {

// One readable form per command, so that a table can name what it expects.
QString describe(const Parsed& p)
{
    // A failed parse is shown only as its error text after "error ", so the tables below compare
    // the parser's messages word for word.
    if (!p.command)
        return QStringLiteral("error ") + p.error;
    const Command& c = *p.command;
    // Prints the stored selection as left,top:right,bottom; because "execute 4,3:1,1" is expected
    // as "1,1:4,3", the parser must store the corners ordered, whatever order they were typed in.
    auto sel = [&] {
        return QStringLiteral("%1,%2:%3,%4").arg(c.selection.left).arg(c.selection.top).arg(c.selection.right).arg(c.selection.bottom);
    };
    switch (c.verb) {
    case Verb::Auth: return QStringLiteral("auth [%1]").arg(QString::fromLatin1(c.token));
    case Verb::SceneSave: return QStringLiteral("scene save %1").arg(c.scene);
    case Verb::SceneRecall: return QStringLiteral("scene recall %1").arg(c.scene);
    case Verb::SceneShow: return QStringLiteral("scene show %1").arg(c.scene);
    // The first arg call fills %1 and %2 with the selection and the signal type, and the second
    // fills %3 with the channel number.
    case Verb::Execute: return QStringLiteral("execute %1 %2 %3").arg(sel(), c.signalType).arg(c.channel);
    case Verb::PowerOn: return QStringLiteral("power on");
    case Verb::PowerOff: return QStringLiteral("power off");
    case Verb::Frame: return QStringLiteral("frame %1 %2 %3").arg(sel()).arg(c.command).arg(c.value);
    case Verb::Stop: return QStringLiteral("stop");
    case Verb::Status: return QStringLiteral("status");
    case Verb::Timed:
        // The timed function appears under the name timedFunctionName gives it, and the run flag
        // as "on" or "off".
        return QStringLiteral("timed %1 %2").arg(actions::timedFunctionName(c.timed), c.run ? u"on" : u"off");
    case Verb::TimedStatus: return QStringLiteral("timed");
    }
    // Reached only if the verb holds a value that none of the cases above names, and then gives an
    // empty string.
    return {};
}

}  // namespace

// Follows the QtTest convention: each slot ending in _data fills a table, and the slot of the same
// name without it runs once per row.
class TestControlCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void onlyActionsQueue();
    void numbers_data();
    void numbers();
    void cutIntoLines_data();
    void cutIntoLines();
    void overlongLineOverflows();
    void tokenCompare_data();
    void tokenCompare();
    void listenAddresses_data();
    void listenAddresses();
    void listenRefusals_data();
    void listenRefusals();
};

void TestControlCommand::lines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("expected");

    // Rows take a wall of 3 rows by 4 columns unless they pass other sizes, which reach the parser
    // as WallSize{rows, cols}.
    auto row = [](const char* name, const QByteArray& line, const char* expected, int rows = 3, int cols = 4) {
        QTest::newRow(name) << line << rows << cols << QString::fromUtf8(expected);
    };
    row("scene recall", "scene recall 3", "scene recall 3");
    row("scene save, last", "scene save 16", "scene save 16");
    // Numbers may be written in hex with a 0x prefix, and the command then holds the plain value,
    // so 0x0A becomes 10.
    row("scene show, hex", "scene show 0x0A", "scene show 10");
    row("scene 0 is no scene", "scene recall 0", "error bad scene 0 (want 1 to 16)");
    row("scene 17", "scene recall 17", "error bad scene 17 (want 1 to 16)");
    row("scene, not a number", "scene recall three", "error bad scene three (want 1 to 16)");
    row("scene, negative", "scene recall -1", "error bad scene -1 (want 1 to 16)");
    row("scene, unknown operation", "scene delete 3", "error usage: scene save|recall|show N");
    row("scene, too few", "scene recall", "error usage: scene save|recall|show N");
    row("scene, too many", "scene recall 3 4", "error usage: scene save|recall|show N");
    // Verbs and words are matched without regard to case, any run of blanks or tabs separates
    // words, and blanks at either end are dropped.
    row("upper case, tabs and blanks", "  SCENE\tRecall   3 \t", "scene recall 3");

    row("execute", "execute 1,1:2,2 VIDEO 3", "execute 1,1:2,2 VIDEO 3");
    row("execute, corners any order", "execute 4,3:1,1 rgb 99", "execute 1,1:4,3 rgb 99");
    // Column 5 is past the 4 columns; the message repeats the selection as typed, not in its
    // ordered form, and names the wall as rows then columns although the selection is written
    // column first.
    row("execute, off the wall by a column", "execute 1,1:5,1 VIDEO 1",
        "error selection 1,1:5,1 off the wall (3 rows, 4 columns)");
    row("execute, off the wall by a row", "execute 1,4:1,4 VIDEO 1",
        "error selection 1,4:1,4 off the wall (3 rows, 4 columns)");
    row("execute, on a 15 x 15 wall", "execute 15,15:15,15 DVI 1", "execute 15,15:15,15 DVI 1", 15, 15);
    row("execute, bad selection", "execute 1,1-2,2 VIDEO 1", "error bad selection 1,1-2,2 (want C1,R1:C2,R2)");
    // Coordinates start at 1, so column 0 is a bad selection rather than a selection off the wall.
    row("execute, column 0", "execute 0,1:1,1 VIDEO 1", "error bad selection 0,1:1,1 (want C1,R1:C2,R2)");
    row("execute, channel 0", "execute 1,1:1,1 VIDEO 0", "error bad channel 0 (want 1 to 99)");
    row("execute, channel 100", "execute 1,1:1,1 VIDEO 100", "error bad channel 100 (want 1 to 99)");
    row("execute, channel not a number", "execute 1,1:1,1 VIDEO x1", "error bad channel x1 (want 1 to 99)");
    row("execute, too few", "execute 1,1:1,1 VIDEO", "error usage: execute C1,R1:C2,R2 SIGNAL CHANNEL");
    row("execute, too many", "execute 1,1:1,1 VIDEO 1 2", "error usage: execute C1,R1:C2,R2 SIGNAL CHANNEL");
    // Each byte outside ASCII shows as one '?' in the message, six bytes giving six marks, and row
    // 141 shows control bytes treated the same way.
    row("execute, signal not ASCII", "execute 1,1:1,1 \xe4\xbf\xa1\xe5\x8f\xb7 1", "error unknown signal type ??????");
    row("execute, overlong signal", "execute 1,1:1,1 ABCDEFGHIJKLMNOPQ 1", "error unknown signal type ABCDEFGHIJKLMNOPQ");
    // A wall of 0 rows and 0 columns has no cell at all, so even the single cell 1,1 is off the
    // wall.
    row("execute, empty wall", "execute 1,1:1,1 VIDEO 1", "error selection 1,1:1,1 off the wall (0 rows, 0 columns)", 0, 0);

    row("power on", "power on", "power on");
    row("power OFF", "POWER OFF", "power off");
    row("power, bad word", "power up", "error usage: power on|off");
    row("power, alone", "power", "error usage: power on|off");

    // The command byte 0x20 is held as 32, while the value 2 stays as typed.
    row("frame", "frame 1,1:3,2 0x20 2", "frame 1,1:3,2 32 2");
    row("frame, bytes at their limits", "frame 1,1:1,1 0xFF 255", "frame 1,1:1,1 255 255");
    // The command and the value must each fit in one byte, 0 to 255; the message quotes the text
    // as typed, so 0x100 stays in hex.
    row("frame, command over a byte", "frame 1,1:1,1 256 0", "error bad command byte 256 (want 0 to 255)");
    row("frame, value over a byte", "frame 1,1:1,1 0x20 0x100", "error bad value 0x100 (want 0 to 255)");
    // Some command bytes are refused outright, and the message always gives the byte in upper-case
    // hex, so 192 typed in decimal appears as 0xC0.
    row("frame, general reset", "frame 1,1:1,1 0xEF 1", "error command 0xEF not allowed remotely");
    row("frame, firmware upgrade", "frame 1,1:1,1 192 0", "error command 0xC0 not allowed remotely");
    row("frame, off the wall", "frame 1,1:4,4 0x20 1", "error selection 1,1:4,4 off the wall (3 rows, 4 columns)");
    row("frame, too few", "frame 1,1:1,1 0x20", "error usage: frame C1,R1:C2,R2 CMD VALUE");

    row("stop", "stop", "stop");
    row("status", "Status", "status");
    row("stop with words", "stop now", "error usage: stop");
    row("status with words", "status all", "error usage: status");

    // Browse and cycle take matrix or scene and map to timed functions named kind-verb, such as
    // matrix-browse; schedule takes no kind.
    row("browse matrix on", "browse matrix on", "timed matrix-browse on");
    row("browse scene off", "Browse SCENE off", "timed scene-browse off");
    row("cycle matrix on", "cycle matrix on", "timed matrix-cycle on");
    row("cycle scene off", "cycle scene off", "timed scene-cycle off");
    row("schedule on", "schedule on", "timed schedule on");
    row("schedule off", "schedule OFF", "timed schedule off");
    row("timed", "timed", "timed");
    row("browse, unknown kind", "browse wall on", "error usage: browse matrix|scene on|off");
    row("cycle, bad word", "cycle scene start", "error usage: cycle matrix|scene on|off");
    row("cycle, too few", "cycle matrix", "error usage: cycle matrix|scene on|off");
    row("schedule, a kind", "schedule matrix on", "error usage: schedule on|off");
    row("timed with words", "timed all", "error usage: timed");

    row("auth", "auth s3cret", "auth [s3cret]");
    // The token is the rest of the line with blanks trimmed at both ends, so the one blank between
    // the two words stays inside it.
    row("auth, token with blanks", "auth  two words \t", "auth [two words]");
    row("auth, no token", "auth", "error usage: auth TOKEN");

    row("unknown", "reboot", "error unknown command reboot");
    row("unknown, control bytes", QByteArray("\x01\x02zap", 5), "error unknown command ??zap");
    // A long unknown word is cut short in the message and ends with "...".
    row("unknown, long word", QByteArray(40, 'x'), "error unknown command xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...");
    // A line of blanks and tabs only is refused as empty and is not treated as an unknown command.
    row("blank", "  \t ", "error empty line");
}

void TestControlCommand::lines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, expected);
    // parseLine takes the raw bytes of one line with the wall size, and the Parsed result carries
    // either a command or an error text.
    QCOMPARE(describe(parseLine(line, WallSize{rows, cols})), expected);
}

void TestControlCommand::onlyActionsQueue()
{
    const WallSize wall{3, 3};
    // Each line here parses, so command is dereferenced without a check; scene, execute, power and
    // frame lines are actions, while the lines in the second loop are not.
    for (const char* line : {"scene save 1", "scene recall 1", "scene show 1", "execute 1,1:1,1 VIDEO 1", "power on",
                             "power off", "frame 1,1:1,1 1 1"})
        QVERIFY2(parseLine(line, wall).command->isAction(), line);
    for (const char* line : {"auth x", "stop", "status", "browse matrix on", "schedule off", "timed"})
        QVERIFY2(!parseLine(line, wall).command->isAction(), line);
}

// parseNumber accepts decimal digits or hex after 0x or 0X, and refuses a sign, any other prefix,
// blanks inside and empty text.
void TestControlCommand::numbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");  // -1: not a number
    QTest::newRow("decimal") << QByteArray("42") << 42;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("hex") << QByteArray("0x1f") << 31;
    QTest::newRow("hex, upper") << QByteArray("0XFF") << 255;
    QTest::newRow("hex without digits") << QByteArray("0x") << -1;
    QTest::newRow("sign") << QByteArray("+1") << -1;
    QTest::newRow("pascal hex") << QByteArray("$10") << -1;
    QTest::newRow("blank inside") << QByteArray("1 2") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("seven digits") << QByteArray("9999999") << 9999999;
    // Twenty decimal digits are refused rather than wrapped, while seven are accepted, so a length
    // cap lies between them; nine hex digits after 0x are refused too.
    QTest::newRow("too long to be a byte, never an overflow") << QByteArray("99999999999999999999") << -1;
    QTest::newRow("hex too long") << QByteArray("0xFFFFFFFFF") << -1;
}

void TestControlCommand::numbers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    // value_or(-1) turns a refusal into -1, which no accepted text can give because a sign is
    // never accepted.
    QCOMPARE(parseNumber(text).value_or(-1), expected);
}

void TestControlCommand::cutIntoLines_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("emptyLines");  // passed over, the LF of a CR LF aside
    using L = QList<QByteArray>;
    // Each piece is appended on its own, as one read from the connection would be.
    QTest::newRow("LF") << L{"status\nstop\n"} << L{"status", "stop"} << 0;
    QTest::newRow("CR") << L{"status\rstop\r"} << L{"status", "stop"} << 0;
    QTest::newRow("CR LF") << L{"status\r\nstop\r\n"} << L{"status", "stop"} << 0;
    // A CR at the end of one read and an LF at the start of the next still make a single line end,
    // and that LF is not counted as an empty line.
    QTest::newRow("CR LF split between reads") << L{"status\r", "\nstop\r", "\n"} << L{"status", "stop"} << 0;
    QTest::newRow("a line in pieces") << L{"sce", "ne rec", "all 1", "\n"} << L{"scene recall 1"} << 0;
    QTest::newRow("no end yet") << L{"status\nsto"} << L{"status"} << 0;
    // Counted as: LF gives 1, the CR of CR LF gives 2 and its LF is skipped, the next two CRs give
    // 3 and 4, "status" then ends at an LF, and the last LF gives 5.
    QTest::newRow("empty lines passed over") << L{"\n\r\n\r\rstatus\n\n"} << L{"status"} << 5;
    QTest::newRow("CR LF pairs alone") << L{"\r\n\r", "\n\r\n"} << L{} << 3;
    // LF followed by CR is not a pair, so the CR ends an empty line of its own, counted once.
    QTest::newRow("LF CR is two ends") << L{"status\n\rstop\n"} << L{"status", "stop"} << 1;
    // Blanks are not trimmed here; a blank line reaches the parser, which refuses it as empty.
    QTest::newRow("blanks kept for the parser") << L{"  \n"} << L{"  "} << 0;
}

void TestControlCommand::cutIntoLines()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, emptyLines);
    LineBuffer buffer;
    QList<QByteArray> got;
    int empty = 0;
    for (const QByteArray& p : pieces) {
        // After each append every complete line is drained, then the count of empty lines passed
        // over since the last call is collected.
        buffer.append(p);
        while (const auto line = buffer.takeLine())
            got << *line;
        empty += buffer.takeEmptyLines();
    }
    QCOMPARE(got, lines);
    QCOMPARE(empty, emptyLines);
    // No row here comes near the line limit.
    QVERIFY(!buffer.overflowed());
}

void TestControlCommand::overlongLineOverflows()
{
    {
        // A limit of 8 bytes per line: "12345678" is exactly 8 and passes, "123456789" is 9 and
        // overflows, after which even the complete "status" line never comes out.
        LineBuffer buffer(8);
        buffer.append("12345678\n123456789\nstatus\n");
        QCOMPARE(buffer.takeLine(), std::optional<QByteArray>("12345678"));  // at the limit
        QCOMPARE(buffer.takeLine(), std::nullopt);
        QVERIFY(buffer.overflowed());
        buffer.append("status\n");  // nothing after an overflow
        QCOMPARE(buffer.takeLine(), std::nullopt);
    }
    {
        // Without a line end in sight: the buffer does not wait for one.
        LineBuffer buffer(8);
        // The overflow is seen as soon as 9 bytes wait without a line end, and the waiting bytes
        // are dropped, leaving pending at 0.
        buffer.append("123456789");
        QCOMPARE(buffer.takeLine(), std::nullopt);
        QVERIFY(buffer.overflowed());
        QCOMPARE(buffer.pending(), 0);
    }
    {
        LineBuffer buffer;
        // With the default limit kMaxLineBytes, exactly that many bytes without an end are still
        // no overflow, and one more byte is.
        buffer.append(QByteArray(kMaxLineBytes, 'a'));
        QCOMPARE(buffer.takeLine(), std::nullopt);
        QVERIFY(!buffer.overflowed());
        buffer.append("a");
        QCOMPARE(buffer.takeLine(), std::nullopt);
        QVERIFY(buffer.overflowed());
    }
}

void TestControlCommand::tokenCompare_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("s3cret") << QByteArray("s3cret") << true;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("last byte differs") << QByteArray("s3cret") << QByteArray("s3cres") << false;
    QTest::newRow("first byte differs") << QByteArray("s3cret") << QByteArray("S3cret") << false;
    QTest::newRow("prefix") << QByteArray("s3cret") << QByteArray("s3c") << false;
    QTest::newRow("longer") << QByteArray("s3cret") << QByteArray("s3cret!") << false;
    QTest::newRow("empty against a token") << QByteArray() << QByteArray("s3cret") << false;
    // A zero byte at the end counts as a byte, so the compare does not stop at it, and lengths
    // must match.
    QTest::newRow("trailing zero byte") << QByteArray("ab") << QByteArray("ab\0", 3) << false;
}

void TestControlCommand::tokenCompare()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    // Each row is checked in both argument orders, so the result does not depend on which token
    // comes first.
    QCOMPARE(constantTimeEquals(a, b), equal);
    QCOMPARE(constantTimeEquals(b, a), equal);
}

void TestControlCommand::listenAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");  // empty: refused
    QTest::addColumn<bool>("loopback");
    QTest::newRow("IPv4 loopback") << "127.0.0.1:7400" << "127.0.0.1:7400" << true;
    QTest::newRow("IPv6 loopback") << "[::1]:7400" << "[::1]:7400" << true;
    QTest::newRow("localhost") << "localhost:7400" << "127.0.0.1:7400" << true;
    QTest::newRow("LOCALHOST, port 0") << " LOCALHOST:0 " << "127.0.0.1:0" << true;
    QTest::newRow("every IPv4 address") << "0.0.0.0:7400" << "0.0.0.0:7400" << false;
    QTest::newRow("every IPv6 address") << "[::]:7400" << "[::]:7400" << false;
    QTest::newRow("a LAN address") << "192.168.1.20:23" << "192.168.1.20:23" << false;
    QTest::newRow("no port") << "127.0.0.1" << "" << false;
    QTest::newRow("empty port") << "127.0.0.1:" << "" << false;
    QTest::newRow("port too big") << "127.0.0.1:65536" << "" << false;
    QTest::newRow("signed port") << "127.0.0.1:+80" << "" << false;
    QTest::newRow("host name") << "wall-pc:7400" << "" << false;
    QTest::newRow("IPv6 without brackets") << "::1:7400" << "" << false;
    QTest::newRow("IPv4 in brackets") << "[127.0.0.1]:7400" << "" << false;
    QTest::newRow("short IPv4") << "127.1:7400" << "" << false;
    QTest::newRow("no host") << ":7400" << "" << false;
}

void TestControlCommand::listenAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QFETCH(bool, loopback);
    QString error;
    const auto a = parseListenAddress(text, &error);
    if (address.isEmpty()) {
        QVERIFY(!a);
        // Every refused text yields an error containing "is no listen address".
        QVERIFY2(error.contains(QStringLiteral("is no listen address")), qPrintable(error));
        return;
    }
    QVERIFY2(a, qPrintable(error));
    QCOMPARE(a->toString(), address);
    QCOMPARE(a->isLoopback(), loopback);
    // With no token only a loopback address may listen, while a token of 19 characters lets each
    // accepted address listen.
    QCOMPARE(mayListen(*a, ""), loopback);
    QVERIFY(mayListen(*a, "a-long-random-token"));
}

void TestControlCommand::listenRefusals_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QString>("english");  // empty: it may listen
    QTest::addColumn<QString>("chinese");
    // A loopback address may listen with any token, even none or one of three characters.
    QTest::newRow("loopback, no token") << "127.0.0.1:7400" << QByteArray() << "" << "";
    QTest::newRow("loopback, short token") << "[::1]:7400" << QByteArray("abc") << "" << "";
    QTest::newRow("every address, no token")
        << "0.0.0.0:7400" << QByteArray()
        << "0.0.0.0:7400 can be reached from other machines, so cfg.ini must set a token ([control] token=...), "
           "or listen on 127.0.0.1"
        << "0.0.0.0:7400 可从其他计算机访问，必须在 cfg.ini 的 [control] 中设置 token，或改为监听 127.0.0.1";
    // 15 characters is one short of the 16 required, and both messages report the count the token
    // has.
    QTest::newRow("a LAN address, 15 characters")
        << "192.168.1.20:23" << QByteArray("123456789012345")
        << "192.168.1.20:23 can be reached from other machines, so the token must have at least 16 characters "
           "(it has 15), or listen on 127.0.0.1"
        << "192.168.1.20:23 可从其他计算机访问，token 至少需要 16 个字符（现为 15 个），或改为监听 127.0.0.1";
    QTest::newRow("16 characters") << "[::]:7400" << QByteArray("1234567890123456") << "" << "";
    // Characters, not bytes: eight Chinese characters are 24 bytes.
    QTest::newRow("8 Chinese characters")
        << "[::]:7400" << QStringLiteral("控制室的远程令牌").toUtf8()
        << "[::]:7400 can be reached from other machines, so the token must have at least 16 characters (it has 8), "
           "or listen on 127.0.0.1"
        << "[::]:7400 可从其他计算机访问，token 至少需要 16 个字符（现为 8 个），或改为监听 127.0.0.1";
}

void TestControlCommand::listenRefusals()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, token);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    // The error pointer may be nullptr when no message is wanted.
    const auto a = parseListenAddress(address, nullptr);
    QVERIFY(a);
    // listenRefusal gives the reason in English and Chinese, or nothing when listening is allowed,
    // and in each row mayListen returns true exactly when no reason is given.
    const auto why = listenRefusal(*a, token);
    QCOMPARE(why.has_value(), !english.isEmpty());
    QCOMPARE(mayListen(*a, token), english.isEmpty());
    if (why) {
        QCOMPARE(why->english, english);
        QCOMPARE(why->chinese, chinese);
    }
}

// QTEST_GUILESS_MAIN builds a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestControlCommand)
#include "tst_controlcommand.moc"
