/*
 * Turns what the operator types into the manual console into bytes or a refusal, formats blocks
 * received from the ports, and builds the plan that sends typed bytes. parseConsoleCommand checks
 * every word before any byte is made, and consoleRefusal turns the problem it found into the
 * message shown. An input that passes goes to consolePlan, which picks the wall port or the
 * network client from the WallLink. receivedLine and receivedHex format the feedback lines.
 */
#include "link/console.h"

#include "config/textcodec.h"

#include <QRegularExpression>

#include <algorithm>

namespace qv {

namespace {

// Only ASCII 0-9, a-f and A-F pass, compared as UTF-16 code units, so any other character makes
// the word not hexadecimal, full-width digits included.
bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

}  // namespace

ConsoleCommand parseConsoleCommand(const QString& typed)
{
    ConsoleCommand c;
    static const QRegularExpression separators(QStringLiteral("[\\s,\\-]+"));
    const QStringList words = typed.split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        c.problem = ConsoleCommand::Problem::Empty;
        return c;
    }
    QString digits;
    for (const QString& word : words) {
        QStringView w(word);
        // The prefix is stripped only when digits follow it, so a bare "0x" keeps its 'x' and is
        // refused as not hexadecimal. Example: "0xD5, 11-33" splits into 0xD5, 11 and 33 and gives
        // the digits D51133.
        if (w.size() > 2 && (w.startsWith(u"0x") || w.startsWith(u"0X")))
            w = w.mid(2);
        if (!std::all_of(w.begin(), w.end(), isHexDigit)) {
            c.problem = ConsoleCommand::Problem::NotHexadecimal;
            c.word = word;
            return c;
        }
        if (w.size() % 2 != 0) {
            c.problem = ConsoleCommand::Problem::OddDigits;
            c.word = word;
            return c;
        }
        digits += w;
    }
    // The length is checked once every word has passed. For example, 104 digits are 52 bytes,
    // which is TooLong, and word then holds "52" rather than a typed word.
    if (digits.size() / 2 > kConsoleMaxBytes) {
        c.problem = ConsoleCommand::Problem::TooLong;
        c.word = QString::number(digits.size() / 2);
        return c;
    }
    c.digits = digits;
    c.bytes = QByteArray::fromHex(digits.toLatin1());
    return c;
}

QString consoleRefusal(const ConsoleCommand& c, bool english)
{
    using P = ConsoleCommand::Problem;
    switch (c.problem) {
    case P::None:
    case P::Empty: return {};
    case P::NotHexadecimal:
        return english ? QStringLiteral("'%1' is not hexadecimal: nothing was sent").arg(c.word)
                       : QStringLiteral("“%1”不是十六进制数：没有发送").arg(c.word);
    case P::OddDigits:
        return english
                   ? QStringLiteral("'%1' has an odd number of digits (two to a byte): nothing was sent").arg(c.word)
                   : QStringLiteral("“%1”的位数是奇数（每个字节两位）：没有发送").arg(c.word);
    case P::TooLong:
        return english ? QStringLiteral("%1 bytes typed, at most %2 go in one command: nothing was sent")
                             .arg(c.word)
                             .arg(kConsoleMaxBytes)
                       : QStringLiteral("输入了 %1 个字节，一条指令最多 %2 个：没有发送").arg(c.word).arg(kConsoleMaxBytes);
    }
    return {};
}

QString consoleNotConnected(bool english)
{
    return english ? QStringLiteral("not connected: nothing was sent") : QStringLiteral("未连接：没有发送");
}

QString receivedHex(const QByteArray& block)
{
    return QString::fromLatin1(block.left(kReceivedHexMaxBytes).toHex().toUpper());
}

QString receivedLine(const QByteArray& block, bool hexView)
{
    const QString prefix = QStringLiteral("Receive：");
    if (hexView)
        return prefix + receivedHex(block);
    // The text view stops at the first zero byte and hands only what comes before it to
    // decodeUtf8OrGbk. The hex view keeps zero bytes.
    const qsizetype zero = block.indexOf('\0');
    const QByteArray text = zero < 0 ? block : block.left(zero);
    return prefix + decodeUtf8OrGbk(text);
}

Plan consolePlan(const QByteArray& bytes, const WallLink& link)
{
    Plan plan;
    // With nothing to send, or on the network link with no client made, the plan stays empty and
    // no log line is added, even for the super administrator.
    if (bytes.isEmpty())
        return plan;
    if (link.mode == LinkMode::Serial)
        plan.write(PortId::Wall, bytes);
    else if (link.networkClient)
        networkSend(plan, bytes);
    else
        return plan;  // no client made yet: nowhere to send
    if (link.superAdmin)
        plan.log(QStringLiteral("->") + QString::fromLatin1(bytes.toHex(',').toUpper()));
    return plan;
}

}  // namespace qv
