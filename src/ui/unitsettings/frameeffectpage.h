/*
 * Declares the frame effect page, whose check box gates two sliders and whose apply sends their
 * values with the check state.
 */
#pragma once

#include "unitsettings/settingspage.h"

class QCheckBox;
class QLabel;
class QSlider;

namespace qv::ui {

// "框架效果": frame compensation of the units' picture.
class FrameEffectPage : public SettingsPage {
    Q_OBJECT
public:
    FrameEffectPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void useChanged(bool on);
    // Rewrites the label of the given slider with its current value.
    void sliderMoved(QSlider* slider);
    void apply();

    QCheckBox* use_ = nullptr;
    QSlider* horizontal_ = nullptr;
    QSlider* vertical_ = nullptr;
    QLabel* horizontalLabel_ = nullptr;
    QLabel* verticalLabel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* view_ = nullptr;
};

}  // namespace qv::ui
