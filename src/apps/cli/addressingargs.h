#pragma once

#include "cli.h"

namespace qv::cli {

// The options of the selection sender: --select C1,R1:C2,R2 (1,1:1,1 when
// not required and not given), --front-end and --override. Returns an error
// message, empty when the options were good.
inline const QStringList kAddressingFlags{QStringLiteral("--front-end"), QStringLiteral("--override")};
QString addressingFrom(const Args& args, bool selectRequired, Addressing& addressing);

}  // namespace qv::cli
