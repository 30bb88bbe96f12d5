/*
 * Declares the system settings page; its group and button pointers stay null until build creates
 * them.
 */
#pragma once

#include "unitsettings/settingspage.h"

namespace qv::ui {

class RadioGroup;

// "系统配置": the units' panel, picture flip and menu language.
class SystemSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    SystemSettingsPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    // Each group is followed by the apply button that reads its position when clicked.
    RadioGroup* panel_ = nullptr;
    QPushButton* panelApply_ = nullptr;
    RadioGroup* flip_ = nullptr;
    QPushButton* flipApply_ = nullptr;
    RadioGroup* menuLanguage_ = nullptr;
    QPushButton* menuLanguageApply_ = nullptr;
};

}  // namespace qv::ui
