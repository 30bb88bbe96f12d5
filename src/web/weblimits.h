#pragma once

#include <QtGlobal>

#include <chrono>

namespace qv::web {

// What one browser, or many, may hold of the program.
struct WebLimits {
    int maxSessions = 16;
    std::chrono::milliseconds sessionIdle = std::chrono::hours(12);
    // At the cap, a login replaces the session whose pages sent nothing for longest, after this long.
    std::chrono::milliseconds sessionReplaceableAfter = std::chrono::minutes(1);
    qsizetype maxBodyBytes = 16 * 1024;
    qsizetype maxMessageBytes = 16 * 1024;
    qsizetype maxHeaderBytes = 8 * 1024;
    // A WebSocket that sends nothing, not even its ping, for this long is closed.
    std::chrono::milliseconds socketIdle = std::chrono::minutes(10);
    int maxLoginFailures = 5;
    std::chrono::milliseconds failureWindow = std::chrono::minutes(1);
    std::chrono::milliseconds lockout = std::chrono::minutes(1);
    int maxConnections = 64;  // TCP connections of every kind together
    int maxSocketsPerSession = 4;
    // An HTTP connection that sends nothing for this long is closed.
    std::chrono::milliseconds requestIdle = std::chrono::seconds(30);
    // Updates a client leaves unread; beyond this it is cut off.
    qint64 maxUnsentBytes = 1024 * 1024;
};

}  // namespace qv::web
