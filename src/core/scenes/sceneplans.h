#pragma once

#include "matrix/switchcontext.h"

namespace qv::scenes {

inline constexpr int kSceneCount = 16;

// The scene number of a list position: position + 1, or 0 when the operator
// typed free text and no entry is selected.
int sceneNumber(int listPosition);

// What a scene operation reads when it starts.
struct SceneInputs {
    // Matrix settings (response time, interval time, send order), the signal
    // type, the wall link and the super-administrator echo.
    matrix::SwitchContext matrix;
    bool mainLinkage = false;    // the main window's "矩阵联动"
    bool videoLinkage = false;   // the two of the communication settings
    bool rgbDviLinkage = false;
};

// D5 11 FF cmd n AA, whatever is selected on the grid.
void sendSceneCommand(Plan& plan, const WallLink& link, int command, int scene);

Plan buildSave(const SceneInputs& in, int scene);
// The recall in the send order of the settings, with the linkage switches of that order.
Plan buildRecall(const SceneInputs& in, int scene);
Plan buildShow(const SceneInputs& in, int scene);
// The recall the scene cycle sends: a shorter pause after a matrix-first unit
// command, and only the cycle's own signal-dependent rows.
Plan buildCycleRecall(const SceneInputs& in, int scene);
// The scene browse's recall: unit command, then the presets, ignoring the
// send order, the linkage switches and the signal-dependent rows.
Plan buildBrowseRecall(const SceneInputs& in, int scene);

}  // namespace qv::scenes
