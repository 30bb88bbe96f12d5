#pragma once

// The remote control's line protocol: one command per line, one reply line
// per command. Pure functions over bytes, so that anything a client sends can
// be checked without a socket.

#include "actions/timedcommands.h"
#include "link/frames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace qv::control {

using WallSize = qv::WallSize;

enum class Verb {
    Auth,         // auth TOKEN
    SceneSave,    // scene save N
    SceneRecall,  // scene recall N
    SceneShow,    // scene show N
    Execute,      // execute C1,R1:C2,R2 SIGNAL CHANNEL
    PowerOn,      // power on
    PowerOff,     // power off
    Frame,        // frame C1,R1:C2,R2 CMD VALUE
    Stop,         // stop
    Status,       // status
    Timed,        // browse|cycle matrix|scene on|off, schedule on|off
    TimedStatus,  // timed
};

struct Command {
    Verb verb = Verb::Status;
    QByteArray token;    // Auth; a secret: never printed or logged
    int scene = 0;       // Scene*: 1 to 16
    Selection selection; // Execute, Frame: on the wall
    QString signalType;  // Execute: as typed; the window matches it without case
    int channel = 0;     // Execute: the matrix input, 1 to 99
    int command = 0;     // Frame: 0 to 255
    int value = 0;       // Frame: 0 to 255
    actions::TimedFunction timed = actions::TimedFunction::PowerSchedule;  // Timed
    bool run = false;    // Timed: on

    // Queues a plan: refused while the link is closed, answered later with done or stopped.
    bool isAction() const;
};

struct Parsed {
    std::optional<Command> command;
    QString error;  // when there is no command: the text after "error "
};

inline constexpr int kMaxLineBytes = 4096;
inline constexpr int kMaxChannel = 99;
inline constexpr int kMaxScene = 16;
inline constexpr int kMaxActionsPerClient = 16;

// One line without its end. A blank line is no command (the caller skips it).
Parsed parseLine(QByteArrayView line, WallSize wall);
bool isBlank(QByteArrayView line);

// Decimal or 0x.. hexadecimal, nothing else (no sign, no blanks).
std::optional<int> parseNumber(QByteArrayView text);

// Commands the window guards behind a code or a right, which the raw frame
// command does not open to the network: the general reset and the firmware upgrade.
bool isGuardedCommand(int command);

// Same answer for any two inputs of the same lengths, in time that does not
// depend on where they differ.
bool constantTimeEquals(QByteArrayView a, QByteArrayView b);

// Reply lines, without the line end.
namespace reply {
QByteArray ok(quint64 id);
QByteArray done(quint64 id);
QByteArray stopped(quint64 id);
QByteArray error(const QString& text);
inline const QByteArray kAuthorised = QByteArrayLiteral("ok authorised");
inline const QByteArray kStop = QByteArrayLiteral("ok stop");
}  // namespace reply

// The error texts a client may meet besides those of parseLine.
namespace errors {
inline const QString kNotAuthorised = QStringLiteral("not authorised");
inline const QString kLineTooLong = QStringLiteral("line too long (at most 4096 bytes)");
inline const QString kTooManyClients = QStringLiteral("too many clients");
inline const QString kAuthTimeout = QStringLiteral("authentication timeout");
inline const QString kLinkClosed = QStringLiteral("link closed");
inline const QString kClosing = QStringLiteral("program closing");
inline const QString kTooManyActions = QStringLiteral("too many actions waiting (at most 16 per client)");
inline const QString kTooManyRemoteActions = QStringLiteral("too many actions waiting (at most 64 from all clients)");
}  // namespace errors

// What a client may show of a word it sent: printable ASCII, at most 32 characters.
QString printable(QByteArrayView word);

}  // namespace qv::control
