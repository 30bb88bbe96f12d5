#pragma once

#include "base/page.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::timed {
class MatrixCycleRunner;
}

namespace qv::ui {

// "矩阵循环" (TabSheet11): the boxes and buttons of the engine's matrix cycle.
class MatrixCyclePage : public Page {
    Q_OBJECT
public:
    explicit MatrixCyclePage(ShellContext& context);

    timed::MatrixCycleRunner& runner() const { return runner_; }

    void firstShow() override;  // the numbers as loaded

protected:
    void build() override;
    void retranslate(int language) override;

private:
    void showSettings();
    void showStarted(bool started);

    timed::MatrixCycleRunner& runner_;
    QLineEdit* edits_[5] = {};
    QLabel* labels_[5] = {};
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
};

}  // namespace qv::ui
