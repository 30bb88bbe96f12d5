#pragma once

#include "base/page.h"

class QCheckBox;
class QPushButton;
class QTimeEdit;

namespace qv::timed {
class PowerScheduleRunner;
}

namespace qv::ui {

// "定时开关机" (TabSheet16): the power-on and power-off times and "启动" of the
// engine's power schedule, and the two buttons that power the wall at once.
class SchedulePage : public Page {
    Q_OBJECT
public:
    explicit SchedulePage(ShellContext& context);

    // Null on a page handed no timed functions: then only its buttons act.
    timed::PowerScheduleRunner* runner() const { return runner_; }

    void firstShow() override;  // the times as loaded

    void powerOn();   // "开机时间"
    void powerOff();  // "关机时间", once the operator agrees

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void sendPower(int value);
    void showSchedule();

    timed::PowerScheduleRunner* runner_;
    QTimeEdit* onTime_ = nullptr;
    QTimeEdit* offTime_ = nullptr;
    QPushButton* onButton_ = nullptr;
    QPushButton* offButton_ = nullptr;
    QCheckBox* enabled_ = nullptr;
};

}  // namespace qv::ui
