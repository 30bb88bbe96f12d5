#pragma once

#include <QString>

namespace qv::posix {

// A pseudo-terminal in raw mode whose master side does not block, the stand-in
// for a serial line. On failure both descriptors are -1 and the path is empty.
struct RawPty {
    int master = -1;
    int slave = -1;
    QString path;  // the slave's device, which the program opens as its port
};
RawPty openRawPty();

}  // namespace qv::posix
