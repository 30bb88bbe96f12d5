#pragma once

#include "matrix/switchcontext.h"

#include <QList>

namespace qv::matrix {

// List positions whose matrices take one frame for a whole selection instead
// of one command per unit.
inline constexpr int kVideoBatchPosition = 62;  // AV-27
inline constexpr int kVgaBatchPosition = 50;    // VGA-24

// The frame that sets every selected unit's output to the main window's
// matrix input channel: 96 id 01 2n+2 A4 (video) or A0 (VGA), the pairs
// (output index, channel position), and the sum of all bytes before it.
// Sent when a video name is current and video position 62 is picked, or an
// RGB/VGA/RGBHV name and VGA position 50; nothing otherwise. outputIndices are
// the selected units' outputs in row order. A larger selection than one frame
// holds goes out as consecutive complete frames, each with its own count and sum.
void buildBatch(Plan& plan, const SwitchContext& ctx, const QList<int>& outputIndices);

// 2 x 32 + 6 = 70 bytes, the most these matrices take in one frame.
inline constexpr int kMaxBatchPairs = 32;

}  // namespace qv::matrix
