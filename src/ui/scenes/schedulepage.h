#pragma once

#include "scenes/schedule.h"
#include "base/page.h"

#include <QTimer>

class QCheckBox;
class QPushButton;
class QTimeEdit;

namespace qv::ui {

// "定时开关机" (TabSheet16): the power-on and power-off times, their buttons,
// and "启动", checked every second by Timer4 against the shell's clock.
class SchedulePage : public Page {
    Q_OBJECT
public:
    explicit SchedulePage(ShellContext& context);

    void firstShow() override;  // the times from cfg.ini
    void closing() override;    // and back
    QString runningTimedFunction(bool english) const override;

    // One Timer4 tick against the shell's clock.
    void checkNow();
    void powerOn();   // "开机时间"
    void powerOff();  // "关机时间", once the operator agrees

    const scenes::PowerSchedule& schedule() const { return schedule_; }

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void sendPower(int value);
    void timeEdited();
    void switchedOn(bool on);
    void showScheduleOn();  // in the main window's status bar

    scenes::PowerSchedule schedule_;
    QTimer timer_;
    QTimeEdit* onTime_ = nullptr;
    QTimeEdit* offTime_ = nullptr;
    QPushButton* onButton_ = nullptr;
    QPushButton* offButton_ = nullptr;
    QCheckBox* enabled_ = nullptr;
};

}  // namespace qv::ui
