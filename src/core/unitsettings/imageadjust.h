#pragma once

// The image adjustment window's commands: the step pairs of its pages, the
// colour table, and which pages a unit model offers.

#include "link/senders.h"
#include "wall/unitmodels.h"

#include <QString>

#include <optional>
#include <span>

namespace qv::unitsettings {

enum class ImagePage { ColourAdjust, VgaFine, VgaDvi1, VgaDvi2, BackEnd };

// Two buttons that send one command, value 0 (the lower step, left) and 1
// (the higher step, right).
struct StepPair {
    ImagePage page;
    const char* groupName;   // objectName of the group box; null: unnamed
    const char* group;       // its design caption
    const char* labelName;   // objectName of the parameter's label; null: unnamed
    const char* parameter;   // the label's design caption
    int column;              // 0, or 1 for the offset column beside the gains
    const char* lower;
    const char* higher;
    int command;
    bool repeats;            // press and hold repeats the step
};
std::span<const StepPair> stepPairs();

// Which pages and choices the start-up model offers.
struct ImagePages {
    bool vgaFine = true;            // "VGA微调"
    bool analogue = false;          // "VGA/DVI - 1", "VGA/DVI -2" and "后端"
    bool addressingChoice = false;  // the radio buttons "前端" and "后端"
    bool operator==(const ImagePages&) const = default;
};
ImagePages imagePagesFor(std::optional<wall::Model> startup);

// "1,1 - 3,2": left column and top row, then right column and bottom row.
QString selectionText(const Selection& s);

// The colour table: 32 columns (i) by 7 rows (j) of near-white swatches.
inline constexpr int kSwatchColumns = 32;
inline constexpr int kSwatchRows = 7;
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};
Rgb swatchColour(int i, int j);
int swatchValue(int i, int j);  // 32 j + i + 1
QString swatchHint(int i, int j);  // "RGB=(FF,FF,FF)"

// C6 start end command value AA to the selection, whatever the addressing
// choice or the override flag, travelling like any six-byte frame.
Plan swatchPlan(const WallLink& link, const Selection& selection, int i, int j);
// "应用" beside "色表调整栏": item 0 "正调", 1 "反调".
Plan colourDirectionPlan(const WallLink& link, const Selection& selection, int item);

}  // namespace qv::unitsettings
