#pragma once

#include "matrix/switchcontext.h"

namespace qv::matrix {

// The six preset operations a scene save or recall calls. The video pair
// sends the video protocol's preset under "VIDEO" only; the other pair the
// VGA, DVI and HDMI protocols' presets; the signal pair the presets that
// depend on the signal type, in the order video, VGA, DVI, HDMI.
enum class PresetOp { VideoSave, VideoRecall, OtherSave, OtherRecall, SignalSave, SignalRecall, CycleSignalRecall };

// Appends the preset commands of one operation for scene n (1 to 16; 0 when
// no scene is selected) to the plan. Protocols without preset commands, and
// lists with nothing picked, add nothing. Commands are echoed into the
// command log only for the super administrator.
void buildPreset(Plan& plan, const SwitchContext& ctx, PresetOp op, int scene);

}  // namespace qv::matrix
