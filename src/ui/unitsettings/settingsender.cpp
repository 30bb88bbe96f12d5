#include "unitsettings/settingsender.h"

#include "base/shellcontext.h"
#include "unitsettings/settingcontrols.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qv::ui {

PlanId playPlan(ShellContext& context, const Plan& plan)
{
    return plan.isEmpty() ? 0 : context.commands->play(plan);
}

PlanId playAddressed(ShellContext& context, const std::function<Plan(const WallLink&, Addressing&)>& build,
                     const std::optional<ActionLabel>& label)
{
    Addressing a = context.commands->addressing();
    const Plan plan = build(context.commands->wallLink(), a);
    context.commands->addressingUsed(a);
    if (!label)
        return playPlan(context, plan);
    return plan.isEmpty() ? 0 : context.commands->run(plan, *label, actions::Origin::Window);
}

const unitsettings::SettingControl* settingFor(const char* page, const char* control)
{
    const unitsettings::SettingControl* setting =
        unitsettings::findSettingControl(QLatin1String(page), QLatin1String(control));
    Q_ASSERT_X(setting, "settingFor", control);
    return setting;
}

PlanId sendSetting(ShellContext& context, const unitsettings::SettingControl* setting, int item)
{
    if (!setting)
        return 0;
    return playAddressed(
        context,
        [&](const WallLink& link, Addressing& a) { return unitsettings::settingPlan(link, a, *setting, item); },
        settingLabel(setting->page, setting->control, item));
}

void connectSetting(QAbstractButton* button, ShellContext& context, const unitsettings::SettingControl* setting,
                    std::function<int()> item)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [&context, setting, item] {
        sendSetting(context, setting, item ? item() : -1);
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

StepButtons::~StepButtons()
{
    // The buttons and their window may outlive us by a moment, and still send
    // events (a hide, a deactivation) to the watchers.
    for (const QPointer<QObject>& watcher : std::as_const(holdEnds_))
        delete watcher.data();
}

namespace {

// Ends a hold when the mouse button goes up, wherever the pointer is then:
// Qt reports a button released as soon as the pointer leaves it, but the
// operator still holds it. Also when the space key that pressed it goes up,
// when the button is hidden, and when its window stops being the active one
// (a box that opens takes the mouse's release away).
class HoldEnd : public QObject {
public:
    HoldEnd(QAbstractButton* button, const QString& holdName, unitsettings::HoldRepeat* repeat)
        : QObject(button)
        , button_(button)
        , holdName_(holdName)
        , repeat_(repeat)
    {
        button->installEventFilter(this);
        if (QWidget* window = button->window(); window != button)
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (ends(watched, event) && repeat_->isHeld() && repeat_->heldButton() == holdName_)
            repeat_->release();
        return false;
    }

private:
    bool ends(QObject* watched, QEvent* event) const
    {
        if (watched != button_)
            return event->type() == QEvent::WindowDeactivate;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            return key->key() == Qt::Key_Space && !key->isAutoRepeat();
        }
        case QEvent::Hide: return true;
        default: return false;
        }
    }

    QAbstractButton* button_;
    QString holdName_;
    unitsettings::HoldRepeat* repeat_;
};

}  // namespace

void StepButtons::bind(QAbstractButton* button, std::function<PlanId()> step, bool repeats)
{
    // The hold knows the button by the name it had here, whatever it is called later.
    const QString name = button->objectName();
    unitsettings::HoldRepeat* repeat = repeat_.get();
    if (!repeats) {
        QObject::connect(button, &QAbstractButton::clicked, button, [step] { step(); });
        return;
    }
    QObject::connect(button, &QAbstractButton::pressed, button, [repeat, button, name, step] {
        // The pointer coming back onto the button it still holds is no new press.
        if (repeat->isHeld() && repeat->heldButton() == name)
            return;
        repeat->press(name, [repeat, button, step]() -> PlanId {
            // The button went away or went grey: the hold is over.
            if (!button->isEnabled() || !button->isVisible()) {
                repeat->release();
                return 0;
            }
            return step();
        });
    });
    holdEnds_.append(new HoldEnd(button, name, repeat));
    QObject::connect(button, &QAbstractButton::clicked, button, [repeat, name, step] { repeat->click(name, step); });
}

void StepButtons::release()
{
    repeat_->release();
}

}  // namespace qv::ui
