#pragma once

#include "frontends/clientactions.h"
#include "frontends/refusal.h"
#include "weblimits.h"
#include "websettings.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;

namespace qv {
class ConfigStore;
}

namespace qv::web {

class ActionRouter;
class PanelHttp;
class PanelSockets;
class SessionStore;

// The operator panel for tablets and phones, served on the caller's event
// loop: the page, its login, and its live connection to the actions.
class WebPanel : public QObject {
    Q_OBJECT
public:
    WebPanel(frontends::ClientActions& clients, WebSettings settings, WebLimits limits = {}, QObject* parent = nullptr);
    ~WebPanel() override;

    // False with the reason when the address cannot be listened on.
    bool listen(QString* error);
    quint16 port() const;
    // Where a browser finds the page: http://127.0.0.1:8080/
    QUrl url() const;
    bool isSecure() const { return settings_.tls.has_value(); }
    int sessionCount() const;
    // Pages with an open WebSocket.
    int liveConnections() const;
    // TCP connections of every kind, as counted against the cap.
    int openConnections() const;

Q_SIGNALS:
    void sessionCountChanged(int count);

private:
    WebSettings settings_;
    WebLimits limits_;
    std::unique_ptr<SessionStore> sessions_;
    std::unique_ptr<ActionRouter> router_;
    std::unique_ptr<PanelHttp> http_;
    std::unique_ptr<PanelSockets> sockets_;
    QTcpServer* listener_ = nullptr;  // owned by http_
    std::function<int()> openConnections_;
};

// How the terminal names it.
inline const QString kWebPanelName = QStringLiteral("web panel");

// Starts the panel when `--web` (the override) or cfg.ini's [web] listen
// names an address. Null when it is off (the refusal stays empty) or cannot
// start (the refusal says why; the program runs without the panel).
std::unique_ptr<WebPanel> startWebPanel(frontends::ClientActions& clients, const ConfigStore& config,
                                        const std::optional<QString>& listenOverride, WebRefusal* refusal);

}  // namespace qv::web
