#pragma once

// The pieces of wiring the main window hands its parts: the rights state,
// the context of pages and windows.

#include "actions/actionlabel.h"
#include "base/rightspolicy.h"
#include "base/wallcommands.h"

#include <QByteArray>

#include <functional>
#include <memory>

class QWidget;

namespace qv {
class LinkController;
struct AppState;
struct CommSettings;
}  // namespace qv

namespace qv {
class OperatorActions;
}

namespace qv::ui {

class SourcePanel;
class WallArea;
struct MainWindowDeps;
struct ShellContext;

// What the rights policy reads: the link's own state, the flags, the model
// selector's entry (-1: none).
RightsState rightsState(const AppState& state, const LinkController& link, int modelIndex);

// The window's own WallCommands and ModelChoice: the action layer with the
// grid's selection, the model selector and the source panel's model decisions.
class ShellCommands : public WallCommands, public ModelChoice {
public:
    ShellCommands(OperatorActions& actions, const CommSettings& comm);

    // The parts it reads, once they exist.
    void attach(const WallArea& area, SourcePanel& panel, std::function<std::optional<wall::Model>()> selectedModel);

    PlanId run(const Plan& plan, const ActionLabel& label, actions::Origin origin) override;
    void sendToSelection(int command, int value) override;
    WallLink wallLink() const override;
    Selection selection() const override;
    Addressing addressing() const override;
    void addressingUsed(const Addressing& used) override;
    matrix::SwitchContext switchContext() const override;
    matrix::SwitchContext sceneSwitchContext() const override;
    LinkageSwitches linkage() const override;

    std::optional<wall::Model> selectedModel() const override;
    std::optional<wall::Model> startupModel() const override;
    void reapplyModel() override;

private:
    OperatorActions& actions_;
    const CommSettings& comm_;
    const WallArea* area_ = nullptr;
    SourcePanel* panel_ = nullptr;
    std::function<std::optional<wall::Model>()> selectedModel_;
};

std::unique_ptr<ShellContext> makeShellContext(MainWindowDeps& deps, RightsPolicy& policy, ShellCommands& commands,
                                               QWidget* window);

// What the manual console's typed bytes are called in the journal.
ActionLabel consoleLabel(const QByteArray& bytes);

}  // namespace qv::ui
