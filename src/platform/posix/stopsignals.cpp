/*
 * Turns SIGTERM, SIGINT and SIGHUP into Qt signals through a self-pipe. The handler writes each
 * signal number as one byte, a QSocketNotifier on the read end calls drain() on the event loop,
 * and drain() emits reloadRequested for SIGHUP and stopRequested otherwise.
 */
#include "posix/stopsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qv::posix {

namespace {

// Shared with the handler, which may only touch lock-free atomics.
std::atomic<int> writeEnd = -1;  // -1 while no instance exists
std::atomic<int> stopsSeen = 0;
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kHandled[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    // fetch_add returns the earlier count, so the first stop signal passes and every later one
    // exits at once; SIGHUP is never counted.
    if (signalNumber != SIGHUP && stopsSeen.fetch_add(1) > 0)
        _exit(128 + signalNumber);
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough wake-ups; the byte may be dropped.
    if (const int fd = writeEnd.load(); fd >= 0)
        (void)!::write(fd, &byte, 1);
    // write may change errno under the code the signal interrupted.
    errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent)
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // This is set before the handlers go in, so a signal that arrives right away already finds the
    // pipe.
    writeEnd = pipe_[1];
    stopsSeen = 0;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kHandled) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::drain);
}

StopSignals::~StopSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kHandled)
        ::sigaction(signalNumber, &action, nullptr);
    // This is cleared after the default handlers are back and before the pipe closes, so no
    // handler writes to a closed descriptor.
    writeEnd = -1;
    for (int fd : pipe_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void StopSignals::drain()
{
    unsigned char bytes[64];
    ssize_t n = 0;
    // Reads until the non-blocking pipe is empty, so every signal queued before one activation is
    // delivered.
    while ((n = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t k = 0; k < n; ++k) {
            if (bytes[k] == SIGHUP)
                Q_EMIT reloadRequested();
            else
                Q_EMIT stopRequested(bytes[k]);
        }
    }
}

}  // namespace qv::posix
