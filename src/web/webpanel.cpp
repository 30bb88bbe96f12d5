/*
 * Assembles the web panel. The constructor builds pairing, the session store, the router, the HTTP
 * side and the sockets, and it routes session endings to the router and sockets. listen() then
 * puts a guarded TCP or TLS server in front of the HTTP side. The remaining methods give the
 * window addresses, counts, pairing codes and a session list, which revoke() and renameDevice()
 * change in both the store and the device list.
 */
#include "webpanel.h"

#include "actionrouter.h"
#include "config/configstore.h"
#include "connectionguard.h"
#include "pairing.h"
#include "panelhttp.h"
#include "panelsockets.h"
#include "sessionstore.h"

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QWebSocket>

namespace qv::web {

WebPanel::WebPanel(frontends::ClientActions& clients, WebSettings settings, WebLimits limits, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , limits_(limits)
{
    const bool https = settings_.tls.has_value();
    pairing_ = std::make_unique<Pairing>(settings_.devicesFile);
    QString unreadable;
    // A device list that cannot be read is reported, and the panel starts anyway.
    if (!pairing_->devices.load(&unreadable))
        qWarning("paired devices not read: %s", qPrintable(unreadable));
    sessions_ = std::make_unique<SessionStore>(limits_.maxSessions, limits_.sessionIdle);
    // A paired device's cookie outlives the program and its sessions.
    sessions_->setResumer([this](QByteArrayView id) -> std::optional<Session> {
        // Looked up by the cookie value. The store then gives the session that id and a fresh csrf
        // value, and it stamps lastUseAt now, since it is left unset here.
        const auto device = pairing_->devices.byToken(id);
        if (!device)
            return std::nullopt;
        pairing_->devices.used(device->id, {}, QDateTime::currentDateTime());
        Session s;
        s.device = device->name;
        s.address = device->address;
        s.pairedId = device->id;
        return s;
    });
    sessions_->setReplaceableAfter(limits_.sessionReplaceableAfter);
    router_ = std::make_unique<ActionRouter>(clients);
    http_ = std::make_unique<PanelHttp>(clients.actions(), clients.tokenChecks(), *sessions_, *router_, *pairing_,
                                        settings_.token, limits_, https);
    sockets_ = std::make_unique<PanelSockets>(clients.actions(), *sessions_, *router_, limits_);

    connect(http_.get(), &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Every pending socket is taken, not one per signal.
        while (http_->hasPendingWebSocketConnections())
            sockets_->accept(http_->nextPendingWebSocketConnection());
    });
    // The router and the sockets forget every session the store closes: logout, expiry,
    // replacement or revoke.
    connect(sessions_.get(), &SessionStore::ended, this, [this](const QByteArray& id) {
        router_->sessionEnded(id);
        sockets_->sessionEnded(id);
    });
    connect(sessions_.get(), &SessionStore::countChanged, this, &WebPanel::sessionCountChanged);
    // Once the request that opened or closed it is through: it names the session's device after opening it.
    connect(sessions_.get(), &SessionStore::countChanged, this, &WebPanel::sessionsChanged, Qt::QueuedConnection);
}

WebPanel::~WebPanel()
{
    // The sockets first, quietly: nobody is left to hear about sessions ending.
    const QSignalBlocker quiet(this);
    sockets_.reset();
    http_.reset();
}

bool WebPanel::listen(QString* error)
{
    GuardRules rules;
    rules.maxConnections = limits_.maxConnections;
    rules.placesForSessions = limits_.placesForSessions;
    rules.maxUnfinishedPerPeer = limits_.maxUnfinishedPerAddress;
    rules.framing = {limits_.maxHeaderBytes, limits_.maxHeaders, limits_.maxBodyBytes};
    rules.idle = limits_.requestIdle;
    rules.headDeadline = limits_.requestHeadDeadline;
    rules.bodyDeadline = limits_.requestBodyDeadline;
    rules.handshakeDeadline = limits_.tlsHandshakeDeadline;
    rules.sessionProofDeadline = limits_.sessionProofDeadline;
    rules.https = settings_.tls.has_value();
    // The guard's check leaves lastUse alone, so merely connecting never keeps a session from
    // going stale.
    rules.liveSession = [sessions = sessions_.get()](const QByteArray& cookieHeader) {
        return sessions->find(sessionCookie(cookieHeader)).has_value();
    };
    QTcpServer* server = nullptr;
    if (settings_.tls) {
        auto* ssl = new GuardedSslServer(rules);
        ssl->setSslConfiguration(*settings_.tls);
        // Counts the connections of whichever guarded server was made. It is cleared again if
        // listening fails, so openConnections() then reports 0.
        openConnections_ = [ssl] { return ssl->openConnections(); };
        server = ssl;
    } else {
        auto* plain = new GuardedTcpServer(rules);
        openConnections_ = [plain] { return plain->openConnections(); };
        server = plain;
    }
    if (!server->listen(settings_.address.host, settings_.address.port)) {
        if (error)
            *error = server->errorString();
        delete server;
        openConnections_ = nullptr;
        return false;
    }
    // Only a listening server is bound and kept, so port() is 0 until then.
    http_->bind(server);
    listener_ = server;
    return true;
}

quint16 WebPanel::port() const
{
    return listener_ ? listener_->serverPort() : 0;
}

QUrl WebPanel::url() const
{
    control::ListenAddress shown = settings_.address;
    shown.port = port();
    // A wildcard bind is shown as its family's loopback address; a specific address is shown as it
    // is.
    if (shown.host == QHostAddress::AnyIPv4)
        shown.host = QHostAddress(QHostAddress::LocalHost);
    else if (shown.host == QHostAddress::AnyIPv6)
        shown.host = QHostAddress(QHostAddress::LocalHostIPv6);
    return QUrl((isSecure() ? QStringLiteral("https://") : QStringLiteral("http://")) + shown.toString() + u'/');
}

int WebPanel::sessionCount() const
{
    return sessions_->count();
}

int WebPanel::liveConnections() const
{
    return sockets_->count();
}

int WebPanel::openConnections() const
{
    return openConnections_ ? openConnections_() : 0;
}

QUrl WebPanel::reachableUrl() const
{
    const QHostAddress host = settings_.address.host;
    if (host != QHostAddress::AnyIPv4 && host != QHostAddress::AnyIPv6 && host != QHostAddress::Any)
        return url();
    // Otherwise, the host becomes the first IPv4 address that is neither loopback nor link-local,
    // on an interface that is up, running and not loopback. With none, the loopback URL stays.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol || e.ip().isLoopback() || e.ip().isLinkLocal())
                continue;
            QUrl u = url();
            u.setHost(e.ip().toString());
            return u;
        }
    }
    return url();
}

PairingOffer WebPanel::startPairing()
{
    const QString code = pairing_->codes.issue(pairing_->now());
    QUrl u = reachableUrl();
    // In the fragment: a browser never sends it, so no log or proxy keeps the code.
    u.setFragment(QStringLiteral("pair=") + code);
    return {u, code};
}

int WebPanel::pairingSecondsLeft() const
{
    const auto now = pairing_->now();
    const auto end = pairing_->codes.expiry(now);
    // Rounded up, so 0.2 s left shows as 1. With no code outstanding, the result is 0.
    return end ? int(std::chrono::ceil<std::chrono::seconds>(*end - now).count()) : 0;
}

namespace {
QString tokenSessionKey(const QByteArray& id)
{
    // An unpaired session's key is the first 16 hex digits of its id's SHA-256, so the list never
    // carries the cookie value.
    return QStringLiteral("s:") + QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(16));
}
QString deviceKey(const QString& id)
{
    return QStringLiteral("d:") + id;
}
}  // namespace

QList<SessionEntry> WebPanel::sessionList() const
{
    QList<SessionEntry> entries;
    QSet<QString> liveDevices;
    for (const Session& s : sessions_->list()) {
        SessionEntry e;
        e.paired = !s.pairedId.isEmpty();
        // A paired session is keyed by its device, so all sessions of one device share one key.
        e.key = e.paired ? deviceKey(s.pairedId) : tokenSessionKey(s.id);
        e.name = s.device;
        e.address = s.address;
        e.lastUse = s.lastUseAt;
        e.live = true;
        if (e.paired) {
            liveDevices.insert(s.pairedId);
            // The device list's current name wins over the one stored in the session.
            if (const auto d = pairing_->devices.byId(s.pairedId))
                e.name = d->name;
        }
        entries << e;
    }
    // Paired devices with no session in the store follow, so a device stays listed while its pages
    // are closed.
    for (const PairedDevice& d : pairing_->devices.list()) {
        if (liveDevices.contains(d.id))
            continue;
        entries << SessionEntry{deviceKey(d.id), d.name, d.address, d.lastUse, true, false};
    }
    return entries;
}

bool WebPanel::revoke(const QString& key)
{
    QList<QByteArray> ending;
    for (const Session& s : sessions_->list()) {
        // One key may match several sessions: every session of a paired device.
        if ((s.pairedId.isEmpty() ? tokenSessionKey(s.id) : deviceKey(s.pairedId)) == key)
            ending << s.id;
    }
    bool found = !ending.isEmpty();
    if (key.startsWith(u"d:"))
        found = pairing_->devices.remove(key.mid(2)) || found;
    for (const QByteArray& id : ending) {
        // Pages hear of the revocation before close() emits ended, which reaches them through
        // sessionEnded.
        sockets_->sessionRevoked(id);
        sessions_->close(id);
    }
    if (found)
        Q_EMIT sessionsChanged();
    return found;
}

bool WebPanel::renameDevice(const QString& key, const QString& name)
{
    // Only device keys can be renamed; the device id is the key without "d:".
    if (!key.startsWith(u"d:") || !pairing_->devices.rename(key.mid(2), name))
        return false;
    for (const Session& s : sessions_->list()) {
        // The device's live sessions take the trimmed name and keep their address.
        if (s.pairedId == key.mid(2))
            sessions_->describe(s.id, name.trimmed(), s.address, s.pairedId);
    }
    Q_EMIT sessionsChanged();
    return true;
}

void WebPanel::setLinkCommands(actions::LinkCommands* link)
{
    // The previous link's connections to this panel are cut, so its countdown no longer reaches
    // the sockets.
    if (auto* before = router_->linkCommands())
        before->disconnect(this);
    router_->setLinkCommands(link);
    if (link)
        connect(link, &actions::LinkCommands::retryCountdown, this, [this] { sockets_->linkChanged(); });
    sockets_->linkChanged();
}

void WebPanel::setPairingClock(std::function<std::chrono::steady_clock::time_point()> now)
{
    pairing_->now = std::move(now);
}

std::unique_ptr<WebPanel> startWebPanel(frontends::ClientActions& clients, const ConfigStore& config,
                                        const std::optional<QString>& listenOverride, WebRefusal* refusal)
{
    if (refusal)
        *refusal = {};
    WebRefusal why;
    auto settings = readWebSettings(config, listenOverride, &why);
    if (!settings) {
        if (refusal)
            *refusal = why;
        return nullptr;
    }
    // Copied before the settings move into the panel, for the message if listening fails.
    const control::ListenAddress address = settings->address;
    settings->devicesFile = PairedDevices::pathBeside(config.path());
    // No limits are passed, so the panel gets WebLimits' defaults.
    auto panel = std::make_unique<WebPanel>(clients, std::move(*settings));
    QString error;
    if (!panel->listen(&error)) {
        if (refusal)
            *refusal = {QStringLiteral("cannot listen on %1: %2").arg(address.toString(), error),
                        QStringLiteral("无法在 %1 上监听：%2").arg(address.toString(), error)};
        return nullptr;
    }
    return panel;
}

}  // namespace qv::web
