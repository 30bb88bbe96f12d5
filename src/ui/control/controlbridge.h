#pragma once

#include "actions/frontendactions.h"
#include "control/controlserver.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>

namespace qv::ui {

// Turns the commands of remote clients into the operator's actions, queued
// in the one sequencer like the window's own, and tells each client when
// the actions it queued have played or were stopped. A client's waiting
// actions go when it leaves; remote clients together keep at most
// kMaxRemoteBacklog actions waiting, so reconnecting never builds a backlog
// of hours.
class ControlBridge : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRemoteBacklog = 64;

    ControlBridge(control::ListenAddress address, QByteArray token, actions::FrontEndActions& actions,
                  control::ServerLimits limits = {}, QObject* parent = nullptr);
    ~ControlBridge() override;

    bool start(QString* error);
    quint16 port() const { return server_->port(); }
    int clientCount() const { return server_->clientCount(); }
    control::ControlServer& server() const { return *server_; }

Q_SIGNALS:
    void clientCountChanged(int count);

private:
    QList<QByteArray> handle(control::ClientId client, const control::Command& command);
    actions::Queued run(const control::Command& command);
    QByteArray status() const;
    void actionEnded(PlanId id, PlanOutcome outcome);
    void clientGone(control::ClientId client);
    int actionsWaiting(control::ClientId client) const;

    actions::FrontEndActions& actions_;
    std::unique_ptr<control::ControlServer> server_;
    std::map<PlanId, control::ClientId> owners_;
    // Plans that ended while the command that queued them was still being
    // handled (a plan without pauses plays at once).
    int handlingDepth_ = 0;
    std::map<PlanId, PlanOutcome> endedWhileHandling_;
};

QByteArray endReply(PlanId id, PlanOutcome outcome);

}  // namespace qv::ui
