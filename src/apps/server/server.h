#pragma once

#include "frontends.h"
#include "posix/servicemanager.h"
#include "serveroptions.h"
#include "startretry.h"

#include <QObject>

#include <memory>

namespace qv {
class Engine;
}

namespace qv::server {

// The program without a window: the engine with the wall's link and the
// timed functions, the remote control and the web panel. What the window
// would show in a box goes to stderr, one line with the time, and to the
// action journal.
class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(ServerOptions options, QObject* parent = nullptr);
    ~Server() override;

    // Loads the settings as the window's first show does, opens the link and
    // starts the front ends; systemd hears READY=1 once they listen.
    void start();
    // SIGTERM and SIGINT: the front ends close, the closing sequence runs
    // without questions, then finished(0).
    void stop(int signalNumber);
    // SIGHUP: cfg.ini again. The engine reopens the link only if its
    // settings changed; a front end whose section changed starts again.
    void reload();

Q_SIGNALS:
    void finished(int exitStatus);

private:
    void say(const QString& text);
    // A line on stderr alone (what the window's status bar shows).
    void note(const QString& text);
    void journal(const QString& action, const QString& outcome);
    void startFrontEnds();

    ServerOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<StartRetry> startRetry_;
    posix::ServiceManager service_;
    std::unique_ptr<frontends::ClientActions> clients_;
    std::unique_ptr<control::ControlBridge> remoteControl_;
    std::unique_ptr<web::WebPanel> webPanel_;
    QStringList remoteControlSettings_;
    QStringList webPanelSettings_;
    bool stopping_ = false;
};

}  // namespace qv::server
