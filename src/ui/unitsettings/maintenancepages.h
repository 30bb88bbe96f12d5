#pragma once

#include "unitsettings/settingspage.h"

class QLabel;

namespace qv::ui {

class QueryButton;

// "程序升级": the units' firmware upgrade, paced by the units' own waits,
// once the operator has confirmed the units it goes to.
class UpgradePage : public SettingsPage {
    Q_OBJECT
public:
    UpgradePage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void upgrade();

    QPushButton* upgrade_ = nullptr;
};

// "查询系统使用时间": asks the units for their hours of use; the answer
// shows beside the button and in the manual console.
class UsageTimePage : public SettingsPage {
    Q_OBJECT
public:
    UsageTimePage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    QueryButton* query_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace qv::ui
