#pragma once

// Options the scene, cycle and browse commands share.

#include "cli.h"
#include "scenes/sceneplans.h"

namespace qv::cli {

// --signal NAME, --set KEY=VALUE (repeatable).
QStringList sceneValueOptions();
// --matrix-first, --linkage, --video-linkage, --rgb-linkage, --super-admin, --net.
QStringList sceneFlagOptions();

// The inputs of a scene operation from --config and the options; an error
// message, empty when the options were good.
QString sceneInputsFor(const Context& ctx, const Args& args, scenes::SceneInputs& in);

// "A-B" with two numbers.
std::optional<std::pair<int, int>> parseRange(const QString& text);
// A number of steps or ticks, 0 to 10000.
std::optional<int> parseCount(const std::optional<QString>& text);

// "log tick N" (or the given word), then the step's plan, onto the whole plan.
void appendNumbered(Plan& all, const char* word, int n, const Plan& step);

}  // namespace qv::cli
