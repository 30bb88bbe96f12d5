#pragma once

#include "unitsettings/settingspage.h"

class QGroupBox;
class QRadioButton;

namespace qv::ui {

// "LOGO": what the units show without a signal and at boot, and the two
// splice switches.
class LogoPage : public SettingsPage {
    Q_OBJECT
public:
    LogoPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    QGroupBox* noSignal_ = nullptr;
    QRadioButton* blue_ = nullptr;
    QRadioButton* black_ = nullptr;
    QRadioButton* logo_ = nullptr;
    QPushButton* noSignalApply_ = nullptr;
    QGroupBox* boot_ = nullptr;
    QGroupBox* splice1_ = nullptr;
    QGroupBox* splice2_ = nullptr;
    QPushButton* on_[3] = {};
    QPushButton* off_[3] = {};
};

}  // namespace qv::ui
