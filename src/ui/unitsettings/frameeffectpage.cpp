/*
 * Builds the frame effect page: a check box that enables two 0–100 sliders and their labels, an
 * apply button and a view button. Moving a slider writes its value into its label. Apply sends the
 * check state and both slider values as one frame effect through playAddressed. Both buttons are
 * registered with the rights policy under LinkOpen.
 */
#include "unitsettings/frameeffectpage.h"

#include "common/named.h"
#include "session/appstate.h"
#include "i18n/captions.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "unitsettings/settingplans.h"
#include "unitsettings/settingsender.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace qv::ui {

FrameEffectPage::FrameEffectPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet2", context, parent)
{
}

void FrameEffectPage::build()
{
    use_ = named(new QCheckBox(QStringLiteral("使用框架效果"), this), "CheckBox1");
    horizontalLabel_ = named(new QLabel(QStringLiteral("框架水平尺寸调节"), this), "Label5");
    verticalLabel_ = named(new QLabel(QStringLiteral("框架上下尺寸调节"), this), "Label6");
    horizontal_ = named(new QSlider(Qt::Horizontal, this), "TrackBar1");
    vertical_ = named(new QSlider(Qt::Horizontal, this), "TrackBar2");
    for (QSlider* s : {horizontal_, vertical_}) {
        s->setRange(0, 100);
        s->setMinimumWidth(260);
    }
    apply_ = button(this, "BitBtn10", QStringLiteral("应用"));
    // View is a setting button with no value getter, while apply is a plain button wired to
    // apply() below.
    view_ = settingButton(this, "BitBtn16", QStringLiteral("查看"));

    auto* layout = compact(new QGridLayout(this));
    layout->addWidget(use_, 0, 0, 1, 2);
    layout->addWidget(horizontalLabel_, 1, 0);
    layout->addWidget(horizontal_, 1, 1);
    layout->addWidget(verticalLabel_, 2, 0);
    layout->addWidget(vertical_, 2, 1);
    layout->addWidget(apply_, 1, 2);
    layout->addWidget(view_, 2, 2);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(3, 1);

    // Called by hand because toggled fires only on a change. The box starts unchecked, so the
    // sliders and labels start disabled.
    useChanged(false);
    connect(use_, &QCheckBox::toggled, this, &FrameEffectPage::useChanged);
    // Each slider passes itself, so one handler can tell which label to rewrite.
    connect(horizontal_, &QSlider::valueChanged, this, [this] { sliderMoved(horizontal_); });
    connect(vertical_, &QSlider::valueChanged, this, [this] { sliderMoved(vertical_); });
    connect(apply_, &QPushButton::clicked, this, &FrameEffectPage::apply);
    // Both buttons are handed to the policy under the LinkOpen rule.
    context_.policy.add(apply_, Rule::LinkOpen);
    context_.policy.add(view_, Rule::LinkOpen);
}

void FrameEffectPage::retranslate(int language)
{
    // These captions drop any value the slider handler appended; the next slider move adds it
    // again.
    applyCaptions(language, {
        {textOf(horizontalLabel_), "Horizontal adjust", "框架水平尺寸调节"},
        {textOf(verticalLabel_), "Upper and lower adjust", "框架上下尺寸调节"},
        {textOf(use_), "Use of framing effects", "使用框架效果"},
        {textOf(apply_), "Apply", "应用"},
        {textOf(view_), "Examine", "查看"},
    });
}

void FrameEffectPage::useChanged(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(horizontal_), static_cast<QWidget*>(vertical_),
                       static_cast<QWidget*>(horizontalLabel_), static_cast<QWidget*>(verticalLabel_)})
        w->setEnabled(on);
}

void FrameEffectPage::sliderMoved(QSlider* slider)
{
    // A text made while running: Chinese only for language 0.
    const bool english = context_.state.english();
    const bool isHorizontal = slider == horizontal_;
    // Example: with language 0 and the horizontal slider at 37, the label reads "框架水平尺寸调节 37".
    const QString caption = isHorizontal ? (english ? QStringLiteral("H. boder ") : QStringLiteral("框架水平尺寸调节 "))
                                         : (english ? QStringLiteral("V. Boder  ") : QStringLiteral("框架上下尺寸调节 "));
    (isHorizontal ? horizontalLabel_ : verticalLabel_)->setText(caption + QString::number(slider->value()));
}

void FrameEffectPage::apply()
{
    // The slider values are sent even when the box is unchecked, together with the false flag.
    const unitsettings::FrameEffect frame{use_->isChecked(), horizontal_->value(), vertical_->value()};
    playAddressed(context_, [&](const WallLink& link, Addressing& a) {
        return unitsettings::frameEffectPlan(link, a, frame);
    });
}

}  // namespace qv::ui
