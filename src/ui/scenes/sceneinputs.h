#pragma once

#include "scenes/sceneplans.h"
#include "base/shellcontext.h"

namespace qv::ui {

// What a scene operation reads, as the windows show it now.
inline scenes::SceneInputs sceneInputs(const ShellContext& c)
{
    scenes::SceneInputs in;
    in.matrix = c.commands->sceneSwitchContext();
    const LinkageSwitches l = c.commands->linkage();
    in.mainLinkage = l.main;
    in.videoLinkage = l.video;
    in.rgbDviLinkage = l.rgbDvi;
    return in;
}

}  // namespace qv::ui
