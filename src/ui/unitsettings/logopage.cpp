/*
 * Builds the LOGO tab, named TabSheet14. On the left is a no-signal group of three radio buttons
 * sharing one apply button, and beside it are three groups, each with an on and an off button. The
 * apply button reports the checked radio button through checkedIndex. The on and off buttons come
 * from settingButton without a value function. retranslate swaps every caption between English and
 * Chinese through applyCaptions, so build must have created the widgets first.
 */
#include "unitsettings/logopage.h"

#include "common/named.h"
#include "common/radiogroup.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::ui {

LogoPage::LogoPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet14", context, parent)
{
}

void LogoPage::build()
{
    noSignal_ = named(new QGroupBox(QStringLiteral("无信号LOGO设定"), this), "GroupBox10");
    blue_ = named(new QRadioButton(QStringLiteral("蓝屏"), noSignal_), "RadioButton6");
    black_ = named(new QRadioButton(QStringLiteral("黑屏"), noSignal_), "RadioButton7");
    logo_ = named(new QRadioButton(QStringLiteral("LOGO"), noSignal_), "rb1");
    // With one button checked from the start and the three sharing one parent, one choice is
    // always checked. checkedIndex gets them in the order blue, black, LOGO, and that order fixes
    // which index each choice yields.
    blue_->setChecked(true);
    noSignalApply_ = settingButton(noSignal_, "Button5", QStringLiteral("应用"),
                                   [this] { return checkedIndex({blue_, black_, logo_}); });
    auto* choices = compact(new QGridLayout(noSignal_));
    choices->setVerticalSpacing(0);
    choices->addWidget(blue_, 0, 0);
    choices->addWidget(black_, 1, 0);
    choices->addWidget(logo_, 2, 0);
    // The apply button spans rows 0 to 2 in column 1 and is centred vertically beside the three
    // choices.
    choices->addWidget(noSignalApply_, 0, 1, 3, 1, Qt::AlignVCenter);

    auto* layout = compact(new QHBoxLayout(this));
    layout->addWidget(noSignal_);
    // Boot logo, then the two splice switches: an "开" and a "关" each.
    const char* groupNames[] = {"GroupBox5", "GroupBox6", "GroupBox7"};
    const char* groupTitles[] = {"开机LOGO设定", "拼接", "拼接"};
    const char* onNames[] = {"Button13", "Button23", "Button28"};
    const char* offNames[] = {"Button14", "Button22", "Button27"};
    // Pointers to the members let the loop assign boot_, splice1_ and splice2_ in place. Index k
    // ties each group to on_[k] and off_[k].
    QGroupBox** groups[] = {&boot_, &splice1_, &splice2_};
    for (int k = 0; k < 3; ++k) {
        *groups[k] = named(new QGroupBox(QString::fromUtf8(groupTitles[k]), this), groupNames[k]);
        on_[k] = settingButton(*groups[k], onNames[k], QStringLiteral("开"));
        off_[k] = settingButton(*groups[k], offNames[k], QStringLiteral("关"));
        auto* l = compact(new QVBoxLayout(*groups[k]));
        l->addWidget(on_[k]);
        l->addWidget(off_[k]);
        // The stretch keeps the two buttons at the top of their group.
        l->addStretch(1);
        layout->addWidget(*groups[k]);
    }
    layout->addStretch(1);
}

void LogoPage::retranslate(int language)
{
    // Each of the three on and off buttons is listed by index, so every copy gets the new caption.
    // The two splice groups share one caption.
    applyCaptions(language, {
        {textOf(noSignal_), "No Signal LOGO", "无信号LOGO设定"},
        {textOf(blue_), "Blue screen", "蓝屏"},
        {textOf(black_), "Black screen", "黑屏"},
        {textOf(logo_), "LOGO", "LOGO"},
        {textOf(boot_), "Boot LOGO", "开机LOGO设定"},
        {textOf(splice1_), "Splice", "拼接"},
        {textOf(splice2_), "Splice", "拼接"},
        {textOf(on_[0]), "ON", "开"},
        {textOf(on_[1]), "ON", "开"},
        {textOf(on_[2]), "ON", "开"},
        {textOf(off_[0]), "OFF", "关"},
        {textOf(off_[1]), "OFF", "关"},
        {textOf(off_[2]), "OFF", "关"},
        {textOf(noSignalApply_), "Apply", "应用"},
    });
}

}  // namespace qv::ui
