/*
 * Creates seven command buttons with no parent and registers each with the rights policy under a
 * rule. Clicks on power on, local save and freeze go through send. Power off first asks before
 * switching off the whole wall. Subtitle sync builds and runs a plan, and image adjust and
 * subtitles only emit signals for the window to handle. retranslate swaps the captions and two
 * tooltips by language. The destructor deletes only the buttons that no widget has taken as a
 * child.
 */
#include "wall/wallcommandbuttons.h"

#include "actions/operatoractions.h"
#include "session/appstate.h"
#include "base/rightspolicy.h"
#include "common/confirmations.h"
#include "common/named.h"
#include "i18n/captions.h"
#include "link/frames.h"
#include "subtitles/subtitleframes.h"
#include "wall/selectionsource.h"

#include <QPushButton>

namespace qv::ui {

namespace {

// The button is returned without a parent; whoever places it in a layout becomes its owner, which
// is why the destructor checks parent().
QPushButton* button(const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text), name);
    b->setMinimumHeight(28);
    return b;
}

}  // namespace

WallCommandButtons::WallCommandButtons(OperatorActions& actions, AppState& state, SelectionSource& grid,
                                       RightsPolicy& policy, Notifier& notifier, const ConfigStore& config,
                                       QObject* parent)
    : QObject(parent)
    , actions_(actions)
    , state_(state)
    , grid_(grid)
    , notifier_(notifier)
    , config_(config)
    , powerOn_(button("BitBtn5", QStringLiteral("电源开")))
    , powerOff_(button("BitBtn6", QStringLiteral("电源关")))
    , localSave_(button("BitBtn7", QStringLiteral("本机保存")))
    , freeze_(button("BitBtn14", QStringLiteral("画面静止")))
    , imageAdjust_(button("BitBtn4", QStringLiteral("图像调整")))
    , subtitles_(button("BitBtn28", QStringLiteral("字幕设定")))
    , subtitleSync_(button("BitBtn29", QStringLiteral("字幕同步")))
{
    // The four unit commands share one rule; image adjust, subtitle settings and subtitle sync
    // each get their own.
    for (QPushButton* b : {powerOn_, powerOff_, localSave_, freeze_})
        policy.add(b, Rule::LinkOpen);
    policy.add(imageAdjust_, Rule::LinkOpenAdministrator);
    policy.add(subtitles_, Rule::SubtitleSettings);
    policy.add(subtitleSync_, Rule::SubtitleSync);

    // Power on sends value 1 at once, while power off is routed through powerOffClicked for its
    // confirmation.
    connect(powerOn_, &QPushButton::clicked, this, [this] { send(cmd::Power, 1, false); });
    connect(powerOff_, &QPushButton::clicked, this, &WallCommandButtons::powerOffClicked);
    connect(localSave_, &QPushButton::clicked, this, [this] { send(cmd::LocalSave, 1, true); });
    connect(freeze_, &QPushButton::clicked, this, [this] { send(cmd::Freeze, 1, true); });
    connect(subtitleSync_, &QPushButton::clicked, this, [this] {
        // The plan starts empty, is filled for the wall's link, and is run under its names in
        // three forms.
        Plan plan;
        subtitles::buildSubtitleSync(plan, actions_.wallLink());
        actions_.run(plan, {QStringLiteral("subtitle sync"), QStringLiteral("字幕同步"), QStringLiteral("Subtitle Syn")},
                     actions::Origin::Window);
    });
    connect(imageAdjust_, &QPushButton::clicked, this, &WallCommandButtons::imageAdjustRequested);
    connect(subtitles_, &QPushButton::clicked, this, &WallCommandButtons::subtitlesRequested);
}

WallCommandButtons::~WallCommandButtons()
{
    // Placed in the main window's panel, which deletes them; one never placed is ours.
    for (QPushButton* b : {powerOn_, powerOff_, localSave_, freeze_, imageAdjust_, subtitles_, subtitleSync_}) {
        if (!b->parent())
            delete b;
    }
}

void WallCommandButtons::send(int command, int value, bool override)
{
    // The flag is only ever set here, never cleared, and it is set before the command goes out;
    // power commands pass false and leave it as it was.
    if (override)
        state_.selectionOverride = true;
    actions_.sendToSelection(grid_.selection(), command, value, actions::Origin::Window);
}

void WallCommandButtons::powerOffClicked()
{
    const Selection selection = grid_.selection();
    const actions::WallView wall = actions_.wall();
    // Selection fields run left, top, right, bottom, so on a wall of 4 columns and 3 rows only
    // Selection{1, 1, 4, 3} counts as the whole wall.
    const bool wholeWall = selection == Selection{1, 1, wall.columns, wall.rows};
    // Only a whole-wall selection asks; a refusal returns without sending anything, and a partial
    // selection goes straight to the send.
    if (wholeWall && !confirmWholeWallOff(notifier_, powerOff_->window(), powerOff_->text(), config_, state_.english()))
        return;
    send(cmd::Power, 0, false);
}

void WallCommandButtons::retranslate(int language)
{
    // Each entry names a target and its English and Chinese text; applyCaptions picks one of the
    // two by language.
    applyCaptions(language, {
                                {textOf(imageAdjust_), "Image Adjust", "图像调整"},
                                {textOf(powerOn_), "Power On", "电源开"},
                                {textOf(powerOff_), "Power Off", "电源关"},
                                {textOf(localSave_), "Save", "本机保存"},
                                {textOf(freeze_), "Still", "画面静止"},
                                {textOf(subtitles_), "Set Subtitles", "字幕设定"},
                                {textOf(subtitleSync_), "Subtitle Syn", "字幕同步"},
                                // Short captions say in full what they do.
                                {[this](const QString& t) { freeze_->setToolTip(t); }, "Freeze the picture of the selected units", "冻结所选单元的画面"},
                                {[this](const QString& t) { subtitleSync_->setToolTip(t); }, "Subtitle synchronisation", "字幕同步"},
                            });
}

}  // namespace qv::ui
