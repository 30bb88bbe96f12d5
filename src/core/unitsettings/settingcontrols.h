#pragma once

// Every unit-setting control that sends one command to the selection: its
// page (or window), its name, the command byte and the value it carries. A
// control with several values sends the one of the item chosen beside it
// (a radio group's item index picks the value).

#include "link/senders.h"

#include <QString>

#include <span>

namespace qv::unitsettings {

struct SettingControl {
    // The key a page or window registers the control by when it builds it;
    // the names its widgets are given at that time.
    const char* page;     // the page ("TabSheet14") or window ("TForm4")
    const char* control;  // the button on it
    int command;
    int values[3];
    int valueCount;       // 1: always values[0]; more: values[item]

    bool takesItem() const { return valueCount > 1; }
};

// Every such control of the main window's pages and of the image adjustment
// window (one-shot buttons and each button of a step pair).
std::span<const SettingControl> settingControls();
const SettingControl* findSettingControl(const QString& page, const QString& control);

// The value for the chosen item; none when the control takes an item and no
// valid item is chosen (nothing is sent then).
std::optional<int> settingValue(const SettingControl& control, int item);

// The control's command to the selection; empty when nothing is chosen.
Plan settingPlan(const WallLink& link, Addressing& addressing, const SettingControl& control, int item = -1);

}  // namespace qv::unitsettings
