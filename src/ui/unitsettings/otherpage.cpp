/*
 * Builds the Other tab, named TabSheet1. It has four radio groups (play mode, single-screen mode,
 * HDMI type, display mode), each above its own apply button, then an information query button with
 * its label. Each apply button reports its group's current item index through a lambda. The
 * play-mode and single-screen widgets are partly hidden and registered with the rights policy
 * under the ModelPlayMode and ModelSingleScreen rules. retranslate sets captions, item texts and a
 * tooltip in place by language.
 */
#include "unitsettings/otherpage.h"

#include "common/radiogroup.h"
#include "i18n/captions.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "unitsettings/querybutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qv::ui {

OtherPage::OtherPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet1", context, parent)
{
}

void OtherPage::build()
{
    // No item is chosen in these three until the operator picks one; their
    // "应用" sends nothing until then.
    playMode_ = new RadioGroup("RadioGroup1", QStringLiteral("播放模式"),
                               {QStringLiteral("PC 模式"), QStringLiteral("运动模式")}, -1, this);
    playModeApply_ = settingButton(this, "Button6", QStringLiteral("应用"), [this] { return playMode_->itemIndex(); });
    singleScreen_ = new RadioGroup("RadioGroup2", QStringLiteral("单屏显示模式"),
                                   {QStringLiteral("16：9模式"), QStringLiteral(" 4：3模式")}, -1, this);
    singleScreenApply_ = settingButton(this, "Button11", QStringLiteral("应用"),
                                       [this] { return singleScreen_->itemIndex(); });
    // HDMI type starts on item 1, the PC mode, while the other three groups pass -1.
    hdmiType_ = new RadioGroup("RadioGroup3", QStringLiteral("HDMI类型"),
                               {QStringLiteral("DVD模式"), QStringLiteral("PC模式")}, 1, this);
    hdmiTypeApply_ = settingButton(this, "Button21", QStringLiteral("应用"), [this] { return hdmiType_->itemIndex(); });
    displayMode_ = new RadioGroup("RadioGroup6", QStringLiteral("显示模式"),
                                  {QStringLiteral("图像模式"), QStringLiteral("文本模式")}, -1, this);
    displayModeApply_ = settingButton(this, "Button37", QStringLiteral("应用"),
                                      [this] { return displayMode_->itemIndex(); });
    information_ = queryButton(this, "Button38", QStringLiteral("信息"));

    auto* layout = compact(new QGridLayout(this));
    // Column k holds group k above its apply button. The information widgets' columns are computed
    // from columns.size(), so adding a pair here moves them right.
    const QList<QPair<QWidget*, QPushButton*>> columns{{playMode_, playModeApply_},
                                                       {singleScreen_, singleScreenApply_},
                                                       {hdmiType_, hdmiTypeApply_},
                                                       {displayMode_, displayModeApply_}};
    for (int k = 0; k < columns.size(); ++k) {
        layout->addWidget(columns[k].first, 0, k);
        layout->addWidget(columns[k].second, 1, k);
    }
    // With four pairs, the information button sits in column 4 and its label in column 5, and
    // column 6 takes the stretch.
    layout->addWidget(information_->button(), 0, int(columns.size()), Qt::AlignTop);
    layout->addWidget(information_->label(), 0, int(columns.size()) + 1, Qt::AlignTop);
    layout->setColumnStretch(int(columns.size()) + 2, 1);
    // Stretching row 2 keeps the two used rows at the top.
    layout->setRowStretch(2, 1);

    // As designed, before a unit model decides: "播放模式" without its group
    // shown, "单屏显示模式" without its button.
    playMode_->hide();
    singleScreenApply_->hide();
    context_.policy.add(playMode_, Rule::ModelPlayMode);
    context_.policy.add(playModeApply_, Rule::ModelPlayMode);
    context_.policy.add(singleScreen_, Rule::ModelSingleScreen);
    context_.policy.add(singleScreenApply_, Rule::ModelSingleScreen);
}

void OtherPage::retranslate(int language)
{
    // Entries take textOf for a widget's own caption, or a lambda for other texts such as the HDMI
    // and display item captions and the information button's tooltip.
    applyCaptions(language, {
        {textOf(hdmiType_), "HDMI Mold", "HDMI类型"},
        {[this](const QString& t) { hdmiType_->setItemText(0, t); }, "DVD Mode", "DVD模式"},
        {[this](const QString& t) { hdmiType_->setItemText(1, t); }, "PC Mode", "PC模式"},
        {textOf(displayMode_), "Display Mode", "显示模式"},
        {[this](const QString& t) { displayMode_->setItemText(0, t); }, "Image Mode", "图像模式"},
        {[this](const QString& t) { displayMode_->setItemText(1, t); }, "Text Mode", "文本模式"},
        {textOf(information_->button()), "Info", "信息"},
        {[this](const QString& t) { information_->button()->setToolTip(t); }, "Ask the units for their information", "查询单元信息"},
        {textOf(playModeApply_), "Apply", "应用"},
        {textOf(hdmiTypeApply_), "Apply", "应用"},
        {textOf(displayModeApply_), "Apply", "应用"},
        {textOf(singleScreenApply_), "Apply", "应用"},
    });
    information_->retranslate();
}

}  // namespace qv::ui
