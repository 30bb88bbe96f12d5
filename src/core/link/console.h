#pragma once

#include "link/senders.h"
#include "plan/plan.h"

#include <QByteArray>
#include <QString>

namespace qv {

// What the manual console makes of a typed command. Words are separated by
// blanks, commas or hyphens; each is an even number of hexadecimal digits
// (an optional "0x" in front), two to a byte, so "D5 11 33", "D51133" and
// "D5,11,33" are the same three bytes. Anything else is refused whole,
// naming the word: nothing typed is silently dropped.
struct ConsoleCommand {
    enum class Problem { None, Empty, NotHexadecimal, OddDigits, TooLong };
    Problem problem = Problem::None;
    QString word;      // the word refused
    QString digits;    // the hexadecimal digits used, in order (empty when refused)
    QByteArray bytes;  // what is sent (empty when refused)
};
inline constexpr int kConsoleMaxBytes = 51;
ConsoleCommand parseConsoleCommand(const QString& typed);
// Why the command is refused, naming the word; empty for none (nor for an
// empty input, which simply sends nothing).
QString consoleRefusal(const ConsoleCommand& command, bool english);
// What the console says when no link is open.
QString consoleNotConnected(bool english);

// Typed bytes over the link as it is: one block to the wall port on the
// serial link, one message over the network link (with the network's pause),
// and, for the super administrator, the frame in the command log
// ("->D5,11,33,20,02,AA"). As a plan, so they never land between the paced
// frames of an action under way.
Plan consolePlan(const QByteArray& bytes, const WallLink& link);

// The feedback line of one received block: as text up to the first zero
// byte, or as hexadecimal digits (at most the first 101 bytes).
inline constexpr int kReceivedHexMaxBytes = 101;
QString receivedLine(const QByteArray& block, bool hexView);
// A received block as the hexadecimal view shows it, without the prefix.
QString receivedHex(const QByteArray& block);

}  // namespace qv
