/*
 * Opens a pty pair, makes the slave raw and the master non-blocking, and returns both descriptors
 * with the slave's name; if openpty fails, it returns a default RawPty.
 */
#include "posix/rawpty.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>

namespace qv::posix {

RawPty openRawPty()
{
    RawPty pty;
    char name[256] = {};
    if (::openpty(&pty.master, &pty.slave, name, nullptr, nullptr) != 0)
        return RawPty{};
    termios t{};
    ::tcgetattr(pty.slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(pty.slave, TCSANOW, &t);
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    pty.path = QString::fromLocal8Bit(name);
    return pty;
}

}  // namespace qv::posix
