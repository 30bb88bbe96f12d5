#pragma once

#include "link/senders.h"
#include "matrix/matrixsettings.h"

namespace qv::matrix {

// Everything a matrix switch command reads, taken when the action starts.
struct SwitchContext {
    MatrixSettings settings;
    QString signalName;    // the current signal-type name
    bool lastUnit = false;  // the bottom-right unit of the selection is being switched
    WallLink link;         // wall connection mode, network client, super-administrator echo
    // The main window's matrix input box, read by a few rows instead of the input.
    int channelPosition = 0;
    QString channelText = QStringLiteral("1");
};

// Switch(o, i): the command that connects input i (from 1) to output index o
// (from 0) in the protocol picked for the current signal's family, appended
// to the plan. A name of no family, or a family with nothing picked, adds nothing.
void buildSwitch(Plan& plan, const SwitchContext& ctx, int o, int i);

// One output switched by a browse or a cycle, and the plan's writes that do it.
struct OutputSwitch {
    int output = 0;  // index, from 0
    int input = 0;   // from 1
    QList<int> writeSteps;
    bool operator==(const OutputSwitch&) const = default;
};
// Switch(o, i), noting which writes switch output o (when `noted` is given).
void buildSwitch(Plan& plan, const SwitchContext& ctx, int o, int i, QList<OutputSwitch>* noted);

}  // namespace qv::matrix
