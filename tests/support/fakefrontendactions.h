#pragma once

// The front ends' actions without a program: records each call as a line
// ("execute 1,1:2,2 RGB 1 web"), answers with the next plan id or a refusal
// the test chose, and lets the test change the views and end actions.

#include "actions/frontendactions.h"

namespace qv::test {

class FakeFrontEndActions : public actions::FrontEndActions {
    Q_OBJECT
public:
    FakeFrontEndActions();

    // Calls as lines, oldest first.
    QStringList calls;
    // For each call, the client it was asked for.
    QList<actions::ClientIdentity> askers;
    // Set: the next actions are refused with this reason ("link closed").
    QString refusal;

    actions::Queued execute(const Selection& selection, const QString& signalType, int channel,
                            actions::Origin origin) override;
    actions::Queued scene(actions::SceneOp op, int n, actions::Origin origin) override;
    actions::Queued power(bool on, actions::Origin origin) override;
    actions::Queued unitCommand(const Selection& selection, int command, int value, actions::Origin origin) override;
    void stop(actions::Origin origin) override;
    bool cancel(PlanId id) override;
    void loginRefused(actions::Origin origin, const QString& peer, int times = 1) override
    {
        refusedLogins.append({origin, peer, times});
    }

    actions::WallView wall() const override { return wall_; }
    WallSize wallSize() const override { return {wall_.rows, wall_.columns}; }
    actions::SourceView source() const override { return source_; }
    QStringList sceneNames() const override { return sceneNames_; }
    actions::LinkState linkState() const override { return link_; }
    actions::ProgressView progress() const override { return progress_; }
    QList<actions::JournalEntry> journalTail(int n) const override { return journal_.mid(qMax(0, journal_.size() - n)); }
    int language() const override { return language_; }

    // Each emits the matching signal.
    void setWall(int rows, int columns);
    void setWallName(const QString& name);
    void setUnitText(int column, int row, const QString& text);
    void setUnit(const actions::UnitView& unit);
    void setSource(const actions::SourceView& source);
    void setSceneNames(const QStringList& names);
    void chooseScene(int n);
    void setLinkState(actions::LinkState state);
    void setProgress(const actions::ProgressView& progress);
    void appendJournal(const actions::JournalEntry& entry);
    void setLanguage(int language);
    void end(PlanId id, PlanOutcome outcome, const QString& message = {});

    // Plan ids handed out that have not ended yet.
    QList<PlanId> open;
    struct RefusedLogin {
        actions::Origin origin;
        QString peer;
        int times = 1;
    };
    QList<RefusedLogin> refusedLogins;

private:
    actions::Queued queued(const QString& call);

    PlanId nextId_ = 1;
    actions::WallView wall_;
    actions::SourceView source_;
    QStringList sceneNames_;
    actions::LinkState link_ = actions::LinkState::Open;
    actions::ProgressView progress_;
    QList<actions::JournalEntry> journal_;
    int language_ = 0;
};

}  // namespace qv::test
