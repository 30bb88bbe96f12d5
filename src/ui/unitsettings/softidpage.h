#pragma once

#include "unitsettings/settingspage.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace qv::ui {

// "软ID设定": identification codes and soft addresses of single units.
class SoftIdPage : public SettingsPage {
    Q_OBJECT
public:
    SoftIdPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void apply();

    QPushButton* generate_ = nullptr;
    QPushButton* view_ = nullptr;
    QPushButton* closeMenu_ = nullptr;
    QGroupBox* group_ = nullptr;
    QLabel* labels_[4] = {};  // 识别码1, 识别码2, 行数值, 列数值
    QLineEdit* edits_[4] = {};
    QLabel* hint_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace qv::ui
