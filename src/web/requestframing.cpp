/*
 * Frames HTTP/1.1 requests byte by byte with a small state machine. Idle starts a request, and
 * Head gathers lines through byteOfHead, lineOfHead and headerLine until endOfHead. Body skips the
 * Content-Length bytes, then Idle again serves the next pipelined request. Upgraded and Faulted
 * are final. The free functions turn a fault into the status, reason and message of its answer.
 */
#include "requestframing.h"

#include <QString>

namespace qv::web {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && isSpace(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isSpace(v.back()))
        v.chop(1);
    return v;
}

bool sameText(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Plain digits only: a sign, a list or a number too long to hold is not a length.
std::optional<qint64> lengthOf(QByteArrayView value)
{
    // Eighteen digits keep n below 10^18, inside qint64, so the loop cannot overflow. "+5", "5,5"
    // and "" all fail.
    if (value.isEmpty() || value.size() > 18)
        return std::nullopt;
    qint64 n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

int statusOf(FramingFault fault)
{
    switch (fault) {
    case FramingFault::HeadTooLarge:
    case FramingFault::TooManyHeaders: return 431;
    case FramingFault::BodyTooLarge: return 413;
    case FramingFault::BadLength: return 400;
    case FramingFault::LengthRequired: return 411;
    }
    // Reached only for a value outside the enumerators; the same holds in the two functions below.
    return 400;
}

QByteArray reasonOf(FramingFault fault)
{
    switch (fault) {
    case FramingFault::HeadTooLarge:
    case FramingFault::TooManyHeaders: return "Request Header Fields Too Large";
    case FramingFault::BodyTooLarge: return "Payload Too Large";
    case FramingFault::BadLength: return "Bad Request";
    case FramingFault::LengthRequired: return "Length Required";
    }
    return "Bad Request";
}

QString explanationOf(FramingFault fault)
{
    switch (fault) {
    case FramingFault::HeadTooLarge: return QStringLiteral("headers too large");
    case FramingFault::TooManyHeaders: return QStringLiteral("too many headers");
    case FramingFault::BodyTooLarge: return QStringLiteral("request too large");
    case FramingFault::BadLength: return QStringLiteral("bad Content-Length");
    case FramingFault::LengthRequired: return QStringLiteral("send the body with Content-Length");
    }
    return {};
}

RequestFraming::RequestFraming(FramingLimits limits)
    : limits_(limits)
{
}

void RequestFraming::feed(QByteArrayView bytes)
{
    qsizetype pos = 0;
    // The Idle step consumes nothing: it resets the per-request fields, and the next pass reads
    // the same byte as the head's first. So any byte after a finished request, even a stray one,
    // begins a new request.
    while (pos < bytes.size()) {
        switch (state_) {
        case State::Upgraded:
        case State::Faulted: return;
        case State::Idle: {
            // Empty lines before a request are allowed, and are its first
            // bytes: they run its clock like any others.
            state_ = State::Head;
            ++begun_;
            head_ = {};
            line_.clear();
            requestLineRead_ = connectionUpgrade_ = upgradeHeader_ = connectMethod_ = lengthSeen_ = false;
            break;
        }
        case State::Head: byteOfHead(bytes[pos++]); break;
        case State::Body: {
            // Body bytes are counted, not kept. For example, with bodyLeft_ 10 and 25 bytes left,
            // 10 are taken, the request completes, and the other 15 start a new head.
            const qint64 taken = std::min<qint64>(bodyLeft_, bytes.size() - pos);
            pos += taken;
            bodyLeft_ -= taken;
            if (bodyLeft_ == 0) {
                ++complete_;
                state_ = State::Idle;
            }
            break;
        }
        }
    }
}

void RequestFraming::byteOfHead(char c)
{
    // Every byte counts before it is stored, CR and LF included. With maxHeadBytes 8192, the
    // 8193rd byte faults, mid-line or not.
    if (++head_.bytes > limits_.maxHeadBytes)
        return failWith(FramingFault::HeadTooLarge);
    if (c != '\n') {
        line_ += c;
        return;
    }
    // Both CRLF and a bare LF end a line.
    if (line_.endsWith('\r'))
        line_.chop(1);
    lineOfHead();
    line_.clear();
}

void RequestFraming::lineOfHead()
{
    if (!requestLineRead_) {
        // Blank lines before the request line are skipped here, but they are already counted in
        // head_.bytes.
        if (line_.isEmpty())
            return;
        requestLineRead_ = true;
        // Of the request line, only a CONNECT method matters: it leaves HTTP whatever the headers
        // say.
        connectMethod_ = line_.startsWith("CONNECT ");
        return;
    }
    if (line_.isEmpty())
        return endOfHead();
    // The blank line is checked first, so it never counts as a header. With maxHeaders 100, the
    // 101st header line faults.
    if (++head_.headers > limits_.maxHeaders)
        return failWith(FramingFault::TooManyHeaders);
    headerLine(line_);
}

void RequestFraming::headerLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return;  // not ours to judge: Qt's parser turns it away
    const QByteArrayView name = trimmed(line.first(colon));
    const QByteArrayView value = trimmed(line.sliced(colon + 1));
    if (sameText(name, "content-length")) {
        const auto length = lengthOf(value);
        // A repeated Content-Length passes only with the same value. BadLength is tested before
        // the size, so an unparsable value never reports as too large.
        if (!length || (lengthSeen_ && *length != head_.contentLength))
            return failWith(FramingFault::BadLength);
        lengthSeen_ = true;
        head_.contentLength = *length;
        if (*length > limits_.maxBodyBytes)
            return failWith(FramingFault::BodyTooLarge);
    } else if (sameText(name, "transfer-encoding")) {
        // Chunks would hide where the request ends; browsers send lengths.
        return failWith(FramingFault::LengthRequired);
    } else if (sameText(name, "cookie")) {
        if (!head_.cookie.isEmpty())
            head_.cookie += "; ";
        head_.cookie += value;
    } else if (sameText(name, "upgrade")) {
        upgradeHeader_ = upgradeHeader_ || !value.isEmpty();
    } else if (sameText(name, "connection")) {
        // Connection is a comma list, so "keep-alive, Upgrade" sets the flag.
        for (const QByteArray& token : value.toByteArray().split(','))
            connectionUpgrade_ = connectionUpgrade_ || sameText(trimmed(token), "upgrade");
    }
}

void RequestFraming::endOfHead()
{
    ++heads_;
    // An upgrade needs both a non-empty Upgrade header and an upgrade token in Connection, from
    // any of their lines. CONNECT needs neither.
    head_.upgrade = (upgradeHeader_ && connectionUpgrade_) || connectMethod_;
    // Set once, from the connection's first head; later heads never replace it.
    if (!first_)
        first_ = head_;
    if (head_.upgrade) {
        state_ = State::Upgraded;
    } else if (head_.contentLength > 0) {
        bodyLeft_ = head_.contentLength;
        state_ = State::Body;
    } else {
        ++complete_;
        state_ = State::Idle;
    }
}

void RequestFraming::failWith(FramingFault fault)
{
    // After this, feed returns at once, so the first fault is the one kept.
    fault_ = fault;
    state_ = State::Faulted;
}

}  // namespace qv::web
