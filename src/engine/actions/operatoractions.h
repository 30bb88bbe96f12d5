#pragma once

#include "actions/actionlabel.h"
#include "actions/runtracker.h"
#include "actions/stoppolicy.h"
#include "actions/frontendactions.h"
#include "actions/windowroles.h"
#include "link/senders.h"
#include "matrix/switchcontext.h"
#include "plan/sequencer.h"
#include "scenes/sceneplans.h"
#include "wall/loopthrough.h"

#include <QHash>

#include <functional>
#include <optional>

namespace qv {
class ConfigStore;
class LinkController;
struct AppState;
struct CommSettings;
namespace actions {
class ActionJournal;
}
namespace matrix {
class OutputMaps;
struct MatrixSettings;
}  // namespace matrix
namespace wall {
class WallCells;
}
}  // namespace qv

namespace qv {

// Where the link state comes from (the link session).
class LinkStateSource {
public:
    virtual ~LinkStateSource() = default;
    virtual actions::LinkState linkState() const = 0;
};

struct OperatorActionsDeps {
    Sequencer& sequencer;
    LinkController& link;
    AppState& state;
    ConfigStore& config;
    CommSettings& comm;
    matrix::MatrixSettings& matrixSettings;
    matrix::OutputMaps& maps;
    wall::WallCells& wall;
    actions::ActionJournal* journal = nullptr;  // null: nothing is journaled
};

// The one place where operator actions happen, whoever asks: the window's
// buttons, the remote control, the web panel, the timed functions. Each
// action takes its inputs explicitly plus the settings as they stand, builds
// its plan and hands it to the run tracker (queued, journaled, ended once);
// stops go through the stop policy.
// What an action did reaches the window through signals: the grid's cells
// (when the wall frame goes out), the source panel's boxes, the scene list.
class OperatorActions : public actions::FrontEndActions {
    Q_OBJECT
public:
    using StopReason = qv::StopReason;

    explicit OperatorActions(OperatorActionsDeps deps, QObject* parent = nullptr);
    ~OperatorActions() override;

    // The window's parts, handed over once they exist.
    void setSourceChoices(SourceChoices* source) { source_ = source; }
    void setSystemConfiguration(SystemConfiguration* system) { system_ = system; }
    void setLinkStateSource(LinkStateSource* link) { linkSource_ = link; }
    // From the close request on, front ends queue nothing more.
    void setClosing(bool closing) { closing_ = closing; }
    bool closing() const { return closing_; }

    // ---- The window's actions, with every input explicit -----------------
    PlanId execute(const ExecuteRequest& request, actions::Origin origin);
    PlanId loopThrough(const wall::LoopThroughSnapshot& inputs, actions::Origin origin);
    PlanId runScene(actions::SceneOp op, int scene, actions::Origin origin);
    // A unit command to a block with the shared addressing rules (front-end
    // addressing, the one-shot override flag), as the window's buttons send.
    PlanId sendToSelection(const Selection& selection, int command, int value, actions::Origin origin);
    // A plan a page or a timed function built itself; a browse or a cycle
    // names the matrix outputs it switches, so that their units show the input.
    PlanId run(const Plan& plan, const ActionLabel& label, actions::Origin origin,
               const QList<matrix::OutputSwitch>& switches = {});
    // Builds with the shared addressing for this block and hands back the override flag it used.
    PlanId runAddressed(const Selection& selection, const std::function<Plan(const WallLink&, Addressing&)>& build,
                        const ActionLabel& label, actions::Origin origin);
    // Stops what plays and what waits; returns how far it got ("已停止：…"),
    // which the progress display and the command log show. Empty when idle.
    // Inside an uncuttable stretch (the firmware upgrade) only a lost link
    // stops at once: otherwise what waits goes now, the stretch is played
    // to its end, and the returned text says so.
    QString stopAll(StopReason reason, actions::Origin origin = actions::Origin::Window);
    // An uncuttable stretch is being played.
    bool uncuttableUnderWay() const;
    // What a lost link now leaves unfinished, for its message; empty outside a stretch.
    QString cutMessage() const;
    // Drops what waits (the window closing); the plan under way goes on.
    void dropWaiting(StopReason reason);
    // A line in the journal for something that queued no plan (a refused login).
    void note(actions::Origin origin, const QString& action, const QString& outcome);

    // What plan builders read now.
    WallLink wallLink() const;
    Addressing addressing(const Selection& selection) const;
    void addressingUsed(const Addressing& used);
    // The matrix switch, browse and cycle: the signal type of the last execute.
    matrix::SwitchContext switchContext() const;
    // Scene save, recall, browse and cycle: the signal type the list shows.
    matrix::SwitchContext sceneSwitchContext() const;
    scenes::SceneInputs sceneInputs() const;
    bool isPending(PlanId id) const;
    bool linkOpen() const;
    wall::ModelViews models() const;
    // What a queued or playing plan is called; none once it has ended.
    std::optional<ActionLabel> labelOf(PlanId id) const;

    // ---- Front ends -------------------------------------------------------
    actions::Queued execute(const Selection& selection, const QString& signalType, int channel,
                            actions::Origin origin) override;
    actions::Queued scene(actions::SceneOp op, int n, actions::Origin origin) override;
    actions::Queued power(bool on, actions::Origin origin) override;
    actions::Queued unitCommand(const Selection& selection, int command, int value, actions::Origin origin) override;
    void stop(actions::Origin origin) override;
    bool cancel(PlanId id) override;
    void loginRefused(actions::Origin origin, const QString& peer, int times = 1) override;
    actions::WallView wall() const override;
    WallSize wallSize() const override;
    actions::SourceView source() const override;
    QStringList sceneNames() const override;
    actions::LinkState linkState() const override;
    actions::ProgressView progress() const override;
    QList<actions::JournalEntry> journalTail(int n) const override;
    int language() const override;

    // The parts that change what the views show say so through these.
    void notifySourceChanged() { Q_EMIT sourceChanged(); }
    void notifySceneNamesChanged() { Q_EMIT sceneNamesChanged(); }
    void notifyLinkStateChanged()
    {
        matrixNoted_.clear();  // a browse's note is said again on the link as it is now
        Q_EMIT linkStateChanged(linkState());
    }
    void notifyLanguageChanged() { Q_EMIT languageChanged(language()); }
    // A timed function's recall put scene n in the window's list.
    void notifySceneChosen(int n) { Q_EMIT sceneChosen(n); }

Q_SIGNALS:
    // An execute is being queued: the source panel shows its choice when another
    // front end made it (stored with the save that follows the execute's play).
    void executed(const qv::ExecuteRequest& request, qv::actions::Origin origin);
    // A plan's own error (a field that is no number), once, when the plan is
    // queued: the window shows it after whatever handler queued it has returned,
    // in a box only when the window's own controls asked.
    void errorToShow(const QString& message, qv::actions::Origin origin);
    // How far a stop got: counted, then said.
    void stoppedCounts(const qv::StopCounts& counts);
    void stopped(const QString& summary);
    // A stop waits for the uncuttable stretch under way: why, for the progress display.
    void stopWaiting(const QString& text);
    // The uncuttable stretch under way has ended.
    void uncuttableEnded();
    // A line for the command log (the journal's own trouble).
    void logLine(const QString& text);
    // A short word for the status bar: an execute whose matrix part went
    // nowhere, an action refused because nothing it sends could go out.
    void statusNote(const QString& text);

private:
    using Running = RunningAction;

    PlanId enqueue(const Plan& plan, const ActionLabel& label, actions::Origin origin, Running running = {});
    std::optional<actions::Queued> refusal(actions::Origin origin, const QString& action);
    // Why an execute with matrix linkage switches no matrix on this link; empty when it does.
    QString matrixNotSwitched(const Plan& plan, const QString& signalName) const;
    // The units the output (an index) feeds through the current output map.
    QList<QPoint> unitsOfOutput(int output) const;
    // Why a write to this matrix port goes nowhere now.
    wall::KnowledgeReason whyNotReached(PortId port) const;
    // A plan with writes while the link is closed: refused before it queues, with a notice.
    bool refusedForNothingToSend(const Plan& plan, const ActionLabel& label, actions::Origin origin);

    OperatorActionsDeps d_;
    SourceChoices* source_ = nullptr;
    SystemConfiguration* system_ = nullptr;
    LinkStateSource* linkSource_ = nullptr;
    bool closing_ = false;
    RunTracker runs_;
    StopPolicy stops_;
    // The reason a browse's or a cycle's steps were last said to leave the matrix unswitched.
    QHash<QString, wall::KnowledgeReason> matrixNoted_;
};

// The first step of a plan that writes to the wall (serial or network).
int firstWallWrite(const Plan& plan);

}  // namespace qv
