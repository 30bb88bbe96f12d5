#pragma once

#include "unitsettings/settingspage.h"

class QLabel;
class QLineEdit;

namespace qv::ui {

// "总复位": the units' general reset, behind a code of its own.
class GeneralResetPage : public SettingsPage {
    Q_OBJECT
public:
    GeneralResetPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void checkCode();

    QLabel* label_ = nullptr;
    QLineEdit* code_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* reset_ = nullptr;
};

}  // namespace qv::ui
