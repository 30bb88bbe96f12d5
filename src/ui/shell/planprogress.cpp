/*
 * Shows plan progress in the status bar from the sequencer's signals: a start resets the clock,
 * each report stores the time left and the total, and a 250 ms ticker counts down from the last
 * report in between. The panel appears only for plans of at least kShownFromMs or when already
 * visible, and hides once the sequencer goes idle. A stop swaps the bar for a summary, also
 * emitted as a log line, that stays up to 10 s and hides then only if no plan runs.
 */
#include "shell/planprogress.h"

#include "common/named.h"
#include "config/appstate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace qv::ui {

namespace {

// Whole seconds: 1500 ms gives "1" rounded down and "2" rounded up, so elapsed time never runs
// ahead and time left never shows 0 early.
QString seconds(qint64 ms, bool roundUp)
{
    return QString::number(roundUp ? (ms + 999) / 1000 : ms / 1000);
}

}  // namespace

PlanProgress::PlanProgress(Sequencer& sequencer, const AppState& state, QWidget* parent)
    : QWidget(parent)
    , sequencer_(sequencer)
    , state_(state)
{
    setObjectName(QStringLiteral("PlanProgressPanel"));
    text_ = named(new QLabel(this), "PlanProgressText");
    bar_ = named(new QProgressBar(this), "PlanProgress");
    bar_->setTextVisible(false);  // the text sits beside the bar, where it is never cut
    bar_->setRange(0, 1000);
    bar_->setFixedWidth(120);
    stop_ = named(new QPushButton(this), "PlanStop");
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(text_);
    l->addWidget(bar_);
    l->addWidget(stop_);
    hide();

    ticker_.setInterval(250);
    connect(&ticker_, &QTimer::timeout, this, &PlanProgress::refresh);
    summaryTimer_.setSingleShot(true);
    summaryTimer_.setInterval(10000);
    connect(&summaryTimer_, &QTimer::timeout, this, [this] {
        if (!sequencer_.isBusy())
            hide();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { stopPlans(StopReason::Operator); });
    connect(&sequencer_, &Sequencer::planStarted, this, &PlanProgress::planStarted);
    connect(&sequencer_, &Sequencer::progress, this,
            [this](int, int, qint64 msLeft, qint64 msTotal) { progressed(msLeft, msTotal); });
    connect(&sequencer_, &Sequencer::idle, this, &PlanProgress::idle);
}

bool PlanProgress::english() const
{
    return state_.english();
}

void PlanProgress::planStarted()
{
    sincePlanStart_.start();
    // A zero total keeps refresh idle until this plan's first report.
    msTotal_ = 0;
}

void PlanProgress::progressed(qint64 msLeft, qint64 msTotal)
{
    msLeftAtReport_ = msLeft;
    msTotal_ = msTotal;
    sinceReport_.start();
    if (msTotal < kShownFromMs && isHidden())
        return;  // short plans pass without a flicker
    // A running summary timer would hide the panel mid-plan; bar and stop button come back because
    // a stop summary hid them.
    summaryTimer_.stop();
    stop_->setText(english() ? QStringLiteral("Stop") : QStringLiteral("停止"));
    bar_->show();
    stop_->show();
    show();
    ticker_.start();
    refresh();
}

void PlanProgress::refresh()
{
    if (!sequencer_.isBusy() || msTotal_ <= 0)
        return;
    // Example: total 8000 ms, 3000 ms left at the last report and 1000 ms since gives 2000 ms left
    // and a bar value of 1000 * 6000 / 8000 = 750.
    const qint64 left = std::max<qint64>(0, msLeftAtReport_ - sinceReport_.elapsed());
    const qint64 elapsed = sincePlanStart_.isValid() ? sincePlanStart_.elapsed() : 0;
    bar_->setValue(int(1000 * (msTotal_ - left) / msTotal_));
    text_->setText(english() ? QStringLiteral("%1 s elapsed, about %2 s left").arg(seconds(elapsed, false), seconds(left, true))
                             : QStringLiteral("已用 %1 秒，约剩 %2 秒").arg(seconds(elapsed, false), seconds(left, true)));
}

void PlanProgress::idle()
{
    ticker_.stop();
    // While a stop summary counts its 10 s the panel stays, and the summary timer hides it later.
    if (!summaryTimer_.isActive())
        hide();
}

void PlanProgress::stopPlans(StopReason reason)
{
    // With nothing playing the sequencer is still stopped, but no summary is shown.
    if (!sequencer_.isBusy()) {
        sequencer_.stop();
        return;
    }
    // Counts are taken before the stop call; the text then reads e.g. "Stopped: 12 of 40 wall
    // commands sent", with matrix and queued parts added only when their counts are above zero.
    const PlanTally t = tally(sequencer_.playing(), sequencer_.stepsTaken());
    const int queued = sequencer_.pendingPlans();
    sequencer_.stop();

    const bool en = english();
    QString text;
    switch (reason) {
    case StopReason::Operator: text = en ? QStringLiteral("Stopped") : QStringLiteral("已停止"); break;
    case StopReason::LinkClosed:
        text = en ? QStringLiteral("Link closed, sending stopped") : QStringLiteral("连接已关闭，发送已停止");
        break;
    case StopReason::LinkLost:
        text = en ? QStringLiteral("Link lost, sending stopped") : QStringLiteral("连接中断，发送已停止");
        break;
    }
    text += en ? QStringLiteral(": %1 of %2 wall commands sent").arg(t.wallDone).arg(t.wallTotal)
               : QStringLiteral("：屏幕命令已发送 %1/%2 条").arg(t.wallDone).arg(t.wallTotal);
    if (t.matrixTotal > 0)
        text += en ? QStringLiteral(", %1 of %2 matrix commands").arg(t.matrixDone).arg(t.matrixTotal)
                   : QStringLiteral("，矩阵命令 %1/%2 条").arg(t.matrixDone).arg(t.matrixTotal);
    if (queued > 0)
        text += en ? QStringLiteral("; %1 queued action(s) dropped").arg(queued)
                   : QStringLiteral("；%1 个排队的操作已取消").arg(queued);
    Q_EMIT logLine(text);
    ticker_.stop();
    bar_->hide();
    stop_->hide();
    text_->setText(text);
    show();
    summaryTimer_.start();
}

}  // namespace qv::ui
