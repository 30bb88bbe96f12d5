#pragma once

#include "plan/sequencer.h"
#include "unitsettings/queryanswer.h"

#include <QObject>

#include <memory>

class QLabel;
class QPushButton;

namespace qv::unitsettings {
struct SettingControl;
}

namespace qv::ui {

struct ShellContext;

// A query button of the unit-setting pages with the label beside it that
// shows what the units answered (see QueryAnswer). The button sends its
// setting as every other button does; the console shows the answer too.
class QueryButton : public QObject {
    Q_OBJECT
public:
    QueryButton(ShellContext& context, QPushButton* button, QLabel* answer,
                const unitsettings::SettingControl* setting);
    ~QueryButton() override;

    QPushButton* button() const { return button_; }
    QLabel* label() const { return label_; }
    // The label again, in the language now.
    void retranslate();
    const unitsettings::QueryAnswer& answer() const { return *answer_; }

private:
    void ask();

    ShellContext& context_;
    QPushButton* button_;
    QLabel* label_;
    const unitsettings::SettingControl* setting_;
    std::unique_ptr<unitsettings::TimeSource> ownTime_;
    std::unique_ptr<unitsettings::QueryAnswer> answer_;
    PlanId plan_ = 0;
};

}  // namespace qv::ui
