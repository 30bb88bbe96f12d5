/*
 * Turns each operator request into a plan, names it with an ActionLabel and queues it through
 * enqueue on the RunTracker. Requests come from the window, the remote control, the web panel or
 * timed functions. Front-end entry points first pass refusal, which checks closing and a closed
 * link, then check their inputs and call the window-level builders. Builders read and write the
 * AppState held in d_: addressing and switchContext read selectionOverride and currentSignalName,
 * and after the build the flag is written back. Stops go to the StopPolicy. The constructor
 * forwards every tracker and stop signal as this object's own.
 */
#include "actions/operatoractions.h"

#include "actions/actionjournal.h"
#include "actions/unitwatches.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "link/commsettings.h"
#include "link/linkcontroller.h"
#include "matrix/family.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "wall/wallcells.h"
#include "wall/wallgrid.h"

#include <QTimer>

#include <algorithm>

namespace qv {

using actions::Origin;
using actions::Queued;
using actions::SceneOp;

namespace {

QString selectionText(const Selection& s)
{
    // Gives "left,top:right,bottom", for example "1,1:3,2".
    return QStringLiteral("%1,%2:%3,%4").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom);
}

QString blockSize(const Selection& s)
{
    // abs lets reversed corners count the same: left 3 and right 1 still give 3 columns, so
    // 1,1:3,2 gives "3 × 2".
    return QStringLiteral("%1 × %2").arg(std::abs(s.right - s.left) + 1).arg(std::abs(s.bottom - s.top) + 1);
}

QString byteText(int value)
{
    // For 10, arg gives "0x0a", toUpper gives "0X0A", and the replace restores the lower-case
    // prefix: "0x0A".
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"),
                                                                                        QLatin1String("0x"));
}

}  // namespace

// Returns the index of the first write to the Wall or Net port, or -1 when the plan has none;
// callers store it as running.wallStep.
int firstWallWrite(const Plan& plan)
{
    const auto& steps = plan.steps();
    for (int k = 0; k < steps.size(); ++k) {
        if (steps[k].kind == Step::Kind::Write && (steps[k].port == PortId::Wall || steps[k].port == PortId::Net))
            return k;
    }
    return -1;
}

// runs_ is declared before stops_, so it is built first; stops_ takes a reference to runs_, so
// that member order has to stay.
OperatorActions::OperatorActions(OperatorActionsDeps deps, QObject* parent)
    : FrontEndActions(parent)
    , d_(deps)
    , runs_(d_.sequencer, d_.state, d_.journal)
    , stops_(d_.sequencer, runs_, d_.state)
{
    connect(&runs_, &RunTracker::actionEnded, this, &OperatorActions::actionEnded);
    connect(&runs_, &RunTracker::progressChanged, this, &OperatorActions::progressChanged);
    connect(&runs_, &RunTracker::journalAppended, this, &OperatorActions::journalAppended);
    connect(&runs_, &RunTracker::errorToShow, this, &OperatorActions::errorToShow);
    // A journal that cannot be written becomes a log line in the current language; the action
    // itself goes on.
    connect(&runs_, &RunTracker::journalFailed, this, [this](const QString& why) {
        Q_EMIT logLine(d_.state.english() ? QStringLiteral("Warning: the action journal cannot be written (%1)").arg(why)
                                          : QStringLiteral("警告：操作日志无法写入（%1）").arg(why));
    });
    connect(&stops_, &StopPolicy::stoppedCounts, this, &OperatorActions::stoppedCounts);
    connect(&stops_, &StopPolicy::stopped, this, &OperatorActions::stopped);
    connect(&stops_, &StopPolicy::stopWaiting, this, &OperatorActions::stopWaiting);
    connect(&stops_, &StopPolicy::uncuttableEnded, this, &OperatorActions::uncuttableEnded);
    connect(&stops_, &StopPolicy::logLine, this, &OperatorActions::logLine);
    // Lets the tracker ask whether the link reaches a port and, when it does not, which
    // KnowledgeReason to give.
    runs_.setPortReach({[this](PortId port) { return d_.link.reaches(port); },
                        [this](PortId port) { return whyNotReached(port); }});
    // A browse or a cycle says once that its steps switch no matrix, not at every step.
    connect(&runs_, &RunTracker::matrixNotSwitched, this, [this](const QString& origin, wall::KnowledgeReason why) {
        // Only browse and cycle origins are noted here; an execute states its own reason through
        // matrixNotSwitched.
        if (origin != actions::originName(Origin::Browse) && origin != actions::originName(Origin::Cycle))
            return;
        // A reason already said for this origin is skipped and a changed reason is said again.
        // notifyLinkStateChanged clears the map, so the note can come back after a link change.
        if (matrixNoted_.value(origin, wall::KnowledgeReason::None) == why)
            return;
        matrixNoted_.insert(origin, why);
        Q_EMIT statusNote(wall::knowledgeReasonText(why, 0, d_.state.english()));
    });
    // A resize is handled the same as a content change, because both re-emit wallChanged.
    connect(&d_.wall, &wall::WallCells::changed, this, &OperatorActions::wallChanged);
    connect(&d_.wall, &wall::WallCells::resized, this, &OperatorActions::wallChanged);
}

OperatorActions::~OperatorActions() = default;

// ---- What builders read ------------------------------------------------------

WallLink OperatorActions::wallLink() const
{
    // The link description depends on whether the super administrator flag is set.
    return d_.link.wallLink(d_.state.superAdministrator);
}

Addressing OperatorActions::addressing(const Selection& selection) const
{
    // Builders may change overrideFlag on this copy. The order is addressing, then build, then
    // addressingUsed, which stores the flag back so a one-shot override is used up.
    Addressing a;
    a.selection = selection;
    a.backEnd = d_.state.backEnd;
    a.overrideFlag = d_.state.selectionOverride;
    return a;
}

void OperatorActions::addressingUsed(const Addressing& used)
{
    d_.state.selectionOverride = used.overrideFlag;
}

matrix::SwitchContext OperatorActions::switchContext() const
{
    matrix::SwitchContext sc;
    sc.settings = d_.matrixSettings;
    sc.signalName = d_.state.currentSignalName;
    sc.link = wallLink();
    // Without a source panel, channelPosition and channelText keep their defaults; otherwise the
    // panel's 1-based channel becomes a 0-based position.
    if (source_) {
        const actions::SourceView v = source_->view();
        sc.channelPosition = v.channel - 1;
        sc.channelText = v.channelText;
    }
    return sc;
}

matrix::SwitchContext OperatorActions::sceneSwitchContext() const
{
    matrix::SwitchContext sc = switchContext();
    // Scene presets go by the type the signal list shows, from the start on.
    if (source_)
        sc.signalName = source_->view().signalType;
    return sc;
}

scenes::SceneInputs OperatorActions::sceneInputs() const
{
    scenes::SceneInputs in;
    in.matrix = sceneSwitchContext();
    // Main linkage is false while no source panel is attached.
    in.mainLinkage = source_ && source_->view().linkage;
    in.videoLinkage = d_.comm.videoLinkage;
    in.rgbDviLinkage = d_.comm.rgbDviLinkage;
    return in;
}

bool OperatorActions::isPending(PlanId id) const
{
    return d_.sequencer.isPending(id);
}

wall::ModelViews OperatorActions::models() const
{
    return source_ ? source_->models() : wall::ModelViews{};
}

bool OperatorActions::linkOpen() const
{
    return d_.link.isOpen();
}

// ---- The window's actions ----------------------------------------------------------

PlanId OperatorActions::execute(const ExecuteRequest& q, Origin origin)
{
    // The toolbar button skips both checks below, because it carries its own caption and channel.
    const bool toolbar = q.button == wall::ExecuteOrigin::Toolbar;
    // An empty box would switch the units to source 0, which no operator chose.
    if (!toolbar && q.signalText.trimmed().isEmpty()) {
        note(origin, QStringLiteral("execute %1").arg(selectionText(q.selection)),
             QStringLiteral("refused: no signal type"));
        return 0;
    }
    // Nor a typed name that no entry of the list holds.
    if (!toolbar && source_ && !source_->view().signalTypes.contains(q.signalText)) {
        note(origin, QStringLiteral("execute %1").arg(selectionText(q.selection)),
             QStringLiteral("refused: unknown signal type %1").arg(q.signalText));
        return 0;
    }
    // The snapshot joins the request's fields with the wall size, matrix settings, maps, link and
    // addressing mode as they stand at this moment.
    wall::ExecuteSnapshot s;
    s.origin = q.button;
    s.toolbarCaption = q.toolbarCaption;
    s.toolbarChannelText = q.toolbarChannelText;
    s.toolbarChannelPosition = q.toolbarChannelPosition;
    s.signalText = q.signalText;
    s.signalPosition = q.signalPosition;
    s.channelText = q.channelText;
    s.channelPosition = q.channelPosition;
    s.v2Text = q.v2Text;
    s.v3Text = q.v3Text;
    s.v4Text = q.v4Text;
    s.normalSignalText = q.normalSignalText;
    s.normalChannelText = q.normalChannelText;
    s.models = source_ ? source_->models() : wall::ModelViews{};
    s.selection = q.selection;
    s.wallColumns = d_.wall.columns();
    s.linkage = q.linkage;
    s.videoLinkage = d_.comm.videoLinkage;
    s.rgbDviLinkage = d_.comm.rgbDviLinkage;
    s.settings = d_.matrixSettings;
    s.maps = d_.maps;
    s.link = wallLink();
    s.backEnd = d_.state.backEnd;

    const wall::ExecuteResult r = wall::buildExecute(s);
    // The build's signal name, current map and override flag are stored here, before the
    // closed-link check below, so they stand even when that check refuses the plan.
    d_.state.currentSignalName = r.signalName;
    if (r.currentMap)
        d_.maps.setCurrent(*r.currentMap);
    d_.state.selectionOverride = r.overrideFlag;
    if (system_)
        system_->saveAfterPlay();

    // A toolbar execute is journaled with the toolbar's caption and channel rather than the built
    // signal name.
    const QString signal = toolbar ? q.toolbarCaption : r.signalName;
    const QString channel = toolbar ? q.toolbarChannelText : q.channelText;
    ActionLabel label{QStringLiteral("execute %1 %2 %3").arg(selectionText(q.selection), signal, channel),
                      QStringLiteral("执行 %1").arg(blockSize(q.selection)),
                      QStringLiteral("Run %1").arg(blockSize(q.selection))};
    Running running;
    running.watches << std::make_shared<ExecuteWatch>(d_.wall, r, [this](PortId port) { return whyNotReached(port); });
    // A unit left unswitched only because linkage is off, with no writes of its own, marks the
    // action as having left the matrix out.
    for (const wall::UnitMatrixPlan& u : r.unitMatrix) {
        if (u.writeSteps.isEmpty() && u.withoutWrites == wall::MatrixState::NotSwitched
            && u.reason == wall::KnowledgeReason::LinkageOff)
            running.matrixLeftOut = u.reason;
    }
    // The matrix note is worked out only when the request asked for linkage.
    if (q.linkage) {
        if (const QString why = matrixNotSwitched(r.plan, r.signalName); !why.isEmpty())
            Q_EMIT statusNote(why);
    }
    // A closed link takes nothing: refused before anything is said of it.
    if (refusedForNothingToSend(r.plan, label, origin))
        return 0;
    // Before it is queued: a plan without pauses plays, and the system
    // configuration is saved, inside enqueue(), and that one write of
    // cfg.ini is to hold the choice the execute made too.
    Q_EMIT executed(q, origin);
    // enqueue repeats the closed-link check; it passes here because the same check has just let
    // the plan through.
    return enqueue(r.plan, label, origin, std::move(running));
}

QString OperatorActions::matrixNotSwitched(const Plan& plan, const QString& signalName) const
{
    // No note on a closed link, which refusedForNothingToSend reports, or for a signal that
    // belongs to no matrix family.
    if (!d_.link.isOpen() || matrix::familyOfSignal(signalName) == matrix::Family::None)
        return {};
    const bool en = d_.state.english();
    const auto said = [en](const QString& chinese, const QString& english) {
        return en ? QStringLiteral("Matrix not switched: ") + english : QStringLiteral("矩阵未切换：") + chinese;
    };
    bool matrixWrites = false;
    // The first matrix write that the link does not reach decides the text. The checks run in
    // order: a network link, linkage switched off for that port, then the port not open.
    for (const Step& step : plan.steps()) {
        if (step.kind != Step::Kind::Write || (step.port != PortId::Video && step.port != PortId::RgbDvi))
            continue;
        matrixWrites = true;
        if (d_.link.reaches(step.port))
            continue;
        if (wallLink().mode == LinkMode::Network)
            return said(QStringLiteral("网络连接不经过矩阵控制端口"),
                        QStringLiteral("the network link has no matrix control port"));
        const bool video = step.port == PortId::Video;
        const bool switchedOn = video ? d_.comm.videoLinkage : d_.comm.rgbDviLinkage;
        const QString zhPort = video ? QStringLiteral("视频矩阵控制端口") : QStringLiteral("RGB/DVI矩阵控制端口");
        const QString enPort = video ? QStringLiteral("video matrix control port") : QStringLiteral("VGA matrix control port");
        if (!switchedOn)
            return said(QStringLiteral("通讯设置中%1的矩阵联动未选中").arg(zhPort),
                        QStringLiteral("matrix linkage of the %1 is off in the communication settings").arg(enPort));
        return said(QStringLiteral("%1未打开").arg(zhPort), QStringLiteral("the %1 is not open").arg(enPort));
    }
    // With both switches off the screen-first order leaves the matrix out altogether.
    if (!matrixWrites && !d_.comm.videoLinkage && !d_.comm.rgbDviLinkage)
        return said(QStringLiteral("通讯设置中两个矩阵控制端口的矩阵联动都未选中"),
                    QStringLiteral("matrix linkage is off for both matrix control ports in the communication settings"));
    return {};
}

QList<QPoint> OperatorActions::unitsOfOutput(int output) const
{
    QList<QPoint> units;
    // Scans every unit in row order. An entry of 0 means the unit has no mapping and is skipped;
    // points are (column, row).
    for (int r = 1; r <= d_.wall.rows(); ++r) {
        for (int c = 1; c <= d_.wall.columns(); ++c) {
            const int entry = d_.maps.currentEntry(matrix::unitNumber(r, c, d_.wall.columns()));
            if (entry != 0 && matrix::outputIndexOf(entry) == output)
                units.append(QPoint(c, r));
        }
    }
    return units;
}

wall::KnowledgeReason OperatorActions::whyNotReached(PortId port) const
{
    // Ports other than the two matrix ports give None; otherwise the order of checks matches
    // matrixNotSwitched.
    if (port != PortId::Video && port != PortId::RgbDvi)
        return wall::KnowledgeReason::None;
    if (wallLink().mode == LinkMode::Network)
        return wall::KnowledgeReason::NetworkLink;
    const bool video = port == PortId::Video;
    if (!(video ? d_.comm.videoLinkage : d_.comm.rgbDviLinkage))
        return wall::KnowledgeReason::LinkageOff;
    return video ? wall::KnowledgeReason::VideoPortShut : wall::KnowledgeReason::RgbDviPortShut;
}

PlanId OperatorActions::loopThrough(const wall::LoopThroughSnapshot& inputs, Origin origin)
{
    // The caller's inputs are copied, then the fields that come from the settings are overwritten
    // with the current values.
    wall::LoopThroughSnapshot s = inputs;
    s.wallColumns = d_.wall.columns();
    s.settings = d_.matrixSettings;
    s.currentSignalName = d_.state.currentSignalName;
    s.link = wallLink();
    s.backEnd = d_.state.backEnd;
    s.overrideFlag = d_.state.selectionOverride;
    const wall::LoopThroughResult r = wall::buildLoopThrough(s);
    // The loop-through build may use up the one-shot override flag, as an execute does.
    d_.state.selectionOverride = r.overrideFlag;
    Running running;
    running.watches << std::make_shared<ExecuteWatch>(d_.wall, r, [this](PortId port) { return whyNotReached(port); });
    ActionLabel label{QStringLiteral("loop-through %1 from %2 %3 %4")
                          .arg(selectionText(s.selection), s.chosen.labelText(), s.loopSignal, s.loopChannel),
                      QStringLiteral("环接 %1").arg(blockSize(s.selection)),
                      QStringLiteral("Loop-through %1").arg(blockSize(s.selection))};
    return enqueue(r.plan, label, origin, std::move(running));
}

PlanId OperatorActions::runScene(SceneOp op, int scene, Origin origin)
{
    const scenes::SceneInputs in = sceneInputs();
    Plan plan;
    switch (op) {
    case SceneOp::Save: plan = scenes::buildSave(in, scene); break;
    case SceneOp::Recall: plan = scenes::buildRecall(in, scene); break;
    case SceneOp::Show: plan = scenes::buildShow(in, scene); break;
    }
    // The plan is queued before sceneChosen, so the scene list follows even when enqueue returns
    // 0.
    const PlanId id = enqueue(plan, sceneLabel(op, scene), origin);
    // The window's list already shows what its buttons ran; a name typed
    // there (0) is no entry the other front ends could show.
    if (origin != Origin::Window || (scene >= 1 && scene <= scenes::kSceneCount))
        Q_EMIT sceneChosen(scene);
    return id;
}

PlanId OperatorActions::sendToSelection(const Selection& selection, int command, int value, Origin origin)
{
    // Under front-end addressing without the override the frame reaches no block we know.
    const bool reachesSelection = d_.state.backEnd || d_.state.selectionOverride;
    Addressing a = addressing(selection);
    Plan plan;
    qv::sendToSelection(plan, wallLink(), a, command, value);
    addressingUsed(a);
    Running running;
    running.wallStep = firstWallWrite(plan);
    // The grid is changed only for power and freeze frames that reach the selection, and only when
    // the wall write step runs.
    if (reachesSelection && (command == cmd::Power || command == cmd::Freeze)) {
        running.onWallStep = [this, selection, command, value] {
            if (command == cmd::Power)
                d_.wall.setPower(selection, value != 0);
            else
                d_.wall.setFrozen(selection);
        };
    }
    ActionLabel label{QStringLiteral("frame %1 %2 %3").arg(selectionText(selection), byteText(command)).arg(value),
                      QStringLiteral("单元命令 %1").arg(byteText(command)),
                      QStringLiteral("Unit command %1").arg(byteText(command))};
    // Power frames get the same progress wording as powerLabel instead of the generic unit-command
    // text.
    if (command == cmd::Power) {
        label.chinese = value ? QStringLiteral("电源开") : QStringLiteral("电源关");
        label.english = value ? QStringLiteral("Power On") : QStringLiteral("Power Off");
    }
    return enqueue(plan, label, origin, std::move(running));
}

PlanId OperatorActions::run(const Plan& plan, const ActionLabel& label, Origin origin,
                            const QList<matrix::OutputSwitch>& switches)
{
    // An empty plan returns 0 without a journal line.
    if (plan.isEmpty())
        return 0;
    // A timed function's step while the link is away would go nowhere and be
    // journaled as done; it waits for the link instead (the window's own
    // buttons are disabled then).
    if (origin != Origin::Window && !d_.link.isOpen()) {
        // Window actions skip this check; any other origin on a closed link is journaled as
        // refused, with reconnecting told apart from closed.
        const bool back = linkState() == actions::LinkState::Reconnecting;
        note(origin, label.journal, back ? QStringLiteral("refused: link reconnecting") : QStringLiteral("refused: link closed"));
        return 0;
    }
    // The light-up, the switch-off, the schedule and the console power the
    // whole wall too: the units show it as the power buttons' frames do (see enqueue).
    Running running;
    // Only callers that name output switches get the watch that marks the units those outputs
    // feed.
    if (!switches.isEmpty())
        running.watches << std::make_shared<OutputSwitchWatch>(d_.wall, switches,
                                                               [this](int output) { return unitsOfOutput(output); });
    return enqueue(plan, label, origin, std::move(running));
}

PlanId OperatorActions::runAddressed(const Selection& selection,
                                     const std::function<Plan(const WallLink&, Addressing&)>& build,
                                     const ActionLabel& label, Origin origin)
{
    // Same addressing order as execute: build with the shared flag, then store what the build left
    // in it.
    Addressing a = addressing(selection);
    const Plan plan = build(wallLink(), a);
    addressingUsed(a);
    return run(plan, label, origin);
}

// ---- Front ends ----------------------------------------------------------------

std::optional<Queued> OperatorActions::refusal(Origin origin, const QString& action)
{
    QString why;
    // Closing is checked before the link, so while the program closes the reason is "program
    // closing" even on a closed link.
    if (closing_)
        why = QStringLiteral("program closing");
    else if (!d_.link.isOpen())
        why = QStringLiteral("link closed");
    if (why.isEmpty())
        return std::nullopt;
    note(origin, action, QStringLiteral("refused: ") + why);
    // A refused request returns plan id 0 together with the reason.
    return Queued{0, why};
}

Queued OperatorActions::execute(const Selection& selection, const QString& signalType, int channel, Origin origin)
{
    const QString action = QStringLiteral("execute %1 %2 %3").arg(selectionText(selection), signalType).arg(channel);
    if (auto refused = refusal(origin, action))
        return *refused;
    const actions::SourceView v = source_ ? source_->view() : actions::SourceView{};
    int signal = -1;
    // The type is matched without regard to case, and the first match wins. A missing source panel
    // gives an empty list, so signal stays -1 and source_ is never dereferenced below.
    for (int k = 0; k < v.signalTypes.size() && signal < 0; ++k) {
        if (v.signalTypes[k].compare(signalType, Qt::CaseInsensitive) == 0)
            signal = k;
    }
    QString why;
    if (signal < 0)
        why = QStringLiteral("unknown signal type %1").arg(signalType);
    else if (channel < 1 || channel > source_->channelsFor(v.signalTypes[signal]).size())
        why = QStringLiteral("bad channel %1").arg(channel);
    else if (!d_.wall.contains(selection))
        why = QStringLiteral("selection %1 off the wall").arg(selectionText(selection));
    if (!why.isEmpty()) {
        note(origin, action, QStringLiteral("refused: ") + why);
        return Queued{0, why};
    }
    // The request built by the source panel takes a 0-based channel, so channel 3 becomes 2.
    return Queued{execute(source_->requestFor(selection, signal, channel - 1), origin), {}};
}

Queued OperatorActions::scene(SceneOp op, int n, Origin origin)
{
    // The refusal is journaled under the scene label's journal text, the same text a queued scene
    // would carry.
    if (auto refused = refusal(origin, sceneLabel(op, n).journal))
        return *refused;
    return Queued{runScene(op, n, origin), {}};
}

Queued OperatorActions::power(bool on, Origin origin)
{
    const ActionLabel label = powerLabel(on);
    if (auto refused = refusal(origin, label.journal))
        return *refused;
    // The whole wall, as the light-up at start does, whatever the grid's selection.
    Plan plan;
    // One whole-wall frame is sent, whatever the selection.
    sendSixBytes(plan, wallLink(), unitFrame(kWholeWall, cmd::Power, on ? 1 : 0));
    return Queued{enqueue(plan, label, origin), {}};
}

Queued OperatorActions::unitCommand(const Selection& selection, int command, int value, Origin origin)
{
    const QString action = QStringLiteral("frame %1 %2 %3").arg(selectionText(selection), byteText(command)).arg(value);
    if (auto refused = refusal(origin, action))
        return *refused;
    // The given block: neither front-end addressing nor the operator's one-shot flag applies.
    Addressing a;
    a.selection = selection;
    Plan plan;
    qv::sendToSelection(plan, wallLink(), a, command, value);
    Running running;
    running.wallStep = firstWallWrite(plan);
    // Unlike the window's sendToSelection, this always marks the grid for power and freeze,
    // because the frame addresses the given block directly.
    if (command == cmd::Power || command == cmd::Freeze) {
        running.onWallStep = [this, selection, command, value] {
            if (command == cmd::Power)
                d_.wall.setPower(selection, value != 0);
            else
                d_.wall.setFrozen(selection);
        };
    }
    const ActionLabel label{action, QStringLiteral("单元命令 %1").arg(byteText(command)),
                            QStringLiteral("Unit command %1").arg(byteText(command))};
    return Queued{enqueue(plan, label, origin, std::move(running)), {}};
}

void OperatorActions::stop(Origin origin)
{
    stopAll(StopReason::Operator, origin);
}

bool OperatorActions::cancel(PlanId id)
{
    // The reason text is the one the journal records for the cancelled plan.
    return runs_.cancel(id, QStringLiteral("its client left"));
}

actions::WallView OperatorActions::wall() const
{
    actions::WallView v;
    v.name = d_.config.get(keys::Name);
    v.rows = d_.wall.rows();
    v.columns = d_.wall.columns();
    const bool en = d_.state.english();
    // Units are listed column by column: a 2×2 wall gives (1,1), (1,2), (2,1), (2,2) as (column,
    // row).
    for (int c = 1; c <= v.columns; ++c) {
        for (int r = 1; r <= v.rows; ++r) {
            const wall::UnitKnowledge k = d_.wall.knowledge(c, r);
            v.units << actions::UnitView{c, r, wall::unitFace(k, en).text, k.poweredOff, k.frozen, k};
        }
    }
    return v;
}

WallSize OperatorActions::wallSize() const
{
    return {d_.wall.rows(), d_.wall.columns()};
}

actions::SourceView OperatorActions::source() const
{
    if (!source_)
        return {};
    actions::SourceView v = source_->view();
    // channelsByType is rebuilt to match signalTypes index for index; the shown type reuses the
    // view's channel list instead of asking again.
    v.channelsByType.clear();
    for (const QString& type : v.signalTypes)
        v.channelsByType << (type == v.signalType ? v.channels : source_->channelsFor(type));
    return v;
}

QStringList OperatorActions::sceneNames() const
{
    QStringList names;
    // Names are listed for scenes 1 to kSceneCount, so scene n sits at index n-1.
    for (int n = 1; n <= scenes::kSceneCount; ++n)
        names << d_.config.get(keys::sceneName(n));
    return names;
}

actions::LinkState OperatorActions::linkState() const
{
    // A link state source, when one is set, decides alone; without one, Reconnecting is never
    // returned.
    if (linkSource_)
        return linkSource_->linkState();
    if (d_.link.isConnecting())
        return actions::LinkState::Connecting;
    return d_.link.isOpen() ? actions::LinkState::Open : actions::LinkState::Closed;
}

actions::ProgressView OperatorActions::progress() const
{
    return runs_.progress();
}

QList<actions::JournalEntry> OperatorActions::journalTail(int n) const
{
    return runs_.journalTail(n);
}

std::optional<ActionLabel> OperatorActions::labelOf(PlanId id) const
{
    return runs_.labelOf(id);
}

int OperatorActions::language() const
{
    return d_.state.language;
}

// ---- Queueing and stopping ----------------------------------------------------------

PlanId OperatorActions::enqueue(const Plan& plan, const ActionLabel& label, Origin origin, Running running)
{
    // The asking client is recorded before the refusal check, so it is set on every plan that
    // reaches the tracker.
    running.entry.client = askingClient();
    if (refusedForNothingToSend(plan, label, origin))
        return 0;
    // Whole-wall power and scene recalls, from whichever action sends them.
    if (auto whole = std::make_shared<WholeWallWatch>(d_.wall, plan); whole->watchesAnything())
        running.watches << whole;
    return runs_.enqueue(plan, label, origin, std::move(running));
}

bool OperatorActions::refusedForNothingToSend(const Plan& plan, const ActionLabel& label, Origin origin)
{
    // On an open link a write that goes nowhere (a matrix port the link
    // lacks) is said in the action's outcome; a closed link takes nothing.
    if (d_.link.isOpen())
        return false;
    const auto& steps = plan.steps();
    if (std::none_of(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Step::Kind::Write; }))
        return false;
    // The same refusal is both journaled and shown in the status bar, in the current language.
    const bool back = linkState() == actions::LinkState::Reconnecting;
    note(origin, label.journal, back ? QStringLiteral("refused: link reconnecting") : QStringLiteral("refused: link closed"));
    const bool en = d_.state.english();
    const QString what = en ? label.english : label.chinese;
    const QString why = back ? (en ? QStringLiteral("the link is being reopened") : QStringLiteral("连接正在重新打开"))
                             : (en ? QStringLiteral("the link is not open") : QStringLiteral("连接未打开"));
    Q_EMIT statusNote(en ? QStringLiteral("%1 not sent: %2").arg(what, why) : QStringLiteral("%1未发送：%2").arg(what, why));
    return true;
}

void OperatorActions::note(Origin origin, const QString& action, const QString& outcome)
{
    runs_.note(origin, action, outcome, askingClient());
}

void OperatorActions::loginRefused(Origin origin, const QString& peer, int times)
{
    // Any origin other than Web is named as the remote control.
    const QString who = origin == Origin::Web ? QStringLiteral("Web panel") : QStringLiteral("Remote control");
    const QString whoChinese = origin == Origin::Web ? QStringLiteral("网页面板") : QStringLiteral("远程控制");
    // Repeated failures become a single summary line with the count instead of one line per
    // attempt.
    if (times > 1) {
        runs_.note(origin, QStringLiteral("auth"),
                   QStringLiteral("refused: %1 wrong tokens from %2 within a minute").arg(times).arg(peer), {peer, {}});
        Q_EMIT logLine(d_.state.english()
                           ? QStringLiteral("%1: %2 wrong tokens from %3 within a minute").arg(who).arg(times).arg(peer)
                           : QStringLiteral("%1：一分钟内来自 %2 的 %3 个错误令牌").arg(whoChinese, peer).arg(times));
        return;
    }
    runs_.note(origin, QStringLiteral("auth"), QStringLiteral("refused: wrong token from %1").arg(peer), {peer, {}});
    Q_EMIT logLine(d_.state.english() ? QStringLiteral("%1: wrong token from %2").arg(who, peer)
                                      : QStringLiteral("%1：来自 %2 的令牌错误").arg(whoChinese, peer));
}

QString OperatorActions::stopAll(StopReason reason, Origin origin)
{
    // Stops, dropping what waits and the uncuttable-stretch queries are all handled by the stop
    // policy; this object only forwards them.
    return stops_.stopAll(reason, origin);
}

void OperatorActions::dropWaiting(StopReason reason)
{
    stops_.dropWaiting(reason);
}

bool OperatorActions::uncuttableUnderWay() const
{
    return stops_.uncuttableUnderWay();
}

QString OperatorActions::cutMessage() const
{
    return stops_.cutMessage();
}

}  // namespace qv
