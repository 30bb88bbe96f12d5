#include "shell/shellparts.h"

#include "actions/operatoractions.h"
#include "base/appstate.h"
#include "base/shellcontext.h"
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
    if (modelIndex >= 0 && modelIndex < wall::kModelCount)
        r.model = wall::Model(modelIndex);
    r.subtitleSettings = state.subtitleAccess.settingsButton;
    r.subtitleSync = state.subtitleAccess.syncButton;
    r.subtitleMenu = state.subtitleAccess.menuEntry;
    return r;
}

std::unique_ptr<ShellContext> makeShellContext(MainWindowDeps& d, RightsPolicy& policy, QWidget* window)
{
    auto context = std::make_unique<ShellContext>(d.state, d.config, d.notifier, d.sequencer, policy, window);
    ShellContext& c = *context;
    OperatorActions& a = d.actions;
    c.actions = &a;
    c.play = [&a](const Plan& plan) { return a.run(plan, describePlan(plan), actions::Origin::Window); };
    c.run = [&a](const Plan& plan, const ActionLabel& label, actions::Origin origin) { return a.run(plan, label, origin); };
    c.sendToSelection = [&c, &a](int command, int value) {
        a.sendToSelection(c.selection(), command, value, actions::Origin::Window);
    };
    c.wallLink = [&a] { return a.wallLink(); };
    c.link = &d.link;
    c.addressing = [&c, &a] { return a.addressing(c.selection()); };
    c.addressingUsed = [&a](const Addressing& used) { a.addressingUsed(used); };
    c.switchContext = [&a] { return a.switchContext(); };
    c.linkage = [&a, &d] {
        return LinkageSwitches{a.source().linkage, d.comm.videoLinkage, d.comm.rgbDviLinkage};
    };
    c.startupModel = [&a]() -> std::optional<wall::Model> { return a.models().startup; };
    return context;
}

ActionLabel consoleLabel(const QByteArray& bytes)
{
    return {QStringLiteral("console %1").arg(hexSpaced(bytes)), QStringLiteral("手动调试"), QStringLiteral("Debug")};
}

}  // namespace qv::ui
