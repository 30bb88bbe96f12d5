/*
 * Declares the fan page: mode buttons and run and stop edits, built by build, relabelled by
 * retranslate and read by apply.
 */
#pragma once

#include "unitsettings/settingspage.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qv::ui {

// "温度控制": how the units run their fans.
class FanPage : public SettingsPage {
    Q_OBJECT
public:
    FanPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    // Reads the checked mode and both edits and sends them as one fan setting.
    void apply();

    QGroupBox* group_ = nullptr;
    QRadioButton* alwaysOn_ = nullptr;
    QRadioButton* alwaysOff_ = nullptr;
    QRadioButton* automatic_ = nullptr;
    QRadioButton* manual_ = nullptr;
    QLabel* runLabel_ = nullptr;
    QLabel* stopLabel_ = nullptr;
    QLineEdit* run_ = nullptr;
    QLineEdit* stop_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace qv::ui
