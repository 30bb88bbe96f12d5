#pragma once

#include "frontends/clientactions.h"
#include "frontends/refusal.h"
#include "weblimits.h"
#include "websettings.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;

namespace qv {
class ConfigStore;
namespace actions {
class LinkCommands;
}
}  // namespace qv

namespace qv::web {

class ActionRouter;
class PanelHttp;
class PanelSockets;
class SessionStore;
struct Pairing;

// A code for the window's QR code: the page's address with the code in it.
struct PairingOffer {
    QUrl url;
    QString code;
};

// A session as the window lists it.
struct SessionEntry {
    QString key;      // what revoke() and rename() take
    QString name;     // the paired device's name, or the kind of browser
    QString address;
    QDateTime lastUse;
    bool paired = false;
    bool live = false;  // held now (a paired device's may be only in the file)
};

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

    // Where a tablet finds the page: the address listened on, or this
    // machine's first network address when it listens on all.
    QUrl reachableUrl() const;
    // A new one-time code (the one before is void), valid two minutes.
    PairingOffer startPairing();
    // Seconds the code of the moment is still good for; 0: none.
    int pairingSecondsLeft() const;
    QList<SessionEntry> sessionList() const;
    // Ends the session at once (its pages go back to the login); a paired
    // device is forgotten, its cookie good for nothing from now on.
    bool revoke(const QString& key);
    bool renameDevice(const QString& key, const QString& name);
    // The page opens and closes the link through these; null: it cannot.
    void setLinkCommands(actions::LinkCommands* link);
    // Tests give the pairing codes a clock of their own.
    void setPairingClock(std::function<std::chrono::steady_clock::time_point()> now);

Q_SIGNALS:
    void sessionCountChanged(int count);
    // A session or a paired device came, went or was renamed.
    void sessionsChanged();

private:
    WebSettings settings_;
    WebLimits limits_;
    std::unique_ptr<Pairing> pairing_;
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
