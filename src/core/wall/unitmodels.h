#pragma once

// The unit models: which signal types a wall of one model offers, which
// unit-setting controls it shows, and how the stored model text is read.

#include <QString>
#include <QStringList>

#include <optional>

namespace qv::wall {

// In the order of the model selector.
enum class Model { Alder, Birch, Cedar, Daphne, Ebony, Fir, Gorse, Hazel, Ivy, Juniper, Kalmia, Larch, Myrtle };
inline constexpr int kModelCount = 13;

const QStringList& modelIdentifiers();  // "ALDER" ... "MYRTLE"
QString modelIdentifier(Model model);

// The items of the signal-type box for a model, in order.
QStringList signalList(Model model);

// The stored `setting`/`model` text seen two ways. The selector matches it
// without regard to case; the start-up model is the text exactly, so "kalmia"
// selects KALMIA but has no start-up model. Whatever follows the start-up
// model (signal codes, the loop-through pages, the KALMIA/FIR follow-up frame)
// is fixed for the run.
struct ModelViews {
    QString stored;
    std::optional<Model> selected;
    std::optional<Model> startup;

    static ModelViews fromStored(const QString& text);
    // What saving the system configuration writes back: the selector's entry, or
    // an empty text when nothing matched.
    QString selectorText() const;
};

// Per-model unit-setting controls. Unchanged leaves a control as it was
// (at start-up its design state).
enum class Visibility { Shown, Hidden, Unchanged };
struct ModelControls {
    Visibility overscanSizeStart;  // 垂直大小 … 水平大小 and their step buttons
    Visibility overscanEdge;       // 水平边沿 / 垂直边沿 and their step buttons
    Visibility playMode;           // 播放模式 with its 应用
    Visibility singleScreenMode;   // 单屏显示模式 with its 应用
    Visibility upgradeTab;         // 程序升级 (rights may override it)
    Visibility colourPresets;      // colour-temperature presets of the image window
    bool operator==(const ModelControls&) const = default;
};
ModelControls modelControls(Model model);

// Four composite inputs per unit (V1..V4 boxes, four matrix outputs per unit):
// decided by the selected model.
bool isQuadInput(std::optional<Model> selected);
// The "普通"/"环接" pages: shown for the start-up model FIR only.
bool showsLoopThroughPages(std::optional<Model> startup);

// What "Model changed" applies: the model's controls and signal list, or
// nothing at all when no model is selected (the signal-type box ends up empty
// and the controls keep their state).
struct ModelApplication {
    std::optional<ModelControls> controls;
    QStringList signalList;
};
ModelApplication applyModel(std::optional<Model> selected);

// The model part of the main window's first show, from the stored text:
// the two views, the quad-input channel boxes (ComboBox5 moves to x 136,
// width 49 beside "V1:"), the loop-through pages, then the selected model's
// controls and list. With the loop-through pages the "普通" page's signal box
// gets the same list; both boxes select their first item. The stored signal
// type and matrix model display are put back afterwards by the caller.
struct ModelStartup {
    ModelViews views;
    bool quadInputControls = false;
    bool loopThroughPages = false;
    ModelApplication application;
};
ModelStartup modelStartup(const QString& storedModel);

inline constexpr int kQuadChannelBoxX = 136;
inline constexpr int kQuadChannelBoxWidth = 49;

}  // namespace qv::wall
