#pragma once

#include "scenes/cycle.h"
#include "scenes/planslot.h"
#include "base/page.h"

#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::ui {

// "矩阵循环" (TabSheet11): a range of matrix outputs fed with a rotating
// range of inputs on Timer2. Its settings are stored at exit as it last started.
class MatrixCyclePage : public Page {
    Q_OBJECT
public:
    explicit MatrixCyclePage(ShellContext& context);

    void firstShow() override;
    void closing() override;
    bool stopTimedSending() override;
    QString runningTimedFunction(bool english) const override;

    void start();  // "开始"
    void stop();   // "停止"
    void tick();   // one Timer2 tick

    const scenes::MatrixCycle& machine() const { return cycle_; }
    bool running() const { return timer_.isActive(); }

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void showSettings();

    scenes::MatrixCycle cycle_;
    PlanSlot slot_;
    QTimer timer_;
    QLineEdit* edits_[5] = {};
    QLabel* labels_[5] = {};
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
};

}  // namespace qv::ui
