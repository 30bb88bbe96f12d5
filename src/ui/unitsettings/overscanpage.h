#pragma once

#include "unitsettings/arrowtips.h"

#include "unitsettings/settingspage.h"

class QLabel;

namespace qv::ui {

// "重显率": overscan of the units; the unit model decides which rows show.
class OverscanPage : public SettingsPage {
    Q_OBJECT
public:
    OverscanPage(ShellContext& context, QWidget* parent = nullptr);

protected:
    void build() override;
    void retranslate(int language) override;

private:
    QList<ArrowPair> arrows_;
    QLabel* verticalSize_ = nullptr;
    QLabel* verticalStart_ = nullptr;
    QLabel* horizontalStart_ = nullptr;
    QLabel* horizontalSize_ = nullptr;
    QLabel* verticalEdge_ = nullptr;
    QLabel* horizontalEdge_ = nullptr;
    QPushButton* reset_ = nullptr;
};

}  // namespace qv::ui
