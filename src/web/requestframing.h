#pragma once

// Where each HTTP/1.1 request on a connection begins, where its head ends and
// where its body ends, read from the bytes as they come, ahead of Qt's own
// parser (which reads a request whole, of any size, before anyone sees it).
// Only what the connection's bounds need is read: the sizes, the number of
// header lines, Content-Length, the session cookie and whether the request
// leaves HTTP for another protocol. Plain state over bytes.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace qv::web {

struct FramingLimits {
    qsizetype maxHeadBytes = 8 * 1024;  // the request line and the headers, line ends included
    int maxHeaders = 100;
    qsizetype maxBodyBytes = 16 * 1024;
};

// Why a request cannot go on.
enum class FramingFault { HeadTooLarge, TooManyHeaders, BodyTooLarge, BadLength, LengthRequired };
// The status it is answered with, and the words of the answer.
int statusOf(FramingFault fault);
QByteArray reasonOf(FramingFault fault);
QString explanationOf(FramingFault fault);

struct RequestHead {
    int headers = 0;
    qsizetype bytes = 0;
    qint64 contentLength = 0;
    QByteArray cookie;  // the Cookie headers' values, joined with "; "
    bool upgrade = false;
};

class RequestFraming {
public:
    explicit RequestFraming(FramingLimits limits = {});

    // Reads the next bytes of the connection. Stops at the first fault, and
    // once a request has left HTTP: what follows is not HTTP any more.
    void feed(QByteArrayView bytes);

    // A request has begun and not ended.
    bool inRequest() const { return state_ == State::Head || state_ == State::Body; }
    // Its head is complete and its body still coming.
    bool inBody() const { return state_ == State::Body; }
    bool upgraded() const { return state_ == State::Upgraded; }
    std::optional<FramingFault> fault() const { return fault_; }

    // Requests begun, heads complete and requests complete so far.
    quint64 requestsBegun() const { return begun_; }
    quint64 headsComplete() const { return heads_; }
    quint64 requestsComplete() const { return complete_; }
    // The first head of the connection; none before it is complete.
    const std::optional<RequestHead>& firstHead() const { return first_; }

private:
    enum class State { Idle, Head, Body, Upgraded, Faulted };
    void byteOfHead(char c);
    void lineOfHead();
    void headerLine(QByteArrayView line);
    void endOfHead();
    void failWith(FramingFault fault);

    FramingLimits limits_;
    State state_ = State::Idle;
    std::optional<FramingFault> fault_;
    RequestHead head_;
    QByteArray line_;
    bool requestLineRead_ = false;
    bool connectionUpgrade_ = false;
    bool upgradeHeader_ = false;
    bool connectMethod_ = false;
    bool lengthSeen_ = false;
    qint64 bodyLeft_ = 0;
    quint64 begun_ = 0;
    quint64 heads_ = 0;
    quint64 complete_ = 0;
    std::optional<RequestHead> first_;
};

}  // namespace qv::web
