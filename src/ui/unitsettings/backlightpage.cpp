/*
 * Builds the backlight page: two rows of arrow steps, for backlight and for PWM frequency, and a
 * dynamic-dimming radio group with its own apply button. Each arrow sends the setting listed under
 * this page's key and the arrow's object name. Arrow tooltips are rebuilt from the label texts
 * after every caption change.
 */
#include "unitsettings/backlightpage.h"

#include "common/named.h"
#include "common/radiogroup.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"
#include "unitsettings/settingsender.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace qv::ui {

BacklightPage::BacklightPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet19", context, parent)
{
}

// The destructor is defined here so that StepButtons, held by unique_ptr, is a complete type where
// it is destroyed.
BacklightPage::~BacklightPage() = default;

void BacklightPage::build()
{
    // Created in build rather than in the constructor; every arrow bound below belongs to it.
    steps_ = std::make_unique<StepButtons>(context_);
    auto* layout = compact(new QGridLayout(this));
    auto row = [&](int at, const char* labelName, const char* text, const char* left, const char* right) {
        auto* label = named(new QLabel(QString::fromUtf8(text), this), labelName);
        layout->addWidget(label, at, 0);
        int column = 1;
        ArrowPair pair{label, nullptr, nullptr};
        for (const auto& [name, arrow] : {std::pair{left, Qt::LeftArrow}, std::pair{right, Qt::RightArrow}}) {
            QToolButton* b = arrowButton(this, name, arrow);
            const unitsettings::SettingControl* setting = settingFor(pageKey(), name);
            // true makes the arrow repeat while held. The setting is looked up once, at build
            // time, and the lambda keeps the pointer.
            steps_->bind(b, [this, setting] { return sendSetting(context_, setting); }, true);
            layout->addWidget(b, at, column++);
            (arrow == Qt::LeftArrow ? pair.lower : pair.higher) = b;
        }
        arrows_.append(pair);
        return label;
    };
    backlight_ = row(0, "Label31", "背光调节", "SpeedButton43", "SpeedButton44");
    pwm_ = row(1, "Label32", "PWM频率调节", "SpeedButton1", "SpeedButton2");
    dimming_ = new RadioGroup("RadioGroup8", QStringLiteral("动态调光(需要硬件支持)"),
                              {QStringLiteral("关"), QStringLiteral("开")}, 0, this, RadioLayout::row());
    // Sends the dimming setting with the index checked at click time: 0 for the first item, 1 for
    // the second.
    dimmingApply_ = settingButton(this, "Button41", QStringLiteral("应用"), [this] { return dimming_->itemIndex(); });
    layout->addWidget(dimming_, 0, 4, 2, 1);
    layout->addWidget(dimmingApply_, 0, 5);
    // Column 3 stays empty as a 40-pixel gap between the arrows and the dimming group, and the
    // stretch in column 6 keeps everything to the left.
    layout->setColumnMinimumWidth(3, 40);
    layout->setColumnStretch(6, 1);
    layout->setRowStretch(2, 1);
    tipArrows(arrows_, false);
}

void BacklightPage::retranslate(int language)
{
    applyCaptions(language, {
        {textOf(backlight_), "Backlight Adjustment", "背光调节"},
        {textOf(pwm_), "PWM CUP", "PWM频率调节"},
        {[this](const QString& t) { pwm_->setToolTip(t); }, "PWM frequency adjustment", "PWM频率调节"},
        {textOf(dimming_), "dynamic Adjustment", "动态调光(需要硬件支持)"},
        {[this](const QString& t) { dimming_->setItemText(0, t); }, "close", "关闭"},
        {[this](const QString& t) { dimming_->setItemText(1, t); }, "open", "打开"},
        {textOf(dimmingApply_), "Apply", "应用"},
    });
    // Runs after the captions so the tips use the new label words. For any other language, the
    // tips keep their previous words.
    if (language == 0 || language == 1)
        tipArrows(arrows_, language == 1);
}

}  // namespace qv::ui
