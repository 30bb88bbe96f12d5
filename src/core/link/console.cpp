#include "link/console.h"

#include "config/textcodec.h"

namespace qv {

ConsoleCommand parseConsoleCommand(const QString& typed)
{
    ConsoleCommand c;
    for (QChar ch : typed) {
        const char16_t u = ch.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))
            c.digits += ch;
    }
    for (qsizetype k = 0; k + 1 < c.digits.size() && c.bytes.size() < kConsoleMaxBytes; k += 2)
        c.bytes.append(char(c.digits.mid(k, 2).toInt(nullptr, 16)));
    return c;
}

QString receivedLine(const QByteArray& block, bool hexView)
{
    const QString prefix = QStringLiteral("Receive：");
    if (hexView)
        return prefix + QString::fromLatin1(block.left(kReceivedHexMaxBytes).toHex().toUpper());
    const qsizetype zero = block.indexOf('\0');
    const QByteArray text = zero < 0 ? block : block.left(zero);
    return prefix + decodeUtf8OrGbk(text);
}

Plan consolePlan(const QByteArray& bytes)
{
    Plan plan;
    if (!bytes.isEmpty())
        plan.write(PortId::Wall, bytes);
    return plan;
}

}  // namespace qv
