/*
 * The web panel's HTTP front, built on QAbstractHttpServer. handleRequest hands a WebSocket
 * upgrade on only after upgradeRefusal has checked its path, Host, Origin and session cookie.
 * Every other request goes through route, which checks Host and body size, serves the page files
 * for GET, and dispatches the API paths to session, login, logout, pair and action, each of which
 * fills in a Reply. A login that must wait for the token-check budget leaves reply.later set, and
 * attemptLater retries it on a timer and writes a hand-built closing response to the socket.
 * Sessions, pairing, the throttle and the token checks are shared by all requests.
 */
#include "panelhttp.h"

#include "connectionguard.h"
#include "pairing.h"
#include "control/controlcommand.h"
#include "replyheaders.h"
#include "requestrules.h"
#include "sessionstore.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <map>

namespace qv::web {

namespace {

using Method = QHttpServerRequest::Method;

// changingSession requires this header's value to equal the session's csrf before any change is
// made.
constexpr char kCsrfHeader[] = "X-Quorvane-CSRF";

QJsonObject errorBody(const QString& text)
{
    return {{QStringLiteral("error"), text}};
}

// Only the media type before ';' counts, without regard to case, so "Application/JSON;
// charset=utf-8" passes.
bool isJson(const QHttpServerRequest& request)
{
    return request.value("Content-Type").split(';').front().trimmed().toLower() == "application/json";
}

// What the window lists for a token session: the kind of device, from the browser's own words.
QString deviceOf(const QHttpServerRequest& request)
{
    // A missing User-Agent is empty, matches no word, and ends up as "browser".
    const QByteArray agent = request.value("User-Agent");
    static const std::pair<const char*, const char*> kinds[] = {
        {"iPad", "iPad"},       {"iPhone", "iPhone"}, {"Android", "Android"}, {"Windows", "Windows"},
        {"Macintosh", "Mac"},   {"CrOS", "ChromeOS"}, {"Linux", "Linux"},
    };
    // The first word found wins, so order matters: an Android browser's User-Agent also contains
    // "Linux", and Android is listed first.
    for (const auto& [word, name] : kinds) {
        if (agent.contains(word))
            return QString::fromLatin1(name);
    }
    // A script says its own name: "curl/7.88.1" is curl.
    const QByteArray first = agent.split('/').front().trimmed();
    // Capped at 32 bytes, so a long agent string cannot flood the window's list.
    return first.isEmpty() ? QStringLiteral("browser") : QString::fromLatin1(first.left(32));
}

// A paired device's cookie is kept as long as browsers allow (400 days).
constexpr int kLastingCookieSeconds = 400 * 24 * 3600;

}  // namespace

// Everything a login needs from its request, copied so that a delayed retry can run after the
// request object is gone.
struct PanelHttp::Opening {
    QHostAddress peer;
    QByteArray previousSession;  // the cookie the browser brought along
    QString device;              // the browser's own words for what it is
};

// Collects one answer. send writes it through Qt's responder, and closingReply writes it by hand
// for delayed logins.
struct PanelHttp::Reply {
    Status status = Status::Ok;
    QByteArray type = "application/json";
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Not yet: the login waits this long for the budget of token comparisons.
    std::optional<std::tuple<Opening, QByteArray, std::chrono::milliseconds>> later;

    // Sets both the type and the body, undoing any page type set earlier.
    void json(Status s, const QJsonObject& o)
    {
        status = s;
        type = "application/json";
        body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    void error(Status s, const QString& text) { json(s, errorBody(text)); }
    void header(const QByteArray& name, const QByteArray& value) { headers.append(std::make_pair(name, value)); }
};

// instance_ is a random base-36 value drawn once per run and returned in every session answer. The
// throttle is built from the configured failure limit, window and lockout.
PanelHttp::PanelHttp(actions::FrontEndActions& actions, frontends::TokenChecks& tokenChecks, SessionStore& sessions,
                     ActionRouter& router, Pairing& pairing, QByteArray token, const WebLimits& limits, bool https,
                     QObject* parent)
    : QAbstractHttpServer(parent)
    , actions_(actions)
    , tokenChecks_(tokenChecks)
    , sessions_(sessions)
    , router_(router)
    , pairing_(pairing)
    , token_(std::move(token))
    , instance_(QByteArray::number(QRandomGenerator::system()->generate64(), 36))
    , limits_(limits)
    , https_(https)
    , throttle_(frontends::ThrottlePolicy::lockout(limits.maxLoginFailures, limits.failureWindow, limits.lockout))
{
}

bool PanelHttp::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Qt asks here before it hands an upgrade to the WebSocket server: a
    // refusal (false) is answered by missingHandler with a plain HTTP error.
    if (isUpgrade(request)) {
        // Returning false makes Qt call missingHandler, which repeats this check and answers with
        // the refusal's status and text.
        if (upgradeRefusal(request))
            return false;
        // The socket is released and true returned, so Qt hands the connection to the WebSocket
        // side.
        releaseConnection(socket);
        return true;
    }
    Reply reply;
    route(request, reply);
    // With later set, nothing is written now. The socket stays open until attemptLater answers.
    if (reply.later)
        std::apply([&](auto&&... later) { attemptLater(socket, later...); }, *reply.later);
    else
        send(request, socket, reply);
    return true;
}

void PanelHttp::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Reply reply;
    if (const auto refusal = upgradeRefusal(request))
        reply.error(refusal->first, refusal->second);
    else
        reply.error(Status::NotFound, QStringLiteral("no such page"));
    // Refused upgrades and unknown requests close the connection after the error.
    reply.header("Connection", "close");
    send(request, socket, reply);
}

bool PanelHttp::isUpgrade(const QHttpServerRequest& request)
{
    // Any non-empty Upgrade header counts, and upgradeRefusal then answers a non-websocket value
    // with 404.
    return !request.value("Upgrade").isEmpty();
}

std::optional<std::pair<PanelHttp::Status, QString>> PanelHttp::upgradeRefusal(const QHttpServerRequest& request) const
{
    const QByteArray host = request.value("Host");
    // The checks run in order, and the first one that fails decides the status: path and protocol
    // 404, Host 421, Origin 403, session 401.
    if (request.url().path() != u"/ws" || request.value("Upgrade").toLower() != "websocket")
        return std::make_pair(Status::NotFound, QStringLiteral("no such endpoint"));
    if (!hostAllowed(host, !token_.isEmpty()))
        return std::make_pair(Status::MisdirectedRequest, QStringLiteral("this panel answers only on this machine's names"));
    if (!sameOrigin(request.value("Origin"), host, https_))
        return std::make_pair(Status::Forbidden, QStringLiteral("origin refused"));
    if (!sessions_.find(sessionCookie(request.value("Cookie"))))
        return std::make_pair(Status::Unauthorized, QStringLiteral("not logged in"));
    return std::nullopt;
}

void PanelHttp::send(const QHttpServerRequest& request, QTcpSocket* socket, const Reply& reply)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(reply.status);
    responder.writeHeader("Content-Type", reply.type);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    // Security headers come before the reply's own, and both come after Content-Type and
    // Content-Length.
    for (const auto& [name, value] : securityHeaders(https_))
        responder.writeHeader(name, value);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.body);
}

void PanelHttp::route(const QHttpServerRequest& request, Reply& reply)
{
    // The Host check comes first, so even the page files go unanswered under a name the panel does
    // not accept.
    if (!hostAllowed(request.value("Host"), !token_.isEmpty()))
        return reply.error(Status::MisdirectedRequest, QStringLiteral("this panel answers only on this machine's names"));
    // Each request past the Host check reports its cookie to heard, before the size check and
    // whatever its method.
    sessions_.heard(sessionCookie(request.value("Cookie")));
    // The size limit applies to every method, GET included.
    if (request.body().size() > limits_.maxBodyBytes)
        return reply.error(Status::PayloadTooLarge, QStringLiteral("request too large"));
    const QString path = request.url().path();
    const Method method = request.method();
    if (method == Method::Get) {
        // A GET for a page file ends here; any other GET falls through to the API table.
        if (const auto file = pages_.answer(path, request.value("Accept-Encoding"))) {
            reply.type = file->type;
            reply.body = file->body;
            // Caches keep the two forms apart.
            reply.header("Vary", "Accept-Encoding");
            if (file->gzipped)
                reply.header("Content-Encoding", "gzip");
            return;
        }
    }
    struct Route {
        const char* path;
        Method method;
        void (PanelHttp::*handler)(const QHttpServerRequest&, Reply&);
    };
    // Static table of paths, each with exactly one method; paths must match exactly.
    static const Route routes[] = {
        {"/api/session", Method::Get, &PanelHttp::session},
        {"/api/login", Method::Post, &PanelHttp::login},
        {"/api/logout", Method::Post, &PanelHttp::logout},
        {"/api/pair", Method::Post, &PanelHttp::pair},
        {"/api/action", Method::Post, &PanelHttp::action},
    };
    for (const Route& r : routes) {
        if (path != QLatin1String(r.path))
            continue;
        if (method != r.method) {
            // Allow names the one method the path takes: POST /api/session answers 405 with
            // "Allow: GET" and "use GET".
            reply.header("Allow", r.method == Method::Get ? "GET" : "POST");
            return reply.error(Status::MethodNotAllowed,
                               r.method == Method::Post ? QStringLiteral("changes need POST") : QStringLiteral("use GET"));
        }
        return (this->*r.handler)(request, reply);
    }
    // A page file asked for with a method other than GET answers 405 rather than 404.
    if (pages_.has(path)) {
        reply.header("Allow", "GET");
        return reply.error(Status::MethodNotAllowed, QStringLiteral("use GET"));
    }
    reply.error(Status::NotFound, QStringLiteral("no such page"));
}

void PanelHttp::session(const QHttpServerRequest& request, Reply& reply)
{
    // A known session has its device's current address recorded each time the page asks. For a
    // paired device this may also rewrite the devices' file.
    auto s = sessions_.find(sessionCookie(request.value("Cookie")));
    if (s) {
        // A page that starts or comes back: where the device is now, for the window's list.
        const QString address = request.remoteAddress().toString();
        sessions_.describe(s->id, s->device, address, s->pairedId);
        if (!s->pairedId.isEmpty())
            pairing_.devices.used(s->pairedId, address, QDateTime::currentDateTime());
    }
    // Without a session, the answer says whether a token is needed and gives the instance value,
    // so the page can notice when the program has restarted.
    if (!s)
        return reply.json(Status::Unauthorized, {{QStringLiteral("error"), QStringLiteral("not logged in")},
                                                 {QStringLiteral("tokenRequired"), !token_.isEmpty()},
                                                 {QStringLiteral("instance"), QString::fromLatin1(instance_)}});
    // The device name is sent only for paired sessions; token sessions get an empty string.
    reply.json(Status::Ok, {{QStringLiteral("csrf"), QString::fromLatin1(s->csrf)},
                            {QStringLiteral("language"), actions_.language()},
                            {QStringLiteral("instance"), QString::fromLatin1(instance_)},
                            {QStringLiteral("device"), s->pairedId.isEmpty() ? QString() : s->device}});
}

bool PanelHttp::mayTry(const QHttpServerRequest& request, Reply& reply)
{
    const QByteArray origin = request.value("Origin");
    // A request without an Origin header passes; one with an Origin header must match the Host.
    if (!origin.isEmpty() && !sameOrigin(origin, request.value("Host"), https_)) {
        reply.error(Status::Forbidden, QStringLiteral("origin refused"));
        return false;
    }
    // The throttle is checked before the body is read. Retry-After carries the full lockout in
    // seconds, not the time left: a 60000 ms lockout gives "60".
    if (throttle_.waitFor(request.remoteAddress(), frontends::LoginThrottle::Clock::now()).count() > 0) {
        reply.header("Retry-After", QByteArray::number(limits_.lockout.count() / 1000));
        reply.error(Status::TooManyRequests, QStringLiteral("too many wrong tokens; try again in a minute"));
        return false;
    }
    return true;
}



void PanelHttp::login(const QHttpServerRequest& request, Reply& reply)
{
    if (!mayTry(request, reply))
        return;
    if (!isJson(request))
        return reply.error(Status::UnsupportedMediaType, QStringLiteral("send the token as JSON"));
    // doc.object() of a non-object is empty, so the lookup yields undefined; the isObject and
    // isString checks below catch both cases.
    const QJsonDocument doc = QJsonDocument::fromJson(request.body());
    const QJsonValue token = doc.object().value(u"token");
    if (!doc.isObject() || !token.isString())
        return reply.error(Status::BadRequest, QStringLiteral("send {\"token\": \"...\"}"));
    // Surrounding whitespace is trimmed before the token is compared as UTF-8.
    attemptLogin(openingOf(request), token.toString().trimmed().toUtf8(), reply);
}

PanelHttp::Opening PanelHttp::openingOf(const QHttpServerRequest& request)
{
    return {request.remoteAddress(), sessionCookie(request.value("Cookie")), deviceOf(request)};
}

void PanelHttp::attemptLogin(const Opening& opening, const QByteArray& token, Reply& reply)
{
    // With no token configured, the comparison and budget are skipped, and every login that
    // reaches this point opens a session.
    const auto now = frontends::TokenChecks::Clock::now();
    if (!token_.isEmpty()) {
        // Those who guessed wrong wait behind the others for the program's few comparisons a second.
        const auto standing = tokenChecks_.standing(opening.peer, throttle_.failures(opening.peer) > 0, now);
        // With no room now, copies of the opening and the token go into reply.later together with
        // the wait.
        if (const auto wait = tokenChecks_.budget().waitFor(standing, now); wait.count() > 0) {
            reply.later = std::make_tuple(opening, token, wait);
            return;
        }
        // A share of the budget is taken before comparing, and giveBack is called only after a
        // match.
        tokenChecks_.budget().take(standing, now);
        if (!control::constantTimeEquals(token, token_)) {
            // A wrong token counts against the throttle and is reported to the token checks for
            // the Web origin.
            throttle_.failed(opening.peer, now);
            tokenChecks_.refused(actions::Origin::Web, opening.peer, now);
            return reply.error(Status::Unauthorized, QStringLiteral("wrong token"));
        }
        tokenChecks_.budget().giveBack(now);
        tokenChecks_.authorised(opening.peer, now);
    }
    // Reached after a match, or whenever no token is configured.
    throttle_.succeeded(opening.peer);
    opened(opening, reply, false);
}

void PanelHttp::attemptLater(QTcpSocket* socket, const Opening& opening, const QByteArray& token,
                             std::chrono::milliseconds wait)
{
    // The QPointer turns null if the socket is deleted during the wait. Using this as the context
    // drops the timer if the server goes first.
    QTimer::singleShot(wait, this, [this, socket = QPointer<QTcpSocket>(socket), opening, token] {
        // A client that has already gone costs nothing: the throttle and budget are left
        // untouched.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        Reply reply;
        // The address may have been turned away meanwhile, by its other tries.
        if (throttle_.waitFor(opening.peer, frontends::LoginThrottle::Clock::now()).count() > 0) {
            reply.header("Retry-After", QByteArray::number(limits_.lockout.count() / 1000));
            reply.error(Status::TooManyRequests, QStringLiteral("too many wrong tokens; try again in a minute"));
        } else {
            attemptLogin(opening, token, reply);
        }
        // When the budget is still full, the retry is scheduled again with the new wait on the
        // same socket.
        if (reply.later)  // another took the room first
            return std::apply([&](auto&&... later) { attemptLater(socket, later...); }, *reply.later);
        // The request object is gone by now, so the answer is written by hand; closingReply adds
        // "Connection: close", and the socket is then closed.
        socket->write(closingReply(reply));
        socket->disconnectFromHost();
    });
}

void PanelHttp::pair(const QHttpServerRequest& request, Reply& reply)
{
    if (!mayTry(request, reply))
        return;
    if (!isJson(request))
        return reply.error(Status::UnsupportedMediaType, QStringLiteral("send the code as JSON"));
    const QJsonDocument doc = QJsonDocument::fromJson(request.body());
    const QJsonValue code = doc.object().value(u"code");
    if (!doc.isObject() || !code.isString())
        return reply.error(Status::BadRequest, QStringLiteral("send {\"code\": \"...\"}"));
    // A guess counts against the same throttle as a wrong token.
    if (!pairing_.codes.redeem(code.toString().toUtf8(), pairing_.now())) {
        // The failure is counted for the peer's address only; the pairing code itself stays valid
        // until it expires or is redeemed.
        throttle_.failed(request.remoteAddress(), frontends::LoginThrottle::Clock::now());
        return reply.error(Status::Unauthorized, QStringLiteral("wrong or expired pairing code"));
    }
    throttle_.succeeded(request.remoteAddress());
    Opening opening = openingOf(request);
    // The browser's self-description is dropped; the paired device's "Tablet N" name is used
    // instead.
    opening.device.clear();
    opened(opening, reply, true);
}

void PanelHttp::opened(const Opening& opening, Reply& reply, bool paired)
{
    // A session the browser brings along is not carried over into the new one.
    if (!opening.previousSession.isEmpty())
        sessions_.close(opening.previousSession);
    // open can fail when too many sessions are open. The previous session has already been closed
    // at that point, so the browser is left logged out.
    const auto s = sessions_.open();
    if (!s)
        return reply.error(Status::ServiceUnavailable, QStringLiteral("too many sessions; log out elsewhere first"));
    const QString address = opening.peer.toString();
    QString name = opening.device;
    QString id;
    if (paired) {
        // The paired record stores the hash of the new session's id, so byToken finds the device
        // from the cookie later.
        const PairedDevice d = pairing_.devices.add(s->id, address, QDateTime::currentDateTime());
        name = d.name;
        id = d.id;
    }
    sessions_.describe(s->id, name, address, id);
    // Only paired sessions get the lasting cookie; a token session's cookie carries no Max-Age and
    // ends with the browser session.
    reply.header("Set-Cookie", cookie(s->id, false, !id.isEmpty()));
    reply.json(Status::Ok, {{QStringLiteral("csrf"), QString::fromLatin1(s->csrf)},
                            {QStringLiteral("language"), actions_.language()},
                            {QStringLiteral("instance"), QString::fromLatin1(instance_)},
                            {QStringLiteral("device"), id.isEmpty() ? QString() : name}});
}

void PanelHttp::logout(const QHttpServerRequest& request, Reply& reply)
{
    // logout requires the same Origin, session and CSRF checks as an action.
    const auto session = changingSession(request, reply);
    if (!session)
        return;
    // A paired device that logs out is paired no more.
    if (const auto s = sessions_.find(*session); s && !s->pairedId.isEmpty())
        pairing_.devices.remove(s->pairedId);
    // The session is closed, and a cookie with Max-Age=0 makes the browser delete its copy.
    sessions_.close(*session);
    reply.header("Set-Cookie", cookie({}, true));
    reply.json(Status::Ok, {{QStringLiteral("loggedOut"), true}});
}

void PanelHttp::action(const QHttpServerRequest& request, Reply& reply)
{
    const auto session = changingSession(request, reply);
    if (!session)
        return;
    if (!isJson(request))
        return reply.error(Status::UnsupportedMediaType, QStringLiteral("send the action as JSON"));
    const WallSize wall = actions_.wallSize();
    // The body is parsed against the wall's current rows and columns.
    const ParsedRequest parsed = parseRequest(request.body(), wall.rows, wall.columns);
    if (!parsed.request)
        return reply.error(Status::BadRequest, parsed.error);
    const PanelRequest& r = *parsed.request;
    const auto described = sessions_.find(*session);
    // The router is told the peer's address and the session's device name; the name is empty when
    // the session has no description.
    const actions::ClientIdentity who{request.remoteAddress().toString(), described ? described->device : QString()};
    // Stop and Link are handled here directly; every other kind must be an action for the router's
    // queue.
    if (r.kind == RequestKind::Stop) {
        router_.stop(who);
        return reply.json(Status::Ok, {{QStringLiteral("stopping"), true}});
    }
    if (r.kind == RequestKind::Link) {
        const QString refused = router_.link(r.on, who);
        if (!refused.isEmpty())
            return reply.error(Status::Conflict, refused);
        return reply.json(Status::Ok, {{QStringLiteral("link"), actions::linkStateName(actions_.linkState())}});
    }
    if (!r.isAction())
        return reply.error(Status::BadRequest, QStringLiteral("not an action"));
    const actions::Queued q = router_.take(*session, 0, r, who);
    if (!q.ok())
        return reply.error(Status::Conflict, q.error);
    // JSON numbers are doubles, so the queue id is sent as one.
    reply.json(Status::Ok, {{QStringLiteral("id"), double(q.id)}});
}

std::optional<QByteArray> PanelHttp::changingSession(const QHttpServerRequest& request, Reply& reply)
{
    // A browser names the page that sends a change; a script may name none.
    const QByteArray origin = request.value("Origin");
    if (!origin.isEmpty() && !sameOrigin(origin, request.value("Host"), https_)) {
        reply.error(Status::Forbidden, QStringLiteral("origin refused"));
        return std::nullopt;
    }
    const QByteArray id = sessionCookie(request.value("Cookie"));
    const auto s = sessions_.use(id);
    if (!s) {
        reply.error(Status::Unauthorized, QStringLiteral("not logged in"));
        return std::nullopt;
    }
    // A missing header or one that differs from the session's csrf answers 403, and no change is
    // made.
    if (!control::constantTimeEquals(request.value(kCsrfHeader), s->csrf)) {
        reply.error(Status::Forbidden, QStringLiteral("changes need the X-Quorvane-CSRF header of the session"));
        return std::nullopt;
    }
    return s->id;
}

QByteArray PanelHttp::closingReply(const Reply& reply) const
{
    // Lists reason phrases only for the statuses a delayed login can produce; any other status
    // gets an empty phrase after its code.
    static const std::map<Status, QByteArray> reasons{{Status::Ok, "OK"},
                                                      {Status::Unauthorized, "Unauthorized"},
                                                      {Status::TooManyRequests, "Too Many Requests"},
                                                      {Status::ServiceUnavailable, "Service Unavailable"}};
    const auto reason = reasons.find(reply.status);
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(int(reply.status)) + ' '
        + (reason == reasons.end() ? QByteArray() : reason->second) + "\r\n";
    // Header order: type, length, security headers, the reply's own headers, then "Connection:
    // close".
    HeaderList headers{{"Content-Type", reply.type}, {"Content-Length", QByteArray::number(reply.body.size())}};
    headers << securityHeaders(https_) << reply.headers;
    headers.append(std::make_pair(QByteArray("Connection"), QByteArray("close")));
    for (const auto& [name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    return bytes + "\r\n" + reply.body;
}

QByteArray PanelHttp::cookie(const QByteArray& value, bool clear, bool lasting) const
{
    // HttpOnly keeps the cookie from page scripts, and SameSite=Strict keeps it off requests
    // started by other sites. Secure is added only when serving HTTPS.
    QByteArray c = QByteArray(kSessionCookieName) + '=' + value + "; Path=/; HttpOnly; SameSite=Strict";
    if (https_)
        c += "; Secure";
    // Clearing overrides lasting. With neither set, the cookie has no Max-Age. A lasting cookie
    // gets 34560000 seconds.
    if (clear)
        c += "; Max-Age=0";
    else if (lasting)
        c += "; Max-Age=" + QByteArray::number(kLastingCookieSeconds);
    return c;
}

}  // namespace qv::web
