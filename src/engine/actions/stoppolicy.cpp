/*
 * Stops plans on request, choosing between cutting at once and waiting for an uncuttable stretch
 * to end, and summarizes how far the stopped plan got. Every drop goes through
 * RunTracker::dropping, so the journal line carries the stop's reason text. A stop during a
 * stretch records a WaitingStop. When the sequencer signals that the stretch has ended,
 * stretchEnded emits the counts and summary and drops the current plan. Repeated stops during one
 * stretch merge into the same WaitingStop.
 */
#include "actions/stoppolicy.h"

#include "actions/runtracker.h"
#include "session/appstate.h"

namespace qv {

StopPolicy::StopPolicy(Sequencer& sequencer, RunTracker& runs, const AppState& state, QObject* parent)
    : QObject(parent)
    , sequencer_(sequencer)
    , runs_(runs)
    , state_(state)
{
    connect(&sequencer_, &Sequencer::uncuttableEnded, this, &StopPolicy::stretchEnded);
}

QString StopPolicy::stopText(StopReason reason, actions::Origin origin)
{
    switch (reason) {
    case StopReason::Operator:
        // Stops from the window read plainly; any other origin adds its name in parentheses.
        return origin == actions::Origin::Window ? QStringLiteral("stop pressed")
                                                 : QStringLiteral("stop pressed (%1)").arg(actions::originName(origin));
    case StopReason::LinkClosed: return QStringLiteral("link closed");
    case StopReason::LinkLost: return QStringLiteral("link lost");
    case StopReason::Closing: return QStringLiteral("program closing");
    }
    return {};
}

void StopPolicy::dropWaiting(StopReason reason)
{
    // The reason is always journaled with the Window origin, whoever closed.
    runs_.dropping(stopText(reason, actions::Origin::Window), [this] { sequencer_.dropQueued(); });
}

bool StopPolicy::uncuttableUnderWay() const
{
    return sequencer_.uncuttable() != nullptr;
}

QString StopPolicy::cutMessage() const
{
    const Step* stretch = sequencer_.uncuttable();
    if (!stretch)
        return {};
    return state_.english()
               ? QStringLiteral("The firmware upgrade was interrupted: it did not finish on %1.").arg(stretch->english)
               : QStringLiteral("固件升级被中断：%1的升级未完成。").arg(stretch->text);
}

QString StopPolicy::stopAll(StopReason reason, actions::Origin origin)
{
    const bool en = state_.english();
    // A lost link is excluded here, so it always cuts, even inside a stretch.
    if (reason != StopReason::LinkLost && uncuttableUnderWay()) {
        // Units left between the upgrade's steps do not start again.
        const int queued = sequencer_.pendingPlans();
        runs_.dropping(stopText(reason, origin), [this] { sequencer_.stop(); });
        // The first stop keeps its reason and origin; later ones only add their counts. Example: a
        // stop with 2 queued, then another with 1, gives queued 3.
        if (!waitingStop_)
            waitingStop_ = WaitingStop{reason, origin, queued};
        else
            waitingStop_->queued += queued;
        const QString text = en ? QStringLiteral("The firmware upgrade cannot be cut: it stops once its last command has gone out")
                                : QStringLiteral("固件升级不能中途停止：升级命令全部发出后停止");
        Q_EMIT logLine(text);
        Q_EMIT stopWaiting(text);
        return text;
    }
    // All of these are read before cut(), so they describe the state at the moment of the stop.
    const QString cut = reason == StopReason::LinkLost ? cutMessage() : QString();
    const bool busy = sequencer_.isBusy();
    const PlanTally t = runs_.currentTally();
    const int queued = sequencer_.pendingPlans();
    runs_.dropping(stopText(reason, origin), [this] { sequencer_.cut(); });
    // A cut replaces any stop still waiting for a stretch.
    waitingStop_.reset();
    // When idle, nothing is announced and the result is empty.
    if (!busy)
        return {};
    QString text = stopSummary(reason, t, queued);
    if (!cut.isEmpty())
        text += (en ? QStringLiteral(". ") : QStringLiteral("。")) + cut;
    Q_EMIT stoppedCounts(StopCounts{reason, t, queued});
    Q_EMIT stopped(text);
    return text;
}

void StopPolicy::stretchEnded()
{
    Q_EMIT uncuttableEnded();
    // With no waiting stop, or a sequencer already idle, only the forwarded signal goes out.
    if (!waitingStop_ || !sequencer_.isBusy())
        return;
    const WaitingStop w = *std::exchange(waitingStop_, std::nullopt);
    const PlanTally t = runs_.currentTally();
    // Only the upgrade ends here: what was asked for after the stop still plays.
    Q_EMIT stoppedCounts(StopCounts{w.reason, t, w.queued});
    Q_EMIT stopped(stopSummary(w.reason, t, w.queued));
    // The counts and summary are emitted before the current plan is dropped, so they describe it
    // as it stood.
    runs_.dropping(stopText(w.reason, w.origin), [this] { sequencer_.dropCurrent(); });
}

QString StopPolicy::stopSummary(StopReason reason, const PlanTally& t, int queued) const
{
    const bool en = state_.english();
    QString text;
    switch (reason) {
    case StopReason::Operator:
    case StopReason::Closing: text = en ? QStringLiteral("Stopped") : QStringLiteral("已停止"); break;
    case StopReason::LinkClosed:
        text = en ? QStringLiteral("Link closed, sending stopped") : QStringLiteral("连接已关闭，发送已停止");
        break;
    case StopReason::LinkLost:
        text = en ? QStringLiteral("Link lost, sending stopped") : QStringLiteral("连接中断，发送已停止");
        break;
    }
    // Example: Operator, English, wall 3 of 5, no matrix writes, 2 queued gives "Stopped: 3 of 5
    // wall commands sent; 2 queued action(s) dropped".
    text += en ? QStringLiteral(": %1 of %2 wall commands sent").arg(t.wallDone).arg(t.wallTotal)
               : QStringLiteral("：屏幕命令已发送 %1/%2 条").arg(t.wallDone).arg(t.wallTotal);
    if (t.matrixTotal > 0)
        text += en ? QStringLiteral(", %1 of %2 matrix commands").arg(t.matrixDone).arg(t.matrixTotal)
                   : QStringLiteral("，矩阵命令 %1/%2 条").arg(t.matrixDone).arg(t.matrixTotal);
    if (queued > 0)
        text += en ? QStringLiteral("; %1 queued action(s) dropped").arg(queued)
                   : QStringLiteral("；%1 个排队的操作已取消").arg(queued);
    return text;
}

}  // namespace qv
