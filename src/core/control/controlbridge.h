#pragma once

#include "control/controlserver.h"
#include "frontends/clientactions.h"

#include <QObject>

#include <memory>

namespace qv::control {

// Turns the commands of remote clients into the operator's actions, queued
// in the one sequencer like the window's own, and tells each client when
// the actions it queued have played or were stopped. What a client may have
// waiting, and what goes when it leaves, the front ends' shared account
// decides. No window needed: a server without one runs it too.
class ControlBridge : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRemoteBacklog = frontends::ClientActions::kMaxFromAllClients;

    ControlBridge(ListenAddress address, QByteArray token, frontends::ClientActions& clients, ServerLimits limits = {},
                  QObject* parent = nullptr);
    ~ControlBridge() override;

    bool start(QString* error);
    quint16 port() const { return server_->port(); }
    int clientCount() const { return server_->clientCount(); }
    ControlServer& server() const { return *server_; }
    // Without them `browse`, `cycle`, `schedule` and `timed` are refused.
    void setTimedCommands(actions::TimedCommands* timed) { timed_ = timed; }

Q_SIGNALS:
    void clientCountChanged(int count);

private:
    QList<QByteArray> handle(ClientId client, const Command& command);
    actions::Queued run(const Command& command);
    QByteArray status() const;
    QByteArray timedStatus() const;
    QList<QByteArray> switchTimed(ClientId client, const Command& command);
    actions::ClientIdentity identity(ClientId client) const;
    void actionEnded(const frontends::Asker& asker, PlanId id, PlanOutcome outcome);

    frontends::ClientActions& clients_;
    actions::FrontEndActions& actions_;
    std::unique_ptr<ControlServer> server_;
    actions::TimedCommands* timed_ = nullptr;
};

QByteArray endReply(PlanId id, PlanOutcome outcome);

}  // namespace qv::control
