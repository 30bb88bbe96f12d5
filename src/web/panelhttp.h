#pragma once

#include "actionrouter.h"
#include "pagefiles.h"
#include "frontends/loginthrottle.h"
#include "frontends/tokenchecks.h"
#include "weblimits.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>

#include <optional>

namespace qv::web {

class SessionStore;
struct Pairing;

// The page and the requests around it: the login, the logout, the session's
// CSRF value and actions for scripts, and the gate to the WebSocket, over
// which live updates and the page's own actions go.
class PanelHttp : public QAbstractHttpServer {
    Q_OBJECT
public:
    PanelHttp(actions::FrontEndActions& actions, frontends::TokenChecks& tokenChecks, SessionStore& sessions,
              ActionRouter& router, Pairing& pairing, QByteArray token, const WebLimits& limits, bool https,
              QObject* parent = nullptr);

    // This run of the program: a page whose session is gone can tell a restart from an end.
    const QByteArray& instance() const { return instance_; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using Status = QHttpServerResponder::StatusCode;
    struct Reply;
    static bool isUpgrade(const QHttpServerRequest& request);
    // Why a WebSocket may not open; none when it may.
    std::optional<std::pair<Status, QString>> upgradeRefusal(const QHttpServerRequest& request) const;
    void send(const QHttpServerRequest& request, QTcpSocket* socket, const Reply& reply);
    void route(const QHttpServerRequest& request, Reply& reply);
    void session(const QHttpServerRequest& request, Reply& reply);
    void login(const QHttpServerRequest& request, Reply& reply);
    void logout(const QHttpServerRequest& request, Reply& reply);
    void pair(const QHttpServerRequest& request, Reply& reply);
    // Who asks for a session, as the request said it.
    struct Opening;
    static Opening openingOf(const QHttpServerRequest& request);
    // Compares the token when the program's budget of comparisons has room,
    // or puts the login off (in the reply) until then.
    void attemptLogin(const Opening& opening, const QByteArray& token, Reply& reply);
    void attemptLater(QTcpSocket* socket, const Opening& opening, const QByteArray& token,
                      std::chrono::milliseconds wait);
    // The session's start, the same for the token and a pairing code.
    void opened(const Opening& opening, Reply& reply, bool paired);
    // The origin and the throttle, before a token or a code is compared; false: refused.
    bool mayTry(const QHttpServerRequest& request, Reply& reply);
    void action(const QHttpServerRequest& request, Reply& reply);
    // The session of a change that came over plain HTTP: cookie and CSRF header both right.
    std::optional<QByteArray> changingSession(const QHttpServerRequest& request, Reply& reply);
    // A paired device's cookie outlives the browser's own restarts.
    QByteArray cookie(const QByteArray& value, bool clear, bool lasting = false) const;
    // The reply as bytes, for one written after its request was handled.
    QByteArray closingReply(const Reply& reply) const;

    actions::FrontEndActions& actions_;
    frontends::TokenChecks& tokenChecks_;
    SessionStore& sessions_;
    ActionRouter& router_;
    Pairing& pairing_;
    QByteArray token_;
    QByteArray instance_;
    WebLimits limits_;
    bool https_;
    frontends::LoginThrottle throttle_;
    PageFiles pages_;
};

}  // namespace qv::web
