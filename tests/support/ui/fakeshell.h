#pragma once

// What pages and windows are handed, without the program: a recorder of
// the plans they send (with their names and origins), the selection, links
// and settings the test sets, and the services a page reads. A recorder may
// also stand in front of a running program's own commands.

#include "uifakes.h"

#include "session/appstate.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "config/configstore.h"
#include "plan/sequencer.h"

#include <QStringList>

#include <functional>

namespace qv::test {

class RecordingCommands : public ui::WallCommands {
public:
    struct Sent {
        QStringList lines;  // Plan::toLines()
        ActionLabel label;
        actions::Origin origin;
    };

    // Reads (link, selection, settings) come from `readsFrom` when given,
    // else from the fields below.
    explicit RecordingCommands(ui::WallCommands* readsFrom = nullptr)
        : readsFrom_(readsFrom)
    {
    }

    QList<Sent> sent;
    QList<Addressing> used;  // what builders handed back
    WallLink link;
    Selection block{1, 1, 1, 1};
    Addressing shared;  // the flags a builder reads with the selection
    matrix::SwitchContext switching;
    ui::LinkageSwitches linkageSwitches;

    // Also told of each plan as it is recorded.
    std::function<void(const QStringList& lines)> onRun;

    ui::WallCommands* readsFrom() const { return readsFrom_; }

    PlanId run(const Plan& plan, const ActionLabel& label, actions::Origin origin) override
    {
        sent.append({plan.toLines(), label, origin});
        if (onRun)
            onRun(sent.back().lines);
        return PlanId(sent.size());
    }
    void sendToSelection(int command, int value) override
    {
        Plan plan;
        Addressing a = addressing();
        qv::sendToSelection(plan, wallLink(), a, command, value);
        addressingUsed(a);
        play(plan);
    }
    WallLink wallLink() const override { return readsFrom_ ? readsFrom_->wallLink() : link; }
    Selection selection() const override { return readsFrom_ ? readsFrom_->selection() : block; }
    Addressing addressing() const override
    {
        if (readsFrom_)
            return readsFrom_->addressing();
        Addressing a = shared;
        a.selection = block;
        return a;
    }
    void addressingUsed(const Addressing& a) override
    {
        used << a;
        if (readsFrom_)
            readsFrom_->addressingUsed(a);
    }
    matrix::SwitchContext switchContext() const override
    {
        return readsFrom_ ? readsFrom_->switchContext() : switching;
    }
    // One context for both: a test sets the signal type it means.
    matrix::SwitchContext sceneSwitchContext() const override
    {
        return readsFrom_ ? readsFrom_->sceneSwitchContext() : switching;
    }
    ui::LinkageSwitches linkage() const override { return readsFrom_ ? readsFrom_->linkage() : linkageSwitches; }

    // Every line sent, in order.
    QStringList lines() const
    {
        QStringList all;
        for (const Sent& s : sent)
            all << s.lines;
        return all;
    }

private:
    ui::WallCommands* readsFrom_;
};

struct FixedModels : ui::ModelChoice {
    std::optional<wall::Model> selected;
    std::optional<wall::Model> startup;
    int reapplied = 0;
    std::optional<wall::Model> selectedModel() const override { return selected; }
    std::optional<wall::Model> startupModel() const override { return startup; }
    void reapplyModel() override { ++reapplied; }
};

// Everything a page needs, with nothing behind it but recorders.
struct FakeShell {
    AppState state;
    ConfigStore config;
    RecordingNotifier notifier;
    Sequencer sequencer{nullptr};
    ui::RightsState rights;
    ui::RightsPolicy policy{[this] { return rights; }, [](QWidget*, bool) {}};
    RecordingCommands commands;
    FixedModels models;
    ui::ShellContext context{state, config, notifier, sequencer, policy, commands, models, nullptr};

    explicit FakeShell(const QString& configPath = {})
        : config(configPath)
    {
    }
};

}  // namespace qv::test
