/*
 * Holds two widget-free rules of the matrix configuration tab. formatHint maps a family and list
 * position to the protocol format reminder, and mapCellValue turns output-map grid text into the
 * integer that is stored.
 */
#include "matrix/configtab.h"

#include "config/configstore.h"

#include <limits>

namespace qv::matrix {

std::optional<QString> formatHint(Family family, int p)
{
    if (family == Family::Video) {
        switch (p) {
        case 0: return QStringLiteral("fc-01- 00- in- out- 01- check");
        case 1: return QStringLiteral("out-Ma-in-#a");
        case 2: return QStringLiteral("f4-in- 21- out- 00- 00- check");
        case 3: return QStringLiteral("out-Ma-in-#a");
        case 4: return QStringLiteral("PA-ID-SW-IN-OUT-NT");
        case 5: return QStringLiteral("f6-88- IN_H- IN_L- OUT- 01- check");
        case 6: return QStringLiteral("96-ID- 01- 06- A4- OUT- IN-OUT- IN-check");
        case 7: return QStringLiteral("FF-ID- 03- IN-OUT-  AA");
        case 11: return QStringLiteral("F3-00- IN-22-OUT-  00- 00- CHK");
        // Positions 8 to 10 and above 11 have no reminder, so the reminder already on screen
        // stays.
        default: return std::nullopt;
        }
    }
    if (family == Family::Vga) {
        switch (p) {
        case 0: return QStringLiteral("IN-V-OUT-");
        case 1: return QStringLiteral("PV-ID-SW-IN-OUT-NT");
        case 2: return QStringLiteral("96-ID- 01- 06- A3- OUT- IN-OUT- IN-check");
        case 3: return QStringLiteral("96-ID- 01- 04- A0- OUT- IN-00");
        case 4: return QStringLiteral("EB-ID- 02- 02- OUT- IN-CHK");
        case 5: return QStringLiteral("FF-ID- 04- IN-OUT-  AA");
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

int mapCellValue(const QString& text)
{
    // A text that parseInteger accepts is taken whole; the digit scan below runs only when it
    // fails.
    if (const auto n = parseInteger(text))
        return *n;
    // The value is accumulated in 64 bits so the comparison with the int maximum sees an overflow
    // before it could wrap. For example, "99999999999x" gives 2147483647 and "12ab" gives 12.
    qint64 value = 0;
    for (QChar c : text) {
        // The scan stops at the first non-digit, so a rejected text that does not start with a
        // digit gives 0.
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(value);
}

}  // namespace qv::matrix
