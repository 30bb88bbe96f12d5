#include "unitsettings/settingsender.h"

#include "base/shellcontext.h"
#include "unitsettings/settingcontrols.h"

#include <QAbstractButton>

namespace qv::ui {

PlanId playPlan(ShellContext& context, const Plan& plan)
{
    return plan.isEmpty() ? 0 : context.play(plan);
}

PlanId playAddressed(ShellContext& context, const std::function<Plan(const WallLink&, Addressing&)>& build)
{
    Addressing a = context.addressing();
    const Plan plan = build(context.wallLink(), a);
    context.addressingUsed(a);
    return playPlan(context, plan);
}

PlanId sendSetting(ShellContext& context, const char* page, const char* control, int item)
{
    const unitsettings::SettingControl* c =
        unitsettings::findSettingControl(QLatin1String(page), QLatin1String(control));
    Q_ASSERT_X(c, "sendSetting", control);
    if (!c)
        return 0;
    return playAddressed(context, [&](const WallLink& link, Addressing& a) {
        return unitsettings::settingPlan(link, a, *c, item);
    });
}

void connectSetting(QAbstractButton* button, ShellContext& context, const char* page, std::function<int()> item)
{
    const QByteArray pageName(page);
    const QByteArray name = button->objectName().toLatin1();
    QObject::connect(button, &QAbstractButton::clicked, button, [&context, pageName, name, item] {
        sendSetting(context, pageName.constData(), name.constData(), item ? item() : -1);
    });
}

StepButtons::StepButtons(ShellContext& context)
{
    unitsettings::TimeSource* time = context.holdTime;
    if (!time) {
        ownTime_ = std::make_unique<unitsettings::SystemTimeSource>();
        time = ownTime_.get();
    }
    Sequencer& sequencer = context.sequencer;
    repeat_ = std::make_unique<unitsettings::HoldRepeat>(*time,
                                                         [&sequencer](PlanId id) { return sequencer.isPending(id); });
}

StepButtons::~StepButtons() = default;

void StepButtons::bind(QAbstractButton* button, std::function<PlanId()> step, bool repeats)
{
    const QString name = button->objectName();
    unitsettings::HoldRepeat* repeat = repeat_.get();
    if (!repeats) {
        QObject::connect(button, &QAbstractButton::clicked, button, [step] { step(); });
        return;
    }
    QObject::connect(button, &QAbstractButton::pressed, button, [repeat, button, name, step] {
        // Dragged off the button, or the button went away: the hold is over.
        repeat->press(name, [repeat, button, step]() -> PlanId {
            if (!button->isDown() || !button->isEnabled() || !button->isVisible()) {
                repeat->release();
                return 0;
            }
            return step();
        });
    });
    QObject::connect(button, &QAbstractButton::released, button, [repeat] { repeat->release(); });
    QObject::connect(button, &QAbstractButton::clicked, button, [repeat, name, step] { repeat->click(name, step); });
}

void StepButtons::release()
{
    repeat_->release();
}

}  // namespace qv::ui
