#pragma once

#include "unitsettings/settingspage.h"

namespace qv::ui {

class QueryButton;
class RadioGroup;

// "其他": play mode, single-screen mode, HDMI type, display mode and the
// units' information. The page shown at start: it stays small.
class OtherPage : public SettingsPage {
    Q_OBJECT
public:
    OtherPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    RadioGroup* playMode_ = nullptr;
    QPushButton* playModeApply_ = nullptr;
    RadioGroup* singleScreen_ = nullptr;
    QPushButton* singleScreenApply_ = nullptr;
    RadioGroup* hdmiType_ = nullptr;
    QPushButton* hdmiTypeApply_ = nullptr;
    RadioGroup* displayMode_ = nullptr;
    QPushButton* displayModeApply_ = nullptr;
    QueryButton* information_ = nullptr;
};

}  // namespace qv::ui
