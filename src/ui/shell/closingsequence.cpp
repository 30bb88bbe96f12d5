/*
 * Turns a close request into a single closing run: it asks the operator when something is still
 * running, then lets ClosingRun finish the action under way, switch the wall off, close the link
 * and write the settings. The four flags decide what each later request answers. finish() marks
 * the run done and emits finished, which lets the window close. exitAtOnce takes the other path,
 * stopping the run at once and handing it the exit callback.
 */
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
    , run_(ClosingRun::Deps{d_.actions, d_.sequencer, [this] { return d_.link.switchOff(); },
                            [this] { d_.link.closeAtExit(); },
                            [this] {
                                // Every other top-level window is hidden before the write; only
                                // the main window stays up.
                                for (QWidget* w : QApplication::topLevelWidgets()) {
                                    if (w != d_.window)
                                        w->hide();
                                }
                                // All settings go into one batch; the commit result is returned to
                                // the run.
                                ConfigStore::Batch batch(d_.config);
                                d_.writeSettings();
                                return batch.commit();
                            }})
{
    connect(&run_, &ClosingRun::finished, this, &ClosingSequence::finish);
}

bool ClosingSequence::requestClose()
{
    // Checked before exiting_, so a request during a waiting exit is refused even though exiting_
    // is set.
    if (exitWaiting_)
        return false;  // the program ends as soon as the upgrade lets it
    if (exiting_ || done_)
        return true;
    // A run already under way answers false until finish() sets done_.
    if (started_)
        return false;
    if (!closingAgreed())
        return false;
    started_ = true;
    const bool english = d_.english();
    if (const auto name = playingName(english); name && d_.showWaiting) {
        d_.showWaiting(english ? QStringLiteral("Waiting for “%1” to end, then closing…").arg(*name)
                               : QStringLiteral("正在等待“%1”结束，然后关闭程序…").arg(*name));
    }
    run_.start();
    // The window stays open now; it closes later, when finished is emitted.
    return false;
}

std::optional<QString> ClosingSequence::playingName(bool english) const
{
    const PlanId playing = d_.sequencer.currentPlan();
    // Plan 0 means nothing plays, and a plan that is no longer pending counts as ended.
    if (playing == 0 || !d_.sequencer.isPending(playing))
        return std::nullopt;
    const auto label = d_.actions.labelOf(playing);
    // A playing plan without a label still yields an empty name, not none, so it still triggers
    // the question.
    return label ? (english ? label->english : label->chinese) : QString();
}

bool ClosingSequence::closingAgreed()
{
    const bool english = d_.english();
    QStringList running;
    if (const auto name = playingName(english)) {
        running << (english ? QStringLiteral("“%1” is under way.").arg(*name)
                            : QStringLiteral("“%1”正在进行。").arg(*name));
    }
    const QStringList timed = d_.runningTimedFunctions ? d_.runningTimedFunctions() : QStringList();
    if (!timed.isEmpty()) {
        running << (english ? QStringLiteral("Running: %1.").arg(timed.join(QStringLiteral(", ")))
                            : QStringLiteral("正在运行：%1。").arg(timed.join(QStringLiteral("、"))));
    }
    if (running.isEmpty())
        return true;
    running << (english ? QStringLiteral("Closing stops them; the program closes once the action under way has ended. "
                                         "Close the program?")
                        : QStringLiteral("关闭后它们都将停止，程序等正在进行的操作结束后再关闭。确定关闭程序吗？"));
    // English parts are joined with a space and Chinese parts with nothing in between.
    return d_.notifier.question(d_.window, english ? QStringLiteral("Close") : QStringLiteral("关闭"),
                                running.join(english ? QStringLiteral(" ") : QString()));
}

void ClosingSequence::exitAtOnce(std::function<void()> exit)
{
    if (exitWaiting_)
        return;
    exiting_ = true;
    // An upgrade cut between its steps leaves units that do not start: the exit waits for its end.
    exitWaiting_ = true;
    run_.stopNow(std::move(exit));
    // Afterwards the flag stays true only while an action that must not be cut is still under way.
    exitWaiting_ = d_.actions.uncuttableUnderWay();
}

void ClosingSequence::finish(bool written)
{
    // A failed write is reported, but the sequence still ends and the window still closes.
    if (!written)
        d_.notifier.error(d_.window, errorCaption(d_.english()), d_.config.lastError(d_.english()));
    done_ = true;
    Q_EMIT finished();
}

}  // namespace qv::ui
