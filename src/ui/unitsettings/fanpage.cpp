/*
 * Builds the fan page: four mode radio buttons, run and stop values as free text, a hint and an
 * apply button, all in one group box. On apply, the checked mode and both texts are packed into a
 * fan setting. That setting is handed to playAddressed, whose callback builds the plan from the
 * wall link and the addressing it supplies.
 */
#include "unitsettings/fanpage.h"

#include "common/named.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"
#include "unitsettings/settingplans.h"
#include "unitsettings/settingsender.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv::ui {

FanPage::FanPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet3", context, parent)
{
}

void FanPage::build()
{
    group_ = named(new QGroupBox(QStringLiteral("风扇设定"), this), "GroupBox1");
    alwaysOn_ = named(new QRadioButton(QStringLiteral("常开"), group_), "RadioButton1");
    alwaysOff_ = named(new QRadioButton(QStringLiteral("常闭"), group_), "RadioButton2");
    automatic_ = named(new QRadioButton(QStringLiteral("自动"), group_), "RadioButton3");
    manual_ = named(new QRadioButton(QStringLiteral("手动设置"), group_), "RadioButton8");
    // Automatic starts checked, which matches the fallback in apply.
    automatic_->setChecked(true);
    runLabel_ = new QLabel(QStringLiteral("运转值"), group_);
    stopLabel_ = new QLabel(QStringLiteral("关闭值"), group_);
    // The values stay text on this page and reach the fan plan as typed. The defaults, 45 and 40,
    // are 5 apart, in line with the hint's rule of more than 3 degrees.
    run_ = named(new QLineEdit(QStringLiteral("45"), group_), "LabeledEdit1");
    stop_ = named(new QLineEdit(QStringLiteral("40"), group_), "LabeledEdit2");
    for (QLineEdit* e : {run_, stop_})
        e->setMaximumWidth(70);
    // The buddies tie each label to its edit for keyboard focus.
    runLabel_->setBuddy(run_);
    stopLabel_->setBuddy(stop_);
    hint_ = named(new QLabel(QStringLiteral("输入值越大代表温度越高,实际数值略等于对应温度,并保持运行值大于关闭值超过3度"),
                             group_),
                  "Label8");
    hint_->setWordWrap(true);
    apply_ = button(group_, "BitBtn11", QStringLiteral("应用"));

    // Rows 0 and 1 hold two radio buttons each in columns 0 and 1, the labels and edits in columns
    // 2 and 3, and apply in column 4. The hint spans all five columns in row 2.
    auto* grid = compact(new QGridLayout(group_));
    grid->addWidget(alwaysOn_, 0, 0);
    grid->addWidget(automatic_, 0, 1);
    grid->addWidget(alwaysOff_, 1, 0);
    grid->addWidget(manual_, 1, 1);
    grid->addWidget(runLabel_, 0, 2);
    grid->addWidget(run_, 0, 3);
    grid->addWidget(stopLabel_, 1, 2);
    grid->addWidget(stop_, 1, 3);
    grid->addWidget(apply_, 0, 4);
    grid->addWidget(hint_, 2, 0, 1, 5);
    auto* layout = compact(new QHBoxLayout(this));
    layout->addWidget(group_);
    layout->addStretch(1);

    connect(apply_, &QPushButton::clicked, this, &FanPage::apply);
}

void FanPage::retranslate(int language)
{
    applyCaptions(language, {
        {textOf(group_), "Fan set", "风扇设定"},
        {textOf(alwaysOn_), "Open", "常开"},
        {textOf(alwaysOff_), "Closed", "常闭"},
        {textOf(automatic_), "Automatic", "自动"},
        {textOf(manual_), "Manual setting", "手动设置"},
        {textOf(hint_), "", ""},
        {textOf(runLabel_), "Running", "运转值"},
        {textOf(stopLabel_), "Closed", "关闭值"},
        {textOf(apply_), "Apply", "应用"},
    });
}

void FanPage::apply()
{
    using unitsettings::FanMode;
    // The radio buttons share the group box, so only one can be checked. If none is checked, the
    // mode falls back to Automatic.
    const FanMode mode = alwaysOn_->isChecked()    ? FanMode::AlwaysOn
                         : alwaysOff_->isChecked() ? FanMode::AlwaysOff
                         : manual_->isChecked()    ? FanMode::Manual
                                                   : FanMode::Automatic;
    const unitsettings::FanSetting fan{mode, run_->text(), stop_->text()};
    // The mode and texts are fixed at click time; the callback only adds the link and the
    // addressing that playAddressed supplies.
    playAddressed(context_, [&](const WallLink& link, Addressing& a) { return unitsettings::fanPlan(link, a, fan); });
}

}  // namespace qv::ui
