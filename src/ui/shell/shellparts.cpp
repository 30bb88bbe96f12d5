/*
 * Glue between the main window and its parts. rightsState gathers the link's state, the rights
 * flags and the selected model for the rights policy. ShellCommands serves both WallCommands and
 * ModelChoice by forwarding to OperatorActions, using the grid's selection, the model selector's
 * callback and the source panel once attach() has given them. makeShellContext builds the context
 * the pages and windows share, and consoleLabel names manual console sends in the journal.
 */
#include "shell/shellparts.h"

#include "actions/operatoractions.h"
#include "session/appstate.h"
#include "base/shellcontext.h"
#include "wall/sourcepanel.h"
#include "wall/wallarea.h"
#include "link/commsettings.h"
#include "link/linkcontroller.h"
#include "matrix/matrixsettings.h"
#include "shell/mainwindow.h"

namespace qv::ui {

RightsState rightsState(const AppState& state, const LinkController& link, int modelIndex)
{
    RightsState r;
    r.linkOpen = link.isOpen();
    r.connecting = link.isConnecting();
    r.administrator = state.administrator;
    r.superAdministrator = state.superAdministrator;
    // An index outside the model range, such as -1 for no entry, leaves the model at its default.
    if (modelIndex >= 0 && modelIndex < wall::kModelCount)
        r.model = wall::Model(modelIndex);
    r.subtitleSettings = state.subtitleAccess.settingsButton;
    r.subtitleSync = state.subtitleAccess.syncButton;
    r.subtitleMenu = state.subtitleAccess.menuEntry;
    r.english = state.english();
    return r;
}

ShellCommands::ShellCommands(OperatorActions& actions, const CommSettings& comm)
    : actions_(actions)
    , comm_(comm)
{
}

PlanId ShellCommands::run(const Plan& plan, const ActionLabel& label, actions::Origin origin)
{
    return actions_.run(plan, label, origin);
}

// Always sent with the grid's current selection and the Window origin.
void ShellCommands::sendToSelection(int command, int value)
{
    actions_.sendToSelection(selection(), command, value, actions::Origin::Window);
}

WallLink ShellCommands::wallLink() const
{
    return actions_.wallLink();
}

Selection ShellCommands::selection() const
{
    // Before attach() there is no grid, so the selection is empty.
    return area_ ? area_->selection() : Selection{};
}

Addressing ShellCommands::addressing() const
{
    return actions_.addressing(selection());
}

void ShellCommands::addressingUsed(const Addressing& used)
{
    actions_.addressingUsed(used);
}

matrix::SwitchContext ShellCommands::switchContext() const
{
    return actions_.switchContext();
}

matrix::SwitchContext ShellCommands::sceneSwitchContext() const
{
    return actions_.sceneSwitchContext();
}

LinkageSwitches ShellCommands::linkage() const
{
    // Joins the source panel's linkage flag with the communication settings' video and RGB/DVI
    // linkage flags.
    return {actions_.source().linkage, comm_.videoLinkage, comm_.rgbDviLinkage};
}

std::optional<wall::Model> ShellCommands::selectedModel() const
{
    // Before attach() there is no model selector callback, so no model is chosen.
    return selectedModel_ ? selectedModel_() : std::nullopt;
}

std::optional<wall::Model> ShellCommands::startupModel() const
{
    return actions_.models().startup;
}

void ShellCommands::reapplyModel()
{
    // Does nothing before attach().
    if (panel_)
        panel_->reapplyModel();
}

// Keeps plain pointers without owning them, so the area and panel must outlive these commands.
void ShellCommands::attach(const WallArea& area, SourcePanel& panel,
                           std::function<std::optional<wall::Model>()> selectedModel)
{
    area_ = &area;
    panel_ = &panel;
    selectedModel_ = std::move(selectedModel);
}

std::unique_ptr<ShellContext> makeShellContext(MainWindowDeps& d, RightsPolicy& policy, ShellCommands& commands,
                                               QWidget* window)
{
    // The same commands object is passed twice, once as WallCommands and once as ModelChoice.
    auto context = std::make_unique<ShellContext>(d.state, d.config, d.notifier, d.sequencer, policy, commands,
                                                  commands, window);
    context->actions = &d.actions;
    context->link = &d.link;
    return context;
}

ActionLabel consoleLabel(const QByteArray& bytes)
{
    // The action text is "console" followed by the bytes as hexSpaced renders them, with the
    // Chinese and English captions.
    return {QStringLiteral("console %1").arg(hexSpaced(bytes)), QStringLiteral("手动调试"), QStringLiteral("Debug")};
}

}  // namespace qv::ui
