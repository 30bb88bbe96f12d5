/*
 * Builds the system settings page as three columns. Each column is a RadioGroup above an apply
 * button that sends the setting listed under the button's key, with the group's current position
 * as the item. Positions are read when the button is clicked, so the value follows whatever is
 * checked at that moment.
 */
#include "unitsettings/systemsettingspage.h"

#include "common/radiogroup.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"

#include <QGridLayout>
#include <QPushButton>

namespace qv::ui {

SystemSettingsPage::SystemSettingsPage(ShellContext& context, QWidget* parent)
    : SettingsPage("ts1", context, parent)
{
}

void SystemSettingsPage::build()
{
    // Each of the three groups starts on its second item, because chosen is 1.
    panel_ = new RadioGroup("rg1", QStringLiteral("屏参选择"),
                            {QStringLiteral("高清 1920x1080"), QStringLiteral("标清 1366x768")}, 1, this);
    // The item sent is the group's position, so reordering a group's items changes what each
    // position sends.
    panelApply_ = settingButton(this, "btn7", QStringLiteral("应用"), [this] { return panel_->itemIndex(); });
    flip_ = new RadioGroup("rg2", QStringLiteral("屏幕180°反转"), {QStringLiteral("开"), QStringLiteral("关")}, 1, this);
    flipApply_ = settingButton(this, "btn8", QStringLiteral("应用"), [this] { return flip_->itemIndex(); });
    // The units' own menu language, not the program's.
    menuLanguage_ = new RadioGroup("rg3", QStringLiteral("语言选择"), {QStringLiteral("英文"), QStringLiteral("中文")}, 1,
                                   this);
    menuLanguageApply_ = settingButton(this, "btn9", QStringLiteral("应用"),
                                       [this] { return menuLanguage_->itemIndex(); });
    auto* layout = compact(new QGridLayout(this));
    const QList<QPair<QWidget*, QPushButton*>> columns{
        {panel_, panelApply_}, {flip_, flipApply_}, {menuLanguage_, menuLanguageApply_}};
    for (int k = 0; k < columns.size(); ++k) {
        layout->addWidget(columns[k].first, 0, k);
        layout->addWidget(columns[k].second, 1, k);
    }
    // Stretch goes into the column after the last pair (column 3 with three pairs) and into row 2,
    // so the columns stay packed at the top left.
    layout->setColumnStretch(int(columns.size()), 1);
    layout->setRowStretch(2, 1);
}

void SystemSettingsPage::retranslate(int language)
{
    // Item captions are set by position through setItemText, so their indexes must follow the
    // order in which build created the items.
    applyCaptions(language, {
        {textOf(flip_), "Screen 180°inversion ", "屏幕180°反转"},
        {[this](const QString& t) { flip_->setItemText(0, t); }, "Open", "打开"},
        {[this](const QString& t) { flip_->setItemText(1, t); }, "Close", "关闭"},
        {[this](const QString& t) { panel_->setItemText(0, t); }, "HDV 1920x1080", "高清 1920x1080"},
        {[this](const QString& t) { panel_->setItemText(1, t); }, "SD 1366x768", "标清 1366x768"},
        {textOf(panelApply_), "Apply", "应用"},
        {textOf(menuLanguage_), "Language", "语言选择"},
        {[this](const QString& t) { menuLanguage_->setItemText(0, t); }, "English", "  英文"},
        {[this](const QString& t) { menuLanguage_->setItemText(1, t); }, "Chinese", "  中文"},
        {textOf(menuLanguageApply_), "Apply", "应用"},
    });
    // Two captions only the English set changes.
    if (language == 1) {
        panel_->setTitle(QStringLiteral("Screen select"));
        flipApply_->setText(QStringLiteral("Apply"));
    }
}

}  // namespace qv::ui
