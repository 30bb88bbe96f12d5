#include "shell/closingsequence.h"

#include "actions/operatoractions.h"
#include "common/notifier.h"
#include "config/configstore.h"
#include "link/linksession.h"

#include <QApplication>
#include <QWidget>

namespace qv::ui {

ClosingSequence::ClosingSequence(Deps deps, QObject* parent)
    : QObject(parent)
    , d_(std::move(deps))
{
}

bool ClosingSequence::requestClose()
{
    if (exitWaiting_)
        return false;  // the program ends as soon as the upgrade lets it
    if (exiting_ || done_)
        return true;
    if (started_)
        return false;
    started_ = true;
    d_.actions.setClosing(true);
    d_.actions.dropWaiting(OperatorActions::StopReason::Closing);
    afterPlan(d_.sequencer.currentPlan(), [this] { switchOffAndFinish(); });
    return false;
}

void ClosingSequence::exitAtOnce(std::function<void()> exit)
{
    if (exitWaiting_)
        return;
    exiting_ = true;
    d_.actions.setClosing(true);
    d_.actions.stopAll(OperatorActions::StopReason::Closing);
    if (!d_.actions.uncuttableUnderWay()) {
        exit();
        return;
    }
    // An upgrade cut between its steps leaves units that do not start.
    exitWaiting_ = true;
    auto* waiting = new QObject(this);
    connect(&d_.actions, &OperatorActions::uncuttableEnded, waiting, [waiting, exit = std::move(exit)] {
        waiting->deleteLater();
        exit();
    });
}

void ClosingSequence::afterPlan(PlanId id, std::function<void()> then)
{
    if (id == 0 || !d_.sequencer.isPending(id)) {
        then();
        return;
    }
    auto* waiting = new QObject(this);
    connect(&d_.sequencer, &Sequencer::planEnded, waiting, [waiting, id, then = std::move(then)](PlanId ended, PlanOutcome) {
        if (ended != id)
            return;
        waiting->deleteLater();
        then();
    });
}

void ClosingSequence::switchOffAndFinish()
{
    // The switch-off frame leaves, with its pauses, before anything is written.
    const PlanId off = d_.link.switchOff();
    if (off == 0) {
        finish();
        return;
    }
    afterPlan(off, [this] {
        d_.link.closeAtExit();
        finish();
    });
}

void ClosingSequence::finish()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != d_.window)
            w->hide();
    }
    {
        ConfigStore::Batch batch(d_.config);
        d_.writeSettings();
        if (!batch.commit())
            d_.notifier.error(d_.window, errorCaption(d_.english()), d_.config.lastError(d_.english()));
    }
    done_ = true;
    Q_EMIT finished();
}

}  // namespace qv::ui
