/*
 * Builds the power-schedule page: two time editors and an enable box that drive the timed engine's
 * power-schedule runner, and two buttons that send a power frame to the wall at once. Widget edits
 * reach the runner through setTimes and setEnabled. The runner's enabledChanged signal comes back
 * through showSchedule, which writes the runner's values into the widgets. With no runner the page
 * still builds and its buttons still send frames, but the editors and the box are left unwired.
 */
#include "scenes/schedulepage.h"

#include "base/shellcontext.h"
#include "common/confirmations.h"
#include "common/named.h"
#include "i18n/captions.h"
#include "link/senders.h"
#include "session/appstate.h"
#include "timed/timedfunctions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace qv::ui {

// The runner is null when the context carries no timed functions; every later use of runner_
// checks for that.
SchedulePage::SchedulePage(ShellContext& context)
    : Page("TabSheet16", context)
    , runner_(context.timed ? &context.timed->schedule() : nullptr)
{
    // Connected before build() has run, so showSchedule must return early while the widgets do not
    // exist yet.
    if (runner_)
        connect(runner_, &timed::PowerScheduleRunner::enabledChanged, this, [this] { showSchedule(); });
}

void SchedulePage::build()
{
    // Without a runner the editors start from default-constructed settings, and the box starts
    // unchecked.
    const timed::PowerScheduleSettings shown = runner_ ? runner_->settings() : timed::PowerScheduleSettings{};
    onTime_ = named(new QTimeEdit(shown.onTime, this), "DateTimePicker1");
    offTime_ = named(new QTimeEdit(shown.offTime, this), "DateTimePicker2");
    for (QTimeEdit* t : {onTime_, offTime_})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    onButton_ = named(new QPushButton(QStringLiteral("开机时间"), this), "Button17");
    offButton_ = named(new QPushButton(QStringLiteral("关机时间"), this), "Button18");
    enabled_ = named(new QCheckBox(QStringLiteral("启动"), this), "CheckBox5");
    enabled_->setChecked(runner_ && runner_->enabled());
    // Both act at once, whatever their captions say; the language set replaces these.
    onButton_->setToolTip(QStringLiteral("立即打开整墙电源"));
    offButton_->setToolTip(QStringLiteral("立即关闭整墙电源"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(onTime_, 0, 0);
    grid->addWidget(onButton_, 0, 1);
    grid->addWidget(offTime_, 1, 0);
    grid->addWidget(offButton_, 1, 1);
    grid->addWidget(enabled_, 2, 0);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    connect(onButton_, &QPushButton::clicked, this, &SchedulePage::powerOn);
    connect(offButton_, &QPushButton::clicked, this, &SchedulePage::powerOff);
    // From here on every connection needs a runner, so a page without one only has working
    // buttons.
    if (!runner_)
        return;
    // Each edit sends both times, so changing one editor resends the other's current value
    // unchanged.
    const auto timeEdited = [this] { runner_->setTimes(onTime_->time(), offTime_->time()); };
    connect(onTime_, &QTimeEdit::timeChanged, this, timeEdited);
    connect(offTime_, &QTimeEdit::timeChanged, this, timeEdited);
    connect(enabled_, &QCheckBox::toggled, runner_, &timed::PowerScheduleRunner::setEnabled);
}

void SchedulePage::retranslate(int language)
{
    applyCaptions(language, {
                                {textOf(onButton_), "Boot Time", "开机时间"},
                                {textOf(offButton_), "Shutdown Time", "关机时间"},
                                {textOf(enabled_), "Start", "开启"},
                                {toolTipOf(onButton_), "Switch the whole wall on now", "立即打开整墙电源"},
                                {toolTipOf(offButton_), "Switch the whole wall off now", "立即关闭整墙电源"},
                            });
}

void SchedulePage::firstShow()
{
    showSchedule();
}

void SchedulePage::showSchedule()
{
    if (!isBuilt() || !runner_)
        return;
    // The blockers keep setTime and setChecked from firing timeChanged and toggled, which would
    // send the same values straight back to the runner; they release at the end of the scope.
    const QSignalBlocker on(onTime_);
    const QSignalBlocker off(offTime_);
    const QSignalBlocker enabled(enabled_);
    onTime_->setTime(runner_->settings().onTime);
    offTime_->setTime(runner_->settings().offTime);
    enabled_->setChecked(runner_->enabled());
}

// value is 1 for on and 0 for off; the frame is written into a fresh plan, which then runs under
// the matching label with the window as its origin.
void SchedulePage::sendPower(int value)
{
    Plan plan;
    sendPowerFrame(plan, context_.commands->wallLink(), value);
    context_.commands->run(plan, powerLabel(value == 1), actions::Origin::Window);
}

void SchedulePage::powerOn()
{
    sendPower(1);
}

void SchedulePage::powerOff()
{
    // Only switching off asks first; the caption falls back to the Chinese button text when the
    // button has not been built.
    if (!confirmWholeWallOff(context_.notifier, context_.window, offButton_ ? offButton_->text() : QStringLiteral("关机时间"),
                             context_.config, context_.state.english()))
        return;
    sendPower(0);
}

}  // namespace qv::ui
