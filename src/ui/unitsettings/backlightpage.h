#pragma once

#include "unitsettings/arrowtips.h"

#include "unitsettings/settingspage.h"

#include <memory>

class QLabel;

namespace qv::ui {

class RadioGroup;
class StepButtons;

// "背光控制": backlight and PWM frequency steps, held to repeat, and dynamic dimming.
class BacklightPage : public SettingsPage {
    Q_OBJECT
public:
    BacklightPage(ShellContext& context, QWidget* parent = nullptr);
    ~BacklightPage() override;

protected:
    void build() override;
    void retranslate(int language) override;

private:
    std::unique_ptr<StepButtons> steps_;
    QList<ArrowPair> arrows_;
    QLabel* backlight_ = nullptr;
    QLabel* pwm_ = nullptr;
    RadioGroup* dimming_ = nullptr;
    QPushButton* dimmingApply_ = nullptr;
};

}  // namespace qv::ui
