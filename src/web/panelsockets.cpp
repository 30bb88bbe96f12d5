/*
 * Keeps the panel's open WebSockets and keeps every page in step with the program. accept takes a
 * socket after the HTTP handshake, checks its session again and sends that page the full state.
 * Signals from the actions layer only set bits in dirty_, and one queued flush per event-loop turn
 * broadcasts each part that changed. Wall changes go out as unit lists where possible, diffed
 * against shownWall_, which is the wall every page currently shows. Text from a page goes through
 * parseRequest; the session is used, and the request goes to the ActionRouter, whose answers come
 * back to that page by its ClientKey.
 */
#include "panelsockets.h"

#include "sessionstore.h"

#include <QWebSocket>

namespace qv::web {

using actions::FrontEndActions;

namespace {

// One bit for each part of the state; dirty_ ORs them together, so one flush sends each changed
// part once.
enum Part : unsigned {
    Wall = 1,
    Source = 2,
    Scenes = 4,
    Chosen = 8,
    Link = 16,
    Progress = 32,
    Journal = 64,
    Language = 128,
};

constexpr int kJournalShown = 20;

// Closed with a reason the page reads; a peer that never answers the close does not keep it.
void closeWith(QWebSocket* socket, const QString& why)
{
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, why);
    // The timer is parented to the socket, so it is dropped along with the socket if the peer
    // answers and the socket goes away first.
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
}

QJsonObject typed(const char* type, QJsonObject body = {})
{
    body.insert(QStringLiteral("type"), QString::fromLatin1(type));
    return body;
}

}  // namespace

// Owned by clients_. The idle timer is restarted by every text message and every pong, and closes
// the page when it runs out.
struct PanelSockets::Client {
    std::unique_ptr<QWebSocket> socket;
    QByteArray session;
    QTimer idle;
};

PanelSockets::PanelSockets(FrontEndActions& actions, SessionStore& sessions, ActionRouter& router,
                           const WebLimits& limits, QObject* parent)
    : QObject(parent)
    , actions_(actions)
    , sessions_(sessions)
    , router_(router)
    , limits_(limits)
{
    connect(&actions_, &FrontEndActions::wallChanged, this, [this] { markDirty(Wall); });
    connect(&actions_, &FrontEndActions::sourceChanged, this, [this] { markDirty(Source); });
    connect(&actions_, &FrontEndActions::sceneNamesChanged, this, [this] { markDirty(Scenes); });
    // The number is stored before marking the part dirty, because both flush and state() read
    // chosenScene_.
    connect(&actions_, &FrontEndActions::sceneChosen, this, [this](int n) {
        chosenScene_ = n;
        markDirty(Chosen);
    });
    connect(&actions_, &FrontEndActions::linkStateChanged, this, [this] { markDirty(Link); });
    connect(&actions_, &FrontEndActions::progressChanged, this, [this] { markDirty(Progress); });
    // Keeps only the newest kJournalShown entries between flushes: if 25 arrive in one turn, the
    // first 5 are dropped.
    connect(&actions_, &FrontEndActions::journalAppended, this, [this](const actions::JournalEntry& e) {
        newEntries_ << e;
        if (newEntries_.size() > kJournalShown)
            newEntries_.removeFirst();
        markDirty(Journal);
    });
    connect(&actions_, &FrontEndActions::languageChanged, this, [this] { markDirty(Language); });
    // A plan's end goes only to the page that queued it, found by its key; if that page is gone,
    // reply does nothing.
    connect(&router_, &ActionRouter::ended, this,
            [this](ClientKey client, double ref, PlanId id, const QString& outcome, const QString& message) {
                reply(client, typed("ended", {{QStringLiteral("ref"), ref},
                                              {QStringLiteral("id"), double(id)},
                                              {QStringLiteral("outcome"), outcome},
                                              {QStringLiteral("message"), message}}));
            });
}

PanelSockets::~PanelSockets()
{
    for (auto& [key, client] : clients_) {
        // Disconnecting first keeps the close from calling drop while clients_ is being walked and
        // destroyed.
        client->socket->disconnect(this);
        client->socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("panel closing"));
    }
}

void PanelSockets::refuse(std::unique_ptr<QWebSocket> socket, const QString& why)
{
    // The refused socket is never added to clients_, so it deletes itself once it is disconnected
    // or aborted.
    QWebSocket* s = socket.release();
    connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
    closeWith(s, why);
}

void PanelSockets::accept(std::unique_ptr<QWebSocket> socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;  // gone before it was taken up: it would never say so again
    // The HTTP side checked the path, the origin and the session before the
    // handshake; the session may have ended since.
    const QByteArray session = sessionCookie(socket->request().rawHeader("Cookie"));
    if (session.isEmpty() || !sessions_.find(session))
        return refuse(std::move(socket), QStringLiteral("not logged in"));
    int ofSession = 0;
    // Counts the pages that are already open for this same session cookie.
    for (const auto& [key, c] : clients_)
        ofSession += c->session == session ? 1 : 0;
    if (ofSession >= limits_.maxSocketsPerSession)
        return refuse(std::move(socket), QStringLiteral("too many pages for this session"));

    const ClientKey key = nextKey_++;
    auto client = std::make_unique<Client>();
    client->socket = std::move(socket);
    client->session = session;
    QWebSocket* s = client->socket.get();
    s->setMaxAllowedIncomingMessageSize(quint64(limits_.maxMessageBytes));
    s->setMaxAllowedIncomingFrameSize(quint64(limits_.maxMessageBytes));
    client->idle.setSingleShot(true);
    client->idle.setInterval(limits_.socketIdle);
    // The lambda captures the raw socket; the timer belongs to the same Client, so it cannot fire
    // after that Client is gone.
    connect(&client->idle, &QTimer::timeout, this, [s] { closeWith(s, QStringLiteral("idle")); });
    connect(s, &QWebSocket::textMessageReceived, this, [this, key](const QString& text) { received(key, text); });
    // Binary frames are answered with an error and otherwise ignored.
    connect(s, &QWebSocket::binaryMessageReceived, this, [this, key] {
        reply(key, typed("error", {{QStringLiteral("error"), QStringLiteral("text messages only")}}));
    });
    connect(s, &QWebSocket::pong, this, [this, key] {
        if (const auto it = clients_.find(key); it != clients_.end())
            it->second->idle.start();
    });
    // A disconnect, whether it comes from a close, an abort or the peer, always ends in drop,
    // which removes the client.
    connect(s, &QWebSocket::disconnected, this, [this, key] { drop(key); });
    client->idle.start();
    // The pages already here catch up first: a units message later is then
    // right for every page, this one included.
    sendWall(actions_.wall());
    // Taken before the move into the map; it stays valid because the map stores a pointer to this
    // same Client.
    Client& c = *client;
    clients_.emplace(key, std::move(client));
    // shownWall_ was set by sendWall just above, so the new page gets exactly the wall the other
    // pages now show.
    send(c, compact(state(*shownWall_)));
}

QJsonObject PanelSockets::state(const actions::WallView& wall) const
{
    return typed("state", {{QStringLiteral("wall"), wallJson(wall)},
                           {QStringLiteral("source"), sourceJson(actions_.source())},
                           {QStringLiteral("scenes"), QJsonArray::fromStringList(actions_.sceneNames())},
                           {QStringLiteral("scene"), chosenScene_},
                           {QStringLiteral("link"), actions::linkStateName(actions_.linkState())},
                           {QStringLiteral("linkDetail"), linkJson()},
                           {QStringLiteral("progress"), progressJson(actions_.progress())},
                           {QStringLiteral("journal"), journalJson(actions_.journalTail(kJournalShown))},
                           {QStringLiteral("language"), actions_.language()}});
}

QJsonObject PanelSockets::linkJson() const
{
    const actions::LinkCommands* link = router_.linkCommands();
    return {{QStringLiteral("state"), actions::linkStateName(actions_.linkState())},
            {QStringLiteral("retryIn"), link ? link->secondsToRetry() : 0},
            {QStringLiteral("control"), link != nullptr}};
}

void PanelSockets::linkChanged()
{
    markDirty(Link);
}

void PanelSockets::received(ClientKey key, const QString& text)
{
    // The key may already have been dropped by the time a queued message is handled.
    const auto it = clients_.find(key);
    if (it == clients_.end())
        return;
    Client& c = *it->second;
    c.idle.start();
    // Every message, pings included, counts as hearing from the session, before the message is
    // even parsed.
    sessions_.heard(c.session);
    const WallSize wall = actions_.wallSize();
    const ParsedRequest parsed = parseRequest(text.toUtf8(), wall.rows, wall.columns);
    if (!parsed.request)
        return reply(key, typed("error", {{QStringLiteral("ref"), parsed.ref}, {QStringLiteral("error"), parsed.error}}));
    const PanelRequest& r = *parsed.request;
    if (r.kind == RequestKind::Ping) {
        // A ping only checks that the session still exists; unlike an action, it does not count as
        // a use.
        if (!sessions_.find(c.session))
            return closeWith(c.socket.get(), QStringLiteral("session ended"));
        return reply(key, typed("pong", {{QStringLiteral("ref"), r.ref}}));
    }
    // An action is a use of the session; a stale one sends the page back to the login.
    const auto session = sessions_.use(c.session);
    if (!session) {
        return closeWith(c.socket.get(), QStringLiteral("session ended"));
    }
    const actions::ClientIdentity who{c.socket->peerAddress().toString(), session->device};
    if (r.kind == RequestKind::Stop) {
        router_.stop(who);
        return reply(key, typed("stopping", {{QStringLiteral("ref"), r.ref}}));
    }
    if (r.kind == RequestKind::Link) {
        const QString refused = router_.link(r.on, who);
        return reply(key, typed("linkAnswer", {{QStringLiteral("ref"), r.ref}, {QStringLiteral("error"), refused}}));
    }
    // Execute, Scene and Power requests all reach this point; the router answers with a plan id or
    // an error text.
    const actions::Queued q = router_.take(c.session, key, r, who);
    if (q.ok())
        reply(key, typed("queued", {{QStringLiteral("ref"), r.ref}, {QStringLiteral("id"), double(q.id)}}));
    else
        reply(key, typed("refused", {{QStringLiteral("ref"), r.ref}, {QStringLiteral("error"), q.error}}));
}

void PanelSockets::reply(ClientKey key, const QJsonObject& message)
{
    const auto it = clients_.find(key);
    if (it != clients_.end())
        send(*it->second, compact(message));
}

void PanelSockets::send(Client& client, const QByteArray& bytes)
{
    client.socket->sendTextMessage(QString::fromUtf8(bytes));
    // On the wire now, not at the next turn of the loop.
    client.socket->flush();
    // A page that reads nothing must not make the program hold its updates without end.
    if (client.socket->bytesToWrite() > limits_.maxUnsentBytes)
        client.socket->abort();
}

void PanelSockets::drop(ClientKey key)
{
    const auto it = clients_.find(key);
    if (it == clients_.end())
        return;
    // Removed from the map before any call that could emit a signal, so a re-entrant drop for the
    // same key finds nothing.
    std::unique_ptr<Client> gone = std::move(it->second);
    clients_.erase(it);
    router_.clientGone(key);
    // Disconnected before the close, so the close's own disconnected signal does not reach drop
    // again.
    gone->socket->disconnect(this);
    gone->socket->close();
    // Deleted later because drop may be running inside one of this socket's own signals.
    gone->socket.release()->deleteLater();
}

void PanelSockets::sessionEnded(const QByteArray& session)
{
    // Sockets are collected first, then closed, so the map is not walked while the closes run.
    QList<QWebSocket*> closing;
    for (auto& [key, c] : clients_) {
        if (c->session == session)
            closing << c->socket.get();
    }
    for (QWebSocket* s : closing)
        closeWith(s, QStringLiteral("session ended"));
}

void PanelSockets::sessionRevoked(const QByteArray& session)
{
    QList<QWebSocket*> closing;
    for (auto& [key, c] : clients_) {
        if (c->session == session)
            closing << c->socket.get();
    }
    for (QWebSocket* s : closing)
        closeWith(s, QStringLiteral("session revoked"));
}

void PanelSockets::broadcast(const QJsonObject& message)
{
    const QByteArray bytes = compact(message);
    // The keys are copied and each is looked up again, because a send can abort a socket and
    // remove its client partway through the loop.
    QList<ClientKey> keys;
    for (const auto& [key, c] : clients_)
        keys << key;
    for (ClientKey key : keys) {
        if (const auto it = clients_.find(key); it != clients_.end())
            send(*it->second, bytes);
    }
}

// During an execute each matrix command changes one unit, 20 ms apart: the
// whole wall each time would be tens of KB to every page.
void PanelSockets::sendWall(actions::WallView now)
{
    if (!clients_.empty()) {
        // With no wall shown yet, or a change in shape, the whole wall is sent; an empty change
        // list sends nothing.
        const std::optional<QJsonArray> changed = shownWall_ ? changedUnitsJson(*shownWall_, now) : std::nullopt;
        if (!changed)
            broadcast(typed("wall", wallJson(now)));
        else if (!changed->isEmpty())
            broadcast(typed("units", {{QStringLiteral("units"), *changed}}));
    }
    // Updated even when no page is open, so the next page's state and later diffs start from the
    // current wall.
    shownWall_ = std::move(now);
}

void PanelSockets::markDirty(unsigned part)
{
    dirty_ |= part;
    // Only the first mark in a turn queues a flush. For example, a wall change and then a progress
    // change in one turn give dirty_ 1|32 = 33 and a single flush.
    if (!std::exchange(flushPosted_, true))
        QMetaObject::invokeMethod(this, &PanelSockets::flush, Qt::QueuedConnection);
}

void PanelSockets::flush()
{
    flushPosted_ = false;
    const unsigned parts = std::exchange(dirty_, 0u);
    // Both are reset before the early return, so parts and entries from a turn with no pages do
    // not pile up for later.
    const QList<actions::JournalEntry> entries = std::exchange(newEntries_, {});
    if (clients_.empty())
        return;
    // The wall goes first, so the units or wall message reaches the pages before the other parts
    // that refer to it.
    if (parts & Wall)
        sendWall(actions_.wall());
    if (parts & Source)
        broadcast(typed("source", sourceJson(actions_.source())));
    if (parts & Scenes)
        broadcast(typed("scenes", {{QStringLiteral("names"), QJsonArray::fromStringList(actions_.sceneNames())}}));
    if (parts & Chosen)
        broadcast(typed("sceneChosen", {{QStringLiteral("n"), chosenScene_}}));
    if (parts & Link)
        broadcast(typed("link", linkJson()));
    if (parts & Progress)
        broadcast(typed("progress", progressJson(actions_.progress())));
    if (parts & Journal)
        broadcast(typed("journal", {{QStringLiteral("append"), journalJson(entries)}}));
    if (parts & Language)
        broadcast(typed("language", {{QStringLiteral("language"), actions_.language()}}));
}

}  // namespace qv::web
