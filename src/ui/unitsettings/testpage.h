/*
 * Declares the test page; each widget pointer stays null until build creates it, and the radio
 * pointers are filled through pairBox's out-parameters.
 */
#pragma once

#include "unitsettings/settingspage.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace qv::ui {

class RadioGroup;

// "测试": factory test modes of the units.
class TestPage : public SettingsPage {
    Q_OBJECT
public:
    TestPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each group holds either two loose radio buttons or a RadioGroup, and is followed by the
    // apply button that reads it.
    QGroupBox* tiGroup_ = nullptr;
    QRadioButton* ti0_ = nullptr;
    QRadioButton* ti1_ = nullptr;
    QPushButton* tiApply_ = nullptr;
    // version_ has its button as its QObject parent, so the button's lifetime bounds it.
    QueryButton* version_ = nullptr;
    QGroupBox* abGroup_ = nullptr;
    QRadioButton* a_ = nullptr;
    QRadioButton* b_ = nullptr;
    QPushButton* abApply_ = nullptr;
    RadioGroup* burnIn_ = nullptr;
    QPushButton* burnInApply_ = nullptr;
    QGroupBox* polarityGroup_ = nullptr;
    QRadioButton* polarity0_ = nullptr;
    QRadioButton* polarity1_ = nullptr;
    QPushButton* polarityApply_ = nullptr;
    RadioGroup* bitDepth_ = nullptr;
    QPushButton* bitDepthApply_ = nullptr;
    QLineEdit* field_ = nullptr;  // shown with the command log
};

}  // namespace qv::ui
