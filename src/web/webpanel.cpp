#include "webpanel.h"

#include "actionrouter.h"
#include "connectionguard.h"
#include "panelhttp.h"
#include "panelsockets.h"
#include "sessionstore.h"

#include <QWebSocket>

namespace qv::web {

WebPanel::WebPanel(frontends::ClientActions& clients, WebSettings settings, WebLimits limits, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , limits_(limits)
{
    const bool https = settings_.tls.has_value();
    sessions_ = std::make_unique<SessionStore>(limits_.maxSessions, limits_.sessionIdle);
    router_ = std::make_unique<ActionRouter>(clients);
    http_ = std::make_unique<PanelHttp>(clients.actions(), *sessions_, *router_, settings_.token, limits_, https);
    sockets_ = std::make_unique<PanelSockets>(clients.actions(), *sessions_, *router_, limits_);

    connect(http_.get(), &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (http_->hasPendingWebSocketConnections())
            sockets_->accept(http_->nextPendingWebSocketConnection());
    });
    connect(sessions_.get(), &SessionStore::ended, this, [this](const QByteArray& id) {
        router_->sessionEnded(id);
        sockets_->sessionEnded(id);
    });
    connect(sessions_.get(), &SessionStore::countChanged, this, &WebPanel::sessionCountChanged);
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
    rules.maxRequestBytes = limits_.maxBodyBytes + limits_.maxHeaderBytes;
    rules.idle = limits_.requestIdle;
    QTcpServer* server = nullptr;
    if (settings_.tls) {
        auto* ssl = new GuardedSslServer(rules);
        ssl->setSslConfiguration(*settings_.tls);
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
    const control::ListenAddress address = settings->address;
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
