#include "actions/progressdisplay.h"

#include "actions/operatoractions.h"
#include "session/appstate.h"
#include "common/fittedlabel.h"
#include "common/named.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace qv::ui {

namespace {

QString seconds(qint64 ms, bool roundUp)
{
    return QString::number(roundUp ? (ms + 999) / 1000 : ms / 1000);
}

// Room for a plan's name and its times in either language.
constexpr int kTextWidthInCharacters = 18;

// How far a stop got in few words: "停止：屏幕 1/1，矩阵 69/225"; the summary
// says it whole. Ports the plan had no command for are left out.
QString stopInFewWords(const StopCounts& c, bool english, bool withDropped)
{
    QString reason;
    switch (c.reason) {
    case StopReason::Operator:
    case StopReason::Closing: reason = english ? QStringLiteral("Stopped") : QStringLiteral("停止"); break;
    case StopReason::LinkClosed: reason = english ? QStringLiteral("Link closed") : QStringLiteral("连接关闭"); break;
    case StopReason::LinkLost: reason = english ? QStringLiteral("Link lost") : QStringLiteral("连接中断"); break;
    }
    QStringList parts;
    const PlanTally& t = c.tally;
    if (t.wallTotal > 0 || t.matrixTotal == 0)
        parts << (english ? QStringLiteral("wall %1/%2") : QStringLiteral("屏幕 %1/%2")).arg(t.wallDone).arg(t.wallTotal);
    if (t.matrixTotal > 0)
        parts << (english ? QStringLiteral("matrix %1/%2") : QStringLiteral("矩阵 %1/%2")).arg(t.matrixDone).arg(t.matrixTotal);
    if (withDropped && c.queued > 0)
        parts << (english ? QStringLiteral("%1 dropped") : QStringLiteral("取消 %1 项")).arg(c.queued);
    return english ? reason + QStringLiteral(": ") + parts.join(QStringLiteral(", "))
                   : reason + QStringLiteral("：") + parts.join(QStringLiteral("，"));
}

}  // namespace

ProgressDisplay::ProgressDisplay(OperatorActions& actions, Sequencer& sequencer, const AppState& state, QWidget* parent)
    : QWidget(parent)
    , actions_(actions)
    , sequencer_(sequencer)
    , state_(state)
{
    setObjectName(QStringLiteral("PlanProgressPanel"));
    text_ = named(new FittedLabel(this), "PlanProgressText");
    // Its width never follows the text, so the status bar's other fields stay put.
    text_->setFixedWidth(fontMetrics().horizontalAdvance(QString(kTextWidthInCharacters, QChar(0x4E2D))));
    bar_ = named(new QProgressBar(this), "PlanProgress");
    bar_->setTextVisible(false);  // the text sits beside the bar, where it is never cut
    bar_->setRange(0, 1000);
    bar_->setFixedWidth(80);
    stop_ = named(new QPushButton(this), "PlanStop");
    stop_->setFixedWidth(stop_->fontMetrics().horizontalAdvance(QStringLiteral("Stop 停止")) + 16);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(text_);
    l->addWidget(bar_);
    l->addWidget(stop_);
    // While it shows something its parts come and go inside a place of their
    // own, so that what it shows does not move.
    showing_ = false;
    keepPartsPlace(true);
    // Chinese text may take a taller font than Latin text.
    stop_->setText(QStringLiteral("停止 Stop"));
    text_->setText(QStringLiteral("已停止 Stopped"));
    setFixedHeight(sizeHint().height());
    shownWidth_ = sizeHint().width();
    stop_->setText(QString());
    text_->setText(QString());
    conceal();

    ticker_.setInterval(250);
    connect(&ticker_, &QTimer::timeout, this, &ProgressDisplay::refresh);
    endTimer_.setSingleShot(true);
    endTimer_.setInterval(kEndShownMs);
    connect(&endTimer_, &QTimer::timeout, this, [this] {
        if (!sequencer_.isBusy())
            conceal();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { actions_.stop(actions::Origin::Window); });
    connect(&sequencer_, &Sequencer::planStarted, this, &ProgressDisplay::planStarted);
    connect(&sequencer_, &Sequencer::progress, this,
            [this](int, int, qint64 msLeft, qint64 msTotal) { progressed(msLeft, msTotal); });
    connect(&sequencer_, &Sequencer::idle, this, &ProgressDisplay::idle);
    connect(&actions_, &OperatorActions::actionEnded, this, &ProgressDisplay::ended);
    connect(&actions_, &OperatorActions::stoppedCounts, this, [this](const StopCounts& c) { stopCounts_ = c; });
    connect(&actions_, &OperatorActions::stopped, this, &ProgressDisplay::stopped);
    connect(&actions_, &OperatorActions::stopWaiting, this, [this](const QString& why) {
        waitNote_ = why;
        refresh();
    });
}

bool ProgressDisplay::english() const
{
    return state_.english();
}

void ProgressDisplay::planStarted(PlanId id)
{
    sincePlanStart_.start();
    msTotal_ = 0;
    shownId_ = 0;
    waitNote_.clear();
    const auto label = actions_.labelOf(id);
    caption_ = label ? label->shown(english()) : QString();
}

void ProgressDisplay::progressed(qint64 msLeft, qint64 msTotal)
{
    msLeftAtReport_ = msLeft;
    msTotal_ = msTotal;
    sinceReport_.start();
    if (msTotal < kShownFromMs && text_->isHidden())
        return;  // short plans pass without a flicker
    shownId_ = sequencer_.currentPlan();
    endTimer_.stop();
    keepPartsPlace(true);
    stop_->setText(english() ? QStringLiteral("Stop") : QStringLiteral("停止"));
    bar_->show();
    stop_->show();
    text_->show();
    ticker_.start();
    refresh();
}

void ProgressDisplay::refresh()
{
    if (!sequencer_.isBusy() || msTotal_ <= 0)
        return;
    const qint64 left = std::max<qint64>(0, msLeftAtReport_ - sinceReport_.elapsed());
    const qint64 elapsed = sincePlanStart_.isValid() ? sincePlanStart_.elapsed() : 0;
    // QProgressBar repaints at once, and with it whatever else of the window
    // waits to be drawn (a whole wall's new cells): an execute's click would
    // wait for all of it. Drawn with the rest when the loop comes round.
    bar_->setUpdatesEnabled(false);
    bar_->setValue(int(1000 * (msTotal_ - left) / msTotal_));
    bar_->setUpdatesEnabled(true);
    const QString times = english()
                              ? QStringLiteral("%1 s elapsed, about %2 s left").arg(seconds(elapsed, false), seconds(left, true))
                              : QStringLiteral("已用 %1 秒，约剩 %2 秒").arg(seconds(elapsed, false), seconds(left, true));
    // A stop that waits says so in place of the times; the bar still moves.
    const QString state = waitNote_.isEmpty() ? times : waitNote_;
    if (caption_.isEmpty())
        setText({state});
    else
        setText({caption_ + QStringLiteral(" — ") + state, state});
}

void ProgressDisplay::ended(PlanId id, PlanOutcome outcome, const QString& message)
{
    // Only what was shown under way says how it ended; a stop says so itself.
    if (id != shownId_ || outcome == PlanOutcome::Dropped)
        return;
    shownId_ = 0;
    const bool played = outcome == PlanOutcome::Played;
    const bool en = english();
    const QString how = played ? (en ? QStringLiteral("done") : QStringLiteral("完成")) : message;
    const QString colon = en ? QStringLiteral(": ") : QStringLiteral("：");
    QStringList ways;
    if (!caption_.isEmpty())
        ways << caption_ + colon + how;
    ways << how;
    // An error too long for the field: that there was one, the whole in the tooltip.
    if (!played)
        ways << (caption_.isEmpty() ? QString() : caption_ + colon) + (en ? QStringLiteral("error") : QStringLiteral("出错"));
    showEnd(ways);
}

void ProgressDisplay::stopped(const QString& summary)
{
    shownId_ = 0;
    const std::optional<StopCounts> counts = std::exchange(stopCounts_, std::nullopt);
    // What ran, then how far it got; shorter by saying less, never cut.
    QStringList ways;
    const QString ran = caption_.isEmpty() ? QString() : caption_ + QStringLiteral(" — ");
    ways << ran + summary;
    if (counts) {
        const QString withDropped = stopInFewWords(*counts, english(), true);
        const QString without = stopInFewWords(*counts, english(), false);
        ways << ran + withDropped << ran + without << withDropped << without;
    } else {
        ways << summary;
    }
    ways.removeDuplicates();
    showEnd(ways);
}

void ProgressDisplay::setText(const QStringList& fullestFirst)
{
    text_->setText(text_->fitting(fullestFirst));
    text_->setToolTip(fullestFirst.first());
}

void ProgressDisplay::showEnd(const QStringList& fullestFirst)
{
    waitNote_.clear();
    ticker_.stop();
    bar_->hide();
    stop_->hide();
    setText(fullestFirst);
    keepPartsPlace(true);
    text_->show();
    endTimer_.start();
}

void ProgressDisplay::idle()
{
    ticker_.stop();
    if (!endTimer_.isActive())
        conceal();
}

void ProgressDisplay::conceal()
{
    for (QWidget* part : {static_cast<QWidget*>(text_), static_cast<QWidget*>(bar_), static_cast<QWidget*>(stop_)})
        part->hide();
    // Idle, it leaves its width to the status bar's notes, and keeps its height.
    keepPartsPlace(false);
}

void ProgressDisplay::keepPartsPlace(bool keep)
{
    if (keep == showing_)
        return;
    showing_ = keep;
    for (QWidget* part : {static_cast<QWidget*>(text_), static_cast<QWidget*>(bar_), static_cast<QWidget*>(stop_)}) {
        QSizePolicy p = part->sizePolicy();
        p.setRetainSizeWhenHidden(keep);
        part->setSizePolicy(p);
    }
    Q_EMIT showingChanged(keep);
}

}  // namespace qv::ui
