/*
 * Fills an Addressing from parsed options: the selection only when --select is given (otherwise
 * left as the caller set it), and both flags on every call that returns no error.
 */
#include "addressingargs.h"

namespace qv::cli {

QString addressingFrom(const Args& args, bool selectRequired, Addressing& addressing)
{
    const auto text = args.value(QStringLiteral("--select"));
    if (!text && selectRequired)
        return QStringLiteral("--select is required");
    if (text) {
        const auto selection = parseSelection(*text);
        if (!selection)
            return QStringLiteral("bad selection '%1' (want C1,R1:C2,R2 from 1 to 15)").arg(*text);
        addressing.selection = *selection;
    }
    // Back end unless --front-end is present; the flag can only turn it off.
    addressing.backEnd = !args.has(QStringLiteral("--front-end"));
    addressing.overrideFlag = args.has(QStringLiteral("--override"));
    return {};
}

}  // namespace qv::cli
