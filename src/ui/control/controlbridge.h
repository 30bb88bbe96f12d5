#pragma once

#include "control/controlserver.h"
#include "link/senders.h"
#include "plan/sequencer.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qv::ui {

// What the remote control reaches in the program: the window's own actions
// with its current settings.
struct ControlTargets {
    std::function<bool()> linkOpen;
    std::function<bool()> closing;  // the window is closing: nothing more is queued
    std::function<control::WallSize()> wallSize;
    // None when the signal-type box has no such entry.
    std::function<std::optional<PlanId>(const Selection&, const QString& signalType, int channel)> execute;
    std::function<PlanId(control::Verb, int scene)> scene;
    std::function<WallLink()> wallLink;
    std::function<PlanId(const Plan&)> play;
    std::function<void()> stop;
};

// Turns the commands of remote clients into the window's actions, queued in
// the one sequencer like the operator's, and tells each client when the
// actions it queued have played or were stopped.
class ControlBridge : public QObject {
    Q_OBJECT
public:
    ControlBridge(control::ListenAddress address, QByteArray token, Sequencer& sequencer, ControlTargets targets,
                  control::ServerLimits limits = {}, QObject* parent = nullptr);
    ~ControlBridge() override;

    bool start(QString* error);
    quint16 port() const { return server_->port(); }
    int clientCount() const { return server_->clientCount(); }

Q_SIGNALS:
    void clientCountChanged(int count);

private:
    QList<QByteArray> handle(control::ClientId client, const control::Command& command);
    std::optional<PlanId> run(const control::Command& command);
    QByteArray status() const;
    void planEnded(PlanId id, PlanOutcome outcome);
    int actionsWaiting(control::ClientId client) const;

    Sequencer& sequencer_;
    ControlTargets targets_;
    std::unique_ptr<control::ControlServer> server_;
    std::map<PlanId, control::ClientId> owners_;
    // Plans that ended while the command that queued them was still being
    // handled (a plan without pauses plays at once). Commands nest when a
    // message box runs its own event loop inside one.
    int handlingDepth_ = 0;
    std::map<PlanId, PlanOutcome> endedWhileHandling_;
};

QByteArray endReply(PlanId id, PlanOutcome outcome);

}  // namespace qv::ui
