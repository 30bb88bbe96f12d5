#pragma once

// Receivers on their own thread that timestamp every complete frame with the
// monotonic clock, independent of the sender's event loop: one on TCP
// loopback, one on the master side of a pseudo-terminal.

#include "posix/rawpty.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace bench {

inline long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A socket listening on loopback at a port of the system's choosing.
inline int listenOnLoopback(int* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 1);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// Reads frames of a fixed size from a descriptor and stamps each as it completes.
class FrameStamper {
public:
    explicit FrameStamper(int frameSize)
        : frameSize_(frameSize)
    {
    }
    virtual ~FrameStamper()
    {
        if (thread_.joinable())
            thread_.join();
    }
    void start(int frames)
    {
        thread_ = std::thread([this, frames] {
            const int fd = acquire();
            long long received = 0;
            char buf[4096];
            while (fd >= 0 && int(stamps_.size()) < frames) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 10000) <= 0)
                    break;  // ten seconds without a byte: the sender is gone
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0)
                    break;
                const long long t = nowNs();
                received += n;
                while (int(stamps_.size()) < received / frameSize_)
                    stamps_.push_back(t);
            }
            release(fd);
        });
    }
    const std::vector<long long>& wait()
    {
        thread_.join();
        return stamps_;
    }

protected:
    virtual int acquire() = 0;
    virtual void release(int fd) = 0;

private:
    int frameSize_;
    std::thread thread_;
    std::vector<long long> stamps_;
};

class TcpFrameReceiver : public FrameStamper {
public:
    explicit TcpFrameReceiver(int frameSize)
        : FrameStamper(frameSize)
        , listenFd_(listenOnLoopback(&port_))
    {
    }
    ~TcpFrameReceiver() override { ::close(listenFd_); }
    int port() const { return port_; }

protected:
    int acquire() override { return ::accept(listenFd_, nullptr, nullptr); }
    void release(int fd) override
    {
        if (fd >= 0)
            ::close(fd);
    }

private:
    int port_ = 0;  // before the socket, which sets it
    int listenFd_ = -1;
};

// The sender opens slavePath() as a serial port; we read the master.
class PtyFrameReceiver : public FrameStamper {
public:
    explicit PtyFrameReceiver(int frameSize)
        : FrameStamper(frameSize)
    {
        const qv::posix::RawPty pty = qv::posix::openRawPty();
        master_ = pty.master;
        slave_ = pty.slave;
        path_ = pty.path.toStdString();
        if (master_ >= 0)  // the reader waits in poll(); a read after it must not come back empty
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) & ~O_NONBLOCK);
    }
    ~PtyFrameReceiver() override
    {
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
    }
    const std::string& slavePath() const { return path_; }

protected:
    int acquire() override { return master_; }
    void release(int) override {}

private:
    int master_ = -1;
    int slave_ = -1;  // held so the master never reads end-of-file between opens
    std::string path_;
};

struct GapFigures {
    double minMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;  // gap minus nominal
};

inline GapFigures gapFigures(const std::vector<long long>& stamps, double nominalMs)
{
    std::vector<double> d;
    for (size_t k = 1; k < stamps.size(); ++k)
        d.push_back((stamps[k] - stamps[k - 1]) / 1e6 - nominalMs);
    GapFigures g;
    if (d.empty())
        return g;
    std::sort(d.begin(), d.end());
    g.minMs = d.front();
    g.maxMs = d.back();
    g.medianMs = d[d.size() / 2];
    g.p99Ms = d[std::min(d.size() - 1, size_t(d.size() * 0.99))];
    return g;
}

}  // namespace bench
