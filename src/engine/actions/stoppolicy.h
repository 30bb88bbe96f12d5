#pragma once

#include "actions/origin.h"
#include "plan/sequencer.h"

#include <QObject>

#include <optional>

namespace qv {

struct AppState;
class RunTracker;

enum class StopReason { Operator, LinkClosed, LinkLost, Closing };

// How far a stop got, counted, for views that say it in fewer words than the summary.
struct StopCounts {
    StopReason reason = StopReason::Operator;
    PlanTally tally;  // of the plan that was under way
    int queued = 0;   // queued actions dropped with it
    bool operator==(const StopCounts&) const = default;
};

// How what plays and what waits is stopped, whoever asks: at once, except
// inside an uncuttable stretch (the firmware upgrade), which only a lost
// link cuts; any other stop drops what waits now and the stretch's plan
// once its stretch has ended. Says how far it got.
class StopPolicy : public QObject {
    Q_OBJECT
public:
    StopPolicy(Sequencer& sequencer, RunTracker& runs, const AppState& state, QObject* parent = nullptr);

    // How far it got ("已停止：…"); empty when idle.
    QString stopAll(StopReason reason, actions::Origin origin);
    // Drops what waits (the window closing); the plan under way goes on.
    void dropWaiting(StopReason reason);
    bool uncuttableUnderWay() const;
    // What a lost link now leaves unfinished; empty outside a stretch.
    QString cutMessage() const;
    // "stop pressed (remote)", "link lost", ...: why the journal says an action stopped.
    static QString stopText(StopReason reason, actions::Origin origin);

Q_SIGNALS:
    // Just before stopped(), the same stop counted.
    void stoppedCounts(const qv::StopCounts& counts);
    void stopped(const QString& summary);
    void stopWaiting(const QString& text);
    void uncuttableEnded();
    void logLine(const QString& text);

private:
    void stretchEnded();
    QString stopSummary(StopReason reason, const PlanTally& t, int queued) const;

    Sequencer& sequencer_;
    RunTracker& runs_;
    const AppState& state_;
    // A stop that waits for the end of an uncuttable stretch.
    struct WaitingStop {
        StopReason reason;
        actions::Origin origin;
        int queued;  // dropped when it was asked for
    };
    std::optional<WaitingStop> waitingStop_;
};

}  // namespace qv
