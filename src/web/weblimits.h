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
    qsizetype maxHeaderBytes = 8 * 1024;  // a request's line and headers together
    int maxHeaders = 100;
    // A WebSocket that sends nothing, not even its ping, for this long is closed.
    std::chrono::milliseconds socketIdle = std::chrono::minutes(10);
    int maxLoginFailures = 5;
    std::chrono::milliseconds failureWindow = std::chrono::minutes(1);
    std::chrono::milliseconds lockout = std::chrono::minutes(1);
    int maxConnections = 64;  // TCP connections of every kind together
    // Beyond those, for connections that bring a live session cookie.
    int placesForSessions = 8;
    // Connections of one address (an IPv6 /64) still in HTTP, TLS handshakes included.
    int maxUnfinishedPerAddress = 6;
    int maxSocketsPerSession = 4;
    // An HTTP connection that sends nothing for this long is closed.
    std::chrono::milliseconds requestIdle = std::chrono::seconds(30);
    // From a request's first byte: its headers, and all of it, by then or 408.
    std::chrono::milliseconds requestHeadDeadline = std::chrono::seconds(10);
    std::chrono::milliseconds requestBodyDeadline = std::chrono::seconds(30);
    std::chrono::milliseconds tlsHandshakeDeadline = std::chrono::seconds(5);
    // A connection on a place kept for sessions shows its cookie by then.
    std::chrono::milliseconds sessionProofDeadline = std::chrono::seconds(3);
    // Updates a client leaves unread; beyond this it is cut off.
    qint64 maxUnsentBytes = 1024 * 1024;
};

}  // namespace qv::web
