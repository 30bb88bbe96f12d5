/*
 * Rewrites hidden characters as backslash escapes. visibleText walks the UTF-16 text, joins each
 * valid surrogate pair into one code point and asks hidden whether its category is control,
 * format, line or paragraph separator, or a lone surrogate. It then writes either the escape or
 * the original units.
 */
#include "actions/visibletext.h"

namespace qv::actions {

namespace {

bool hidden(char32_t c)
{
    // Tab and line feed are Other_Control but stay; callers such as the journal flatten them
    // themselves.
    if (c == u'\t' || c == u'\n')
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:  // half of a pair, alone
        return true;
    default:
        return false;
    }
}

void escape(QString& out, char32_t c)
{
    const bool astral = c > 0xFFFF;
    out += astral ? QStringLiteral("\\U") : QStringLiteral("\\u");
    out += QString::number(uint(c), 16).toUpper().rightJustified(astral ? 8 : 4, u'0');
}

}  // namespace

QString visibleText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (hidden(c))
            escape(out, c);
        else
            out += text.mid(i, width);
        // Steps over the low half of a joined pair.
        i += width - 1;
    }
    return out;
}

}  // namespace qv::actions
