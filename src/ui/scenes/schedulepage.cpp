#include "scenes/schedulepage.h"

#include "common/confirmations.h"
#include "common/named.h"
#include "session/appstate.h"
#include "common/notifier.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "link/senders.h"
#include "base/shellcontext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace qv::ui {

namespace {

// A stored time that is not a time of day takes the default, so that
// start-up goes on.
QTime storedTime(const ConfigStore& config, const StringKey& key)
{
    if (const auto t = scenes::parseStoredTime(config.get(key)))
        return *t;
    return *scenes::parseStoredTime(key.fallback);
}

}  // namespace

SchedulePage::SchedulePage(ShellContext& context)
    : Page("TabSheet16", context)
    , timer_(this)  // a child, so that it can be found by name
{
    timer_.setObjectName(QStringLiteral("Timer4"));
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &SchedulePage::checkNow);
    // A stored "开启" runs the schedule from start-up, whether or not the page is ever shown.
    timer_.start();
}

void SchedulePage::build()
{
    onTime_ = named(new QTimeEdit(schedule_.onTime(), this), "DateTimePicker1");
    offTime_ = named(new QTimeEdit(schedule_.offTime(), this), "DateTimePicker2");
    for (QTimeEdit* t : {onTime_, offTime_})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    onButton_ = named(new QPushButton(QStringLiteral("开机时间"), this), "Button17");
    offButton_ = named(new QPushButton(QStringLiteral("关机时间"), this), "Button18");
    enabled_ = named(new QCheckBox(QStringLiteral("启动"), this), "CheckBox5");
    enabled_->setChecked(schedule_.enabled());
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
    connect(onTime_, &QTimeEdit::timeChanged, this, &SchedulePage::timeEdited);
    connect(offTime_, &QTimeEdit::timeChanged, this, &SchedulePage::timeEdited);
    connect(enabled_, &QCheckBox::toggled, this, &SchedulePage::switchedOn);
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
    schedule_.setTimes(storedTime(context_.config, keys::BootTime), storedTime(context_.config, keys::ShutdownTime));
    if (context_.config.get(keys::ScheduleOn))
        schedule_.enable(context_.now());
    else
        schedule_.disable();
    showScheduleOn();
    if (!isBuilt())
        return;
    const QSignalBlocker on(onTime_);
    const QSignalBlocker off(offTime_);
    const QSignalBlocker enabled(enabled_);
    onTime_->setTime(schedule_.onTime());
    offTime_->setTime(schedule_.offTime());
    enabled_->setChecked(schedule_.enabled());
}

void SchedulePage::showScheduleOn()
{
    if (context_.setScheduleOn)
        context_.setScheduleOn(schedule_.enabled());
}

void SchedulePage::switchedOn(bool on)
{
    if (on)
        schedule_.enable(context_.now());
    else
        schedule_.disable();
    showScheduleOn();
    // Kept at once: a power cut must not silently drop the nightly power-off.
    if (!context_.config.set(keys::ScheduleOn, on))
        context_.notifier.error(this, errorCaption(context_.state.english()), context_.config.lastError(context_.state.english()));
}

QString SchedulePage::runningTimedFunction(bool english) const
{
    if (!schedule_.enabled())
        return {};
    return english ? QStringLiteral("Power schedule") : QStringLiteral("定时开关机");
}

void SchedulePage::closing()
{
    context_.config.set(keys::BootTime, scenes::storedTimeText(schedule_.onTime()));
    context_.config.set(keys::ShutdownTime, scenes::storedTimeText(schedule_.offTime()));
}

void SchedulePage::timeEdited()
{
    const QTime on = onTime_->time();
    const QTime off = offTime_->time();
    bool written = true;
    if (on != schedule_.onTime())
        written = context_.config.set(keys::BootTime, scenes::storedTimeText(on));
    if (off != schedule_.offTime())
        written = context_.config.set(keys::ShutdownTime, scenes::storedTimeText(off)) && written;
    // The schedule runs with the new time all the same; the operator learns it
    // will not outlive the program.
    schedule_.setTimes(on, off);
    if (!written)
        context_.notifier.error(this, errorCaption(context_.state.english()), context_.config.lastError(context_.state.english()));
}

void SchedulePage::checkNow()
{
    const auto due = schedule_.tick(context_.now());
    if (!due.powerOn && !due.powerOff)
        return;
    ActionLabel label = powerLabel(due.powerOn);
    if (due.powerOn && due.powerOff) {
        const ActionLabel off = powerLabel(false);
        label = {label.journal + QStringLiteral(", ") + off.journal, label.chinese + QStringLiteral("、") + off.chinese,
                 label.english + QStringLiteral(", ") + off.english};
    }
    context_.commands->run(scenes::PowerSchedule::plan(due, context_.state.superAdministrator), label, actions::Origin::Schedule);
}

void SchedulePage::sendPower(int value)
{
    Plan plan;
    sendSerialPowerFrame(plan, context_.state.superAdministrator, value);
    context_.commands->run(plan, powerLabel(value == 1), actions::Origin::Window);
}

void SchedulePage::powerOn()
{
    sendPower(1);
}

void SchedulePage::powerOff()
{
    if (!confirmWholeWallOff(context_.notifier, context_.window, offButton_ ? offButton_->text() : QStringLiteral("关机时间"),
                             context_.config, context_.state.english()))
        return;
    sendPower(0);
}

}  // namespace qv::ui
