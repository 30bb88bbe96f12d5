/*
 * Holds both ends of a raw pseudo-terminal pair from openRawPty until they are released or closed.
 * Write and read loop with poll against a deadline, so a test cannot block forever on the far end.
 * processCpuSeconds adds user and system time from getrusage.
 */
#include "pseudoterminal.h"

#include "posix/rawpty.h"

#include <QElapsedTimer>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace qv::test {

PseudoTerminal::PseudoTerminal()
{
    const posix::RawPty pty = posix::openRawPty();
    master_ = pty.master;
    slave_ = pty.slave;
    slavePath_ = pty.path;
}

PseudoTerminal::~PseudoTerminal()
{
    releaseSlave();
    closeMaster();
}

void PseudoTerminal::releaseSlave()
{
    if (slave_ >= 0)
        ::close(slave_);
    // Setting -1 makes releasing twice harmless, so the destructor may run after a test has
    // already released the slave.
    slave_ = -1;
}

void PseudoTerminal::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

bool PseudoTerminal::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    QElapsedTimer clock;
    clock.start();
    while (done < bytes.size() && clock.elapsed() < 5000) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else {
            // A full buffer or an error both wait up to 10 ms for room; the 5 second deadline ends
            // the loop either way.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
    // False when the deadline passed with bytes still unsent.
    return done == bytes.size();
}

QByteArray PseudoTerminal::read(int count, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    char buf[4096];
    while (out.size() < count) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        // A timeout or a failed poll goes back round to the deadline check.
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0)
            out.append(buf, qsizetype(n));
        else if (n == 0 || errno != EAGAIN)
            break;
    }
    return out;
}

double processCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are summed separately; for example, 1 s 600000 µs of user time and
    // 0 s 500000 µs of system time give 2.1.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace qv::test
