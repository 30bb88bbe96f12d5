#pragma once

// The main window's matrix model display ("矩阵型号"): the protocol list text
// of the family a signal-type name belongs to.

#include "matrix/matrixsettings.h"

#include <optional>

namespace qv::wall {

// The text to show for a name, or nothing to leave the display as it is.
// Video names and "AV" show the video list's text, "RGB"/"VGA"/"RGBHV" the
// VGA list's, "DVI" and "HDMI" theirs. The signal-type change handler also
// shows the SDI list's text for "SDI" (withSdi); the other refreshes do not.
std::optional<QString> matrixModelText(const QString& signalName, const matrix::MatrixSettings& settings,
                                       bool withSdi);

// The refresh when the loop-through page's signal type changes: the rule above
// applied to the main signal-type box's text, never SDI, and the VGA list's
// text whenever the loop-through box itself reads "RGBHV" (the operator's
// latest choice wins over the main box's name).
std::optional<QString> loopThroughMatrixModelText(const QString& mainSignalText, const QString& loopThroughSignal,
                                                  const matrix::MatrixSettings& settings);

}  // namespace qv::wall
