/*
 * Builds the plans that save, recall and show a scene on the wall units and in the matrix presets.
 * Each plan is a sequence of unit frames, preset rows and pauses. Pause times typed into the
 * matrix settings are converted only when the plan reaches them, and a text that is no number
 * leaves a Stop and ends the building there. The recall variants differ in their order, in the
 * pause after the unit command, and in the signal preset row that ends them.
 */
#include "scenes/sceneplans.h"

#include "matrix/presets.h"

namespace qv::scenes {

namespace {

using matrix::PresetOp;

constexpr int kAfterUnitCommandMs = 5;
constexpr int kMatrixFirstSettleMs = 300;
constexpr int kCycleMatrixFirstSettleMs = 10;

// A time typed into the system configuration, converted when the plan reaches it.
bool pauseFor(Plan& plan, const QString& text, const FieldName& field)
{
    const auto ms = toIntOrStop(plan, text, field);
    if (ms)
        plan.pause(*ms);
    // False when the text is no number, so callers add no further steps after the Stop.
    return ms.has_value();
}

bool pauseResponse(Plan& plan, const SceneInputs& in)
{
    return pauseFor(plan, in.matrix.settings.responseTime, matrix::responseTimeField());
}

bool pauseInterval(Plan& plan, const SceneInputs& in)
{
    return pauseFor(plan, in.matrix.settings.intervalTime, matrix::intervalTimeField());
}

// Video presets, the interval, the other presets.
bool recallPresets(Plan& plan, const SceneInputs& in, int scene)
{
    matrix::buildPreset(plan, in.matrix, PresetOp::VideoRecall, scene);
    if (plan.stopped() || !pauseInterval(plan, in))
        return false;
    matrix::buildPreset(plan, in.matrix, PresetOp::OtherRecall, scene);
    return !plan.stopped();
}

Plan recall(const SceneInputs& in, int scene, int matrixFirstSettleMs, PresetOp signalOp)
{
    Plan plan;
    const WallLink& link = in.matrix.link;
    // Send order 0 sends the unit command first and obeys the communication settings' linkage
    // switches. Any other order recalls the presets first, under the main window's switch, and
    // then sends the unit command followed by the settle pause.
    if (in.matrix.settings.sendOrder == 0) {
        sendSceneCommand(plan, link, cmd::SceneRecall, scene);
        plan.pause(kAfterUnitCommandMs);
        if (in.videoLinkage || in.rgbDviLinkage) {
            if (!pauseResponse(plan, in) || !recallPresets(plan, in, scene))
                return plan;
        }
    } else {
        if (in.mainLinkage && !recallPresets(plan, in, scene))
            return plan;
        if (!pauseResponse(plan, in))
            return plan;
        sendSceneCommand(plan, link, cmd::SceneRecall, scene);
        plan.pause(matrixFirstSettleMs);
    }
    // Reached only when nothing has stopped. In both orders, the signal-dependent row ends the
    // recall.
    matrix::buildPreset(plan, in.matrix, signalOp, scene);
    return plan;
}

}  // namespace

int sceneNumber(int listPosition)
{
    // -1 (no selection) gives 0, and position 0 gives scene 1.
    return listPosition < 0 ? 0 : listPosition + 1;
}

void sendSceneCommand(Plan& plan, const WallLink& link, int command, int scene)
{
    sendSixBytes(plan, link, unitFrame(kWholeWall, command, scene));
}

Plan buildSave(const SceneInputs& in, int scene)
{
    Plan plan;
    sendSceneCommand(plan, in.matrix.link, cmd::SceneSave, scene);
    plan.pause(kAfterUnitCommandMs);
    // A save stores every preset group without checking any linkage switch.
    if (!pauseResponse(plan, in))
        return plan;
    matrix::buildPreset(plan, in.matrix, PresetOp::VideoSave, scene);
    if (plan.stopped() || !pauseInterval(plan, in))
        return plan;
    matrix::buildPreset(plan, in.matrix, PresetOp::OtherSave, scene);
    matrix::buildPreset(plan, in.matrix, PresetOp::SignalSave, scene);
    return plan;
}

Plan buildRecall(const SceneInputs& in, int scene)
{
    return recall(in, scene, kMatrixFirstSettleMs, PresetOp::SignalRecall);
}

Plan buildCycleRecall(const SceneInputs& in, int scene)
{
    return recall(in, scene, kCycleMatrixFirstSettleMs, PresetOp::CycleSignalRecall);
}

Plan buildShow(const SceneInputs& in, int scene)
{
    Plan plan;
    sendSceneCommand(plan, in.matrix.link, cmd::SceneShow, scene);
    return plan;
}

Plan buildBrowseRecall(const SceneInputs& in, int scene)
{
    Plan plan;
    sendSceneCommand(plan, in.matrix.link, cmd::SceneRecall, scene);
    // Unlike recall(), there is no fixed pause after the unit command and no signal row.
    if (pauseResponse(plan, in))
        recallPresets(plan, in, scene);
    return plan;
}

}  // namespace qv::scenes
