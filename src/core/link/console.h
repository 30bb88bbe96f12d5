#pragma once

#include "plan/plan.h"

#include <QByteArray>
#include <QString>

namespace qv {

// What the manual console makes of a typed command: the hexadecimal digits
// it kept, in order, and the bytes they pair into (a last single digit is
// ignored; at most 51 bytes).
struct ConsoleCommand {
    QString digits;
    QByteArray bytes;
};
inline constexpr int kConsoleMaxBytes = 51;
ConsoleCommand parseConsoleCommand(const QString& typed);

// Typed bytes go to the wall's serial port as one block, with no pause and no
// echo, whatever link is chosen; as a plan, so they never land between the
// paced frames of an action under way.
Plan consolePlan(const QByteArray& bytes);

// The feedback line of one received block: as text up to the first zero
// byte, or as hexadecimal digits (at most the first 101 bytes).
inline constexpr int kReceivedHexMaxBytes = 101;
QString receivedLine(const QByteArray& block, bool hexView);

}  // namespace qv
