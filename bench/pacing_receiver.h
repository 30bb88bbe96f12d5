#pragma once

// A loopback TCP receiver on its own thread that timestamps every complete
// frame with the monotonic clock, independent of the sender's event loop.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench {

inline long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class FrameReceiver {
public:
    explicit FrameReceiver(int frameSize)
        : frameSize_(frameSize)
    {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~FrameReceiver()
    {
        if (thread_.joinable())
            thread_.join();
        ::close(listenFd_);
    }
    int port() const { return port_; }

    void start(int frames)
    {
        thread_ = std::thread([this, frames] {
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            long long received = 0;
            char buf[4096];
            while (int(stamps_.size()) < frames) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                const long long t = nowNs();
                received += n;
                while (int(stamps_.size()) < received / frameSize_)
                    stamps_.push_back(t);
            }
            ::close(fd);
        });
    }
    const std::vector<long long>& wait()
    {
        thread_.join();
        return stamps_;
    }

private:
    int frameSize_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<long long> stamps_;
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
