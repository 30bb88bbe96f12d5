// Whatever a browser, or anyone reaching the web panel, sends: finding where
// its requests begin and end never crashes and gives the same answer however
// the bytes arrive, within the limits; the page's messages are either an
// action within the wall and its ranges or a refusal in one line; the session
// cookie read from a Cookie header is one plain value; and the panel's own
// origin is always its own.
#include "panelmessages.h"
#include "requestframing.h"
#include "requestrules.h"
#include "sessionstore.h"

#include "control/controlcommand.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

struct Framed {
    quint64 begun, heads, complete;
    bool inRequest, inBody, upgraded;
    std::optional<qv::web::FramingFault> fault;
    bool operator==(const Framed&) const = default;
};

Framed framedOf(const qv::web::RequestFraming& f)
{
    return {f.requestsBegun(), f.headsComplete(), f.requestsComplete(), f.inRequest(), f.inBody(), f.upgraded(), f.fault()};
}

void checkFraming(const QByteArray& bytes, qsizetype piece)
{
    qv::web::FramingLimits limits;  // small, so that every limit is reached often
    limits.maxHeadBytes = 200;
    limits.maxHeaders = 6;
    limits.maxBodyBytes = 40;
    qv::web::RequestFraming whole(limits);
    whole.feed(bytes);
    qv::web::RequestFraming cut(limits);
    for (qsizetype pos = 0; pos < bytes.size(); pos += piece)
        cut.feed(QByteArrayView(bytes).sliced(pos, std::min(piece, bytes.size() - pos)));
    const Framed f = framedOf(whole);
    check(f == framedOf(cut));
    check(f.complete <= f.heads && f.heads <= f.begun && f.begun - f.complete <= 1);
    check(!f.inBody || f.inRequest);
    check(!(f.fault && (f.inRequest || f.upgraded)));
    if (const auto& head = whole.firstHead()) {
        check(head->bytes <= limits.maxHeadBytes && head->headers <= limits.maxHeaders);
        check(head->contentLength >= 0 && head->contentLength <= limits.maxBodyBytes);
        check(head->cookie.size() < head->bytes);
    }
}

void checkMessage(const QByteArray& bytes, int rows, int columns)
{
    const qv::web::ParsedRequest p = qv::web::parseRequest(bytes, rows, columns);
    if (!p.request) {
        check(!p.error.isEmpty() && p.error.size() < 200 && !p.error.contains(u'\n'));
        return;
    }
    check(p.error.isEmpty());
    const qv::web::PanelRequest& r = *p.request;
    switch (r.kind) {
    case qv::web::RequestKind::Execute:
        check(r.selection.left >= 1 && r.selection.left <= r.selection.right && r.selection.right <= columns);
        check(r.selection.top >= 1 && r.selection.top <= r.selection.bottom && r.selection.bottom <= rows);
        check(r.channel >= 1 && r.channel <= qv::control::kMaxChannel);
        check(!r.signalType.isEmpty() && r.signalType == r.signalType.trimmed());
        break;
    case qv::web::RequestKind::Scene: check(r.scene >= 1 && r.scene <= qv::control::kMaxScene); break;
    case qv::web::RequestKind::Power:
    case qv::web::RequestKind::Stop:
    case qv::web::RequestKind::Ping: break;
    }
}

void checkHeaders(const QByteArray& bytes)
{
    const QByteArray session = qv::web::sessionCookie(bytes);
    check(!session.contains(';') && session == session.trimmed());
    check(session.isEmpty() || bytes.contains(qv::web::kSessionCookieName));
    // Whatever the Host, the page's own origin is accepted and another site's is not.
    for (const bool https : {false, true}) {
        const QByteArray own = qv::web::ownOrigin(bytes, https).toLatin1();
        check(bytes.trimmed().isEmpty() || qv::web::sameOrigin(own, bytes, https));
        const bool other = !https && QString::fromLatin1(bytes).trimmed().compare(u"other.example", Qt::CaseInsensitive) == 0;
        check(qv::web::sameOrigin("http://other.example", bytes, https) == other);
    }
    (void)qv::web::hostAllowed(bytes, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte sets the wall, the second how the rest arrives (pieces of 1 to 64 bytes).
    const int columns = 1 + data[0] % 15;
    const int rows = 1 + (data[0] / 16) % 15;
    const qsizetype piece = 1 + data[1] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    checkFraming(bytes, piece);
    checkMessage(bytes, rows, columns);
    checkHeaders(bytes);
    return 0;
}
