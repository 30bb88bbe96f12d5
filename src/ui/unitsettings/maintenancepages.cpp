/*
 * Builds two maintenance tabs of the unit settings. The upgrade tab asks the operator to confirm,
 * naming the units from the current addressing. It then builds a firmware-upgrade plan from the
 * wall link, that addressing and the startup model, marks the addressing used and runs the plan
 * with a log text. The usage-time tab only lays out a query button, its label and a note, and the
 * query itself belongs to QueryButton.
 */
#include "unitsettings/maintenancepages.h"

#include "common/named.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"
#include "unitsettings/querybutton.h"
#include "unitsettings/settingplans.h"
#include "unitsettings/settingsender.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qv::ui {

UpgradePage::UpgradePage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet10", context, parent)
{
}

void UpgradePage::build()
{
    upgrade_ = button(this, "BitBtn26", QStringLiteral("程序升级"));
    auto* layout = compact(new QGridLayout(this));
    layout->addWidget(upgrade_, 0, 0);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    connect(upgrade_, &QPushButton::clicked, this, &UpgradePage::upgrade);
}

void UpgradePage::upgrade()
{
    // The units named in the question are the ones the plan goes to.
    Addressing a = context_.commands->addressing();
    const bool english = context_.state.english();
    if (!context_.notifier.question(context_.window,
                                    english ? QStringLiteral("Upgrade program") : QStringLiteral("程序升级"),
                                    unitsettings::firmwareUpgradeQuestion(a, english)))
        return;  // nothing sent; a pending override still waits for the next command
    const Selection& s = a.selection;
    // With back-end addressing or an override, the log names the selection rectangle; left 1, top
    // 2, right 3, bottom 4 gives "1,2:3,4". Otherwise it says "front-end".
    const QString units = a.backEnd || a.overrideFlag
                              ? QStringLiteral("%1,%2:%3,%4").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom)
                              : QStringLiteral("front-end");
    const Plan plan = unitsettings::firmwareUpgradePlan(context_.commands->wallLink(), a, context_.models->startupModel());
    // Reached only after the operator confirms, just before the plan runs.
    context_.commands->addressingUsed(a);
    context_.commands->run(plan, {QStringLiteral("firmware upgrade %1").arg(units), QStringLiteral("固件升级"),
                                  QStringLiteral("Firmware upgrade")},
                           actions::Origin::Window);
}

void UpgradePage::retranslate(int language)
{
    applyCaptions(language, {{textOf(upgrade_), "Upgrade program", "程序升级"}});
}

UsageTimePage::UsageTimePage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet21", context, parent)
{
}

void UsageTimePage::build()
{
    query_ = queryButton(this, "Button40", QStringLiteral("查询系统使用时间"));
    note_ = named(new QLabel(QStringLiteral("注：系统当前使用时间是按小时计算的。"), this), "Label34");
    auto* layout = compact(new QGridLayout(this));
    layout->addWidget(query_->button(), 0, 0);
    layout->addWidget(query_->label(), 0, 1);
    // The note spans both columns under the button and its label, and the stretches keep
    // everything at the top left.
    layout->addWidget(note_, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
}

void UsageTimePage::retranslate(int language)
{
    query_->retranslate();
    applyCaptions(language, {
        {textOf(query_->button()), "Check Time", "查询系统使用时间"},
        {textOf(note_), "Note: the current time for the system using is calculated by the hour.",
         "注：系统当前使用时间是按小时计算的。"},
    });
}

}  // namespace qv::ui
