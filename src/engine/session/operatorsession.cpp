/*
 * Holds the operator's source-side choices as ChoiceBox values, so that window and non-window
 * front ends read the same state. The start-up steps fill the boxes. The edit methods copy the
 * window's boxes as they are. The pick methods add the consequences: channel lists refilled for a
 * signal type, the matrix model text recomputed, and the three closing-sequence keys written at
 * once. request and requestFor turn the boxes into an ExecuteRequest. Nearly every mutator ends
 * with changed() so that views redraw.
 */
#include "session/operatorsession.h"

#include "config/configstore.h"
#include "matrix/matrixsettings.h"
#include "session/appstate.h"
#include "wall/channelnames.h"
#include "wall/matrixmodeldisplay.h"

namespace qv {

namespace {

// Entries "1" to "last" as text: numbers(3) gives "1","2","3", and 0 gives an empty list.
QStringList numbers(int last)
{
    QStringList list;
    list.reserve(last);
    for (int n = 1; n <= last; ++n)
        list << QString::number(n);
    return list;
}

// Copies index and text as the window reports them, without pick's range check. A typed text may
// therefore match no entry, and position() then gives -1.
void edit(ChoiceBox& box, int index, const QString& text)
{
    box.index = index;
    box.text = text;
}

}  // namespace

OperatorSession::OperatorSession(ConfigStore& config, AppState& state, const matrix::MatrixSettings& matrixSettings,
                                 QObject* parent)
    : QObject(parent)
    , config_(config)
    , state_(state)
    , matrixSettings_(matrixSettings)
{
    // replace stands each box on its first entry, so the constructed boxes show "1" and "VIDEO".
    normalChannel_.replace(numbers(255));
    loopSignal_.replace({QStringLiteral("VIDEO"), QStringLiteral("RGB"), QStringLiteral("DVI"), QStringLiteral("RGBHV"),
                         QStringLiteral("YUV")});
    loopChannel_.replace(numbers(255));
}

OperatorSession::~OperatorSession() = default;

// ---- Start-up steps ----------------------------------------------------------------------

void OperatorSession::refillChannelNumbers()
{
    // Built once and shared by every call. Each call puts the main box and the three quad boxes
    // back on "1".
    static const QStringList channels = numbers(99);
    main_.replace(channels);
    for (ChoiceBox& box : quad_)
        box.replace(channels);
    Q_EMIT changed();
}

void OperatorSession::loadLinkage()
{
    linkage_ = config_.get(keys::MatrixLinkage);
    // Recomputes the matrix model text from the signal name the last execute left in AppState.
    linkageChanged();
    Q_EMIT changed();
}

void OperatorSession::loadChannelNames()
{
    // Keys are channel positions; a key that is not a position a box holds is passed over.
    for (const auto& [key, value] : config_.readSection(channelNameSection(ChannelNameSet::Video))) {
        bool ok = false;
        // The key is used as an index into the box's entries; rename ignores indexes beyond them.
        // An empty name leaves the main box's number but blanks the "普通" channel entry.
        const int p = key.toInt(&ok);
        if (!ok || p < 0)
            continue;
        if (!value.isEmpty())
            main_.rename(p, value);
        normalChannel_.rename(p, value);
    }
    // The picks come after the renames so that the shown text is the first entry's name, not its
    // old number.
    normalChannel_.pick(0);
    main_.pick(0);
    Q_EMIT changed();
}

void OperatorSession::modelStartup(const QString& storedModel)
{
    // models_ must be set before modelChanged, which reads models_.selected to refill the signal
    // list.
    const wall::ModelStartup m = wall::modelStartup(storedModel);
    models_ = m.views;
    Q_EMIT startupModelChosen(m.views.selected ? int(*m.views.selected) : -1);
    quadInputs_ = m.quadInputControls;
    loopThroughPages_ = m.loopThroughPages;
    codes_ = wall::SignalCodes(m.views.startup);
    modelChanged();
    // Whatever the signal box showed, it stands on the new list's first entry, or on none for an
    // empty list.
    signal_.pick(signal_.items.isEmpty() ? -1 : 0);
    if (m.loopThroughPages) {
        normalSignal_.items = m.application.signalList;
        normalSignal_.pick(normalSignal_.items.isEmpty() ? -1 : 0);
    }
    Q_EMIT changed();
}

void OperatorSession::restoreStoredChoice()
{
    // A stored text that names an entry picks it. Any other text stays shown with index -1.
    signal_.show(config_.get(keys::SignalType));
    matrixModelText_ = config_.get(keys::MatrixModel);
    Q_EMIT changed();
}

void OperatorSession::fillToolbarChannels()
{
    // Fills only on the first call, so a later opening keeps the operator's channel.
    if (!toolbarChannel_.items.isEmpty())
        return;
    toolbarChannel_.replace(numbers(999));
    Q_EMIT changed();
}

void OperatorSession::reapplyModel()
{
    modelChanged();
    Q_EMIT changed();
}

void OperatorSession::modelChanged()
{
    const wall::ModelApplication a = wall::applyModel(models_.selected);
    if (a.controls)
        Q_EMIT modelApplied(*a.controls);
    // A refill of the list must not throw away the signal type the box shows.
    const QString shown = signal_.text;
    signal_.items = a.signalList;
    // Looks the text up in the new list. If "DVI" was entry 2 and is entry 0 now, the box stands
    // on 0. If it is gone, the text stays as typed with index -1.
    signal_.show(shown);
}

// ---- The operator's edits -----------------------------------------------------------------

void OperatorSession::editSignal(int index, const QString& text)
{
    edit(signal_, index, text);
    Q_EMIT changed();
}

void OperatorSession::editMainChannel(int index, const QString& text)
{
    edit(main_, index, text);
    Q_EMIT changed();
}

void OperatorSession::editQuadChannel(int k, int index, const QString& text)
{
    edit(quad_[k], index, text);
    Q_EMIT changed();
}

void OperatorSession::editNormalSignal(int index, const QString& text)
{
    edit(normalSignal_, index, text);
    Q_EMIT changed();
}

void OperatorSession::editNormalChannel(int index, const QString& text)
{
    edit(normalChannel_, index, text);
    Q_EMIT changed();
}

void OperatorSession::editLoopSignal(int index)
{
    // pick rather than edit: the loop signal box always shows an entry's text, or an empty text.
    loopSignal_.pick(index);
    Q_EMIT changed();
}

void OperatorSession::editLoopChannel(int index, const QString& text)
{
    edit(loopChannel_, index, text);
    Q_EMIT changed();
}

void OperatorSession::editToolbarChannel(int index, const QString& text)
{
    edit(toolbarChannel_, index, text);
    Q_EMIT changed();
}

void OperatorSession::editLinkage(bool on)
{
    // Unlike linkageClicked, no display refresh and no write.
    linkage_ = on;
    Q_EMIT changed();
}

void OperatorSession::setSelection(const Selection& selection)
{
    // The equality check keeps selectionChanged to real changes.
    if (selection == selection_)
        return;
    selection_ = selection;
    Q_EMIT selectionChanged(selection);
}

// ---- Picks ----------------------------------------------------------------------------------

void OperatorSession::signalTypePicked()
{
    // The boxes and display are brought up to date first, so the write stores the refreshed matrix
    // model text.
    showSignalType();
    storeReported();
    Q_EMIT changed();
}

void OperatorSession::showSignalType()
{
    refreshMatrixModelDisplay(true);
    linkageChanged();
    wall::ChannelBoxes boxes;
    boxes.main = main_.items;
    boxes.normal = normalChannel_.items;
    boxes = wall::refillChannelBoxes(boxes, signal_.text, config_);
    // Both boxes go back to their first entry; a channel chosen for the old type is not kept.
    main_.replace(boxes.main);
    normalChannel_.replace(boxes.normal);
}

void OperatorSession::refreshMatrixModelDisplay(bool withSdi)
{
    // With withSdi the shown signal type is used, else the name the last execute left. The text
    // stays unchanged when no display text comes back.
    const QString name = withSdi ? signal_.text : state_.currentSignalName;
    if (const auto text = wall::matrixModelText(name, matrixSettings_, withSdi))
        matrixModelText_ = *text;
}

void OperatorSession::linkageChanged()
{
    refreshMatrixModelDisplay(false);
}

void OperatorSession::normalSignalPicked(int position)
{
    signal_.pick(position);
}

void OperatorSession::mainChannelPicked(int position)
{
    // Takes the main box's position but its text. A typed main text gives index -1 here, with that
    // same text.
    normalChannel_.index = position >= 0 && position < normalChannel_.items.size() ? position : -1;
    normalChannel_.text = main_.text;
    Q_EMIT changed();
}

void OperatorSession::normalChannelPicked(int position)
{
    main_.pick(position);
    Q_EMIT changed();
}

void OperatorSession::loopSignalPicked()
{
    // Stores only when a display text came back for this pair.
    if (const auto text = wall::loopThroughMatrixModelText(signal_.text, loopSignal_.text, matrixSettings_)) {
        matrixModelText_ = *text;
        storeReported();
    }
    Q_EMIT changed();
}

void OperatorSession::linkageClicked(bool on)
{
    linkage_ = on;
    linkageChanged();
    storeReported();
    Q_EMIT changed();
}

void OperatorSession::chooseLoopThroughNode(const wall::ChosenUnit& unit)
{
    chosen_ = unit;
    loopNodeText_ = unit.labelText();
    Q_EMIT changed();
}

bool OperatorSession::renameChannel(const QString& name)
{
    const QString type = signal_.text;
    const int n = main_.position();
    // Nothing to rename counts as no failure: a type without its own name set, or a typed text
    // that is no entry.
    if (!wall::channelNameSetOf(type) || n < 0)
        return true;
    main_.rename(n, name);
    // Picks again so that the box stands on the renamed entry with its new text.
    main_.pick(n);
    normalChannel_.text = name;
    const bool written = wall::writeChannelName(config_, type, n, name);
    Q_EMIT changed();
    return written;
}

void OperatorSession::matrixSettingsSaved()
{
    refreshMatrixModelDisplay(false);
    Q_EMIT changed();
}

void OperatorSession::showExecuted(const ExecuteRequest& q, actions::Origin origin)
{
    // The window's own execute already shows its choice in its boxes.
    if (origin == actions::Origin::Window)
        return;
    setSelection(q.selection);
    // Not stored here: the execute's own save, once it has played, writes
    // the choice with the rest, in one replacement of cfg.ini.
    if (signal_.entry() != q.signalPosition) {
        // Refills only when the signal type differs, because showSignalType would reset the main
        // channel box.
        signal_.pick(q.signalPosition);
        showSignalType();
    }
    main_.pick(q.channelPosition);
    // mainChannelPicked makes the "普通" channel box follow the main box.
    mainChannelPicked(q.channelPosition);
}

// ---- Stored keys ------------------------------------------------------------------------------

void OperatorSession::saveAtExit() const
{
    // Plain sets: whether they reach the file at once depends on the caller's batch.
    config_.set(keys::SignalType, signal_.text);
    config_.set(keys::MatrixModel, matrixModelText_);
    config_.set(keys::MatrixLinkage, linkage_);
}

bool OperatorSession::storeChoice()
{
    // What the closing sequence writes reaches the file as soon as it changes.
    ConfigStore::Batch batch(config_);
    saveAtExit();
    // The batch gathers the three sets into one write; its commit result is the return value.
    return batch.commit();
}

bool OperatorSession::storeReported()
{
    const bool written = storeChoice();
    // Reported as a signal because no caller waits for the result here.
    if (!written)
        Q_EMIT storeFailed();
    return written;
}

// ---- What it offers ---------------------------------------------------------------------------

actions::SourceView OperatorSession::view() const
{
    actions::SourceView v;
    v.signalTypes = signal_.items;
    v.signalType = signal_.text;
    v.channels = main_.items;
    // One-based channel; 0 when the text matches no pick.
    v.channel = main_.position() + 1;
    v.channelText = main_.text;
    v.linkage = linkage_;
    return v;
}

QStringList OperatorSession::channelsFor(const QString& signalType) const
{
    wall::ChannelBoxes boxes;
    boxes.main = main_.items;
    boxes.normal = normalChannel_.items;
    // Works on copies: the boxes themselves are left as they are.
    return wall::refillChannelBoxes(boxes, signalType, config_).main;
}

ExecuteRequest OperatorSession::request(wall::ExecuteOrigin button, const QString& toolbarCaption) const
{
    ExecuteRequest q;
    q.button = button;
    q.toolbarCaption = toolbarCaption;
    q.selection = selection_;
    q.signalText = signal_.text;
    // The signal's position comes from its text, while the channel's needs the index and text to
    // agree.
    q.signalPosition = signal_.entry();
    q.channelText = main_.text;
    q.channelPosition = main_.position();
    // quad_ 0 to 2 hold V2 to V4.
    q.v2Text = quad_[0].text;
    q.v3Text = quad_[1].text;
    q.v4Text = quad_[2].text;
    q.normalSignalText = normalSignal_.text;
    q.normalChannelText = normalChannel_.text;
    q.toolbarChannelText = toolbarChannel_.text;
    q.toolbarChannelPosition = toolbarChannel_.position();
    q.linkage = linkage_;
    return q;
}

ExecuteRequest OperatorSession::requestFor(const Selection& selection, int signalPosition, int channelPosition) const
{
    // Starts from the window's request and overrides the choice. value() gives an empty text for
    // out-of-range positions: signalPosition 7 with five types leaves signalText empty.
    ExecuteRequest q = request(wall::ExecuteOrigin::MainButton);
    q.selection = selection;
    q.signalText = signal_.items.value(signalPosition);
    q.signalPosition = signalPosition;
    q.channelText = channelsFor(q.signalText).value(channelPosition);
    q.channelPosition = channelPosition;
    // The "普通" page's channel box follows the main one, as a pick there does.
    q.normalChannelText = q.channelText;
    return q;
}

}  // namespace qv
