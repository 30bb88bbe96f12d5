/*
 * Holds the step-button table of the image adjustment window's pages, the choice of pages for each
 * start-up model, and the colour table's swatches with the six-byte plans they send. The step pair
 * rows are read through stepPairs. The swatch functions share the column index i and row index j,
 * from which swatchColour, swatchValue and swatchHint each derive their part. swatchPlan and
 * colourDirectionPlan each wrap one colour-table frame addressed straight to the given selection.
 */
#include "unitsettings/imageadjust.h"

namespace qv::unitsettings {

namespace {

using P = ImagePage;

// Rows are grouped by page. Only the ColourAdjust and VgaFine rows name their group box and label
// and repeat on hold; the analogue and back-end rows carry null names and do not repeat. Several
// commands, such as cmd::HorizontalPosition, appear on more than one page, so a command does not
// identify a row, but its button names do.
constexpr StepPair kPairs[] = {
    {P::ColourAdjust, "GroupBox5", "图像", "Label8", "亮度", 0, "SpeedButton1", "SpeedButton2", cmd::Brightness, true},
    {P::ColourAdjust, "GroupBox5", "图像", "Label16", "对比度", 0, "SpeedButton3", "SpeedButton4", cmd::Contrast, true},
    {P::ColourAdjust, "GroupBox5", "图像", "Label17", "饱和度", 0, "SpeedButton5", "SpeedButton6", cmd::Saturation, true},
    {P::ColourAdjust, "GroupBox5", "图像", "Label18", "清晰度", 0, "SpeedButton7", "SpeedButton8", cmd::Sharpness, true},
    {P::ColourAdjust, "GroupBox7", "色温调整栏", "Label27", "红", 0, "SpeedButton45", "SpeedButton46", cmd::RedGain, true},
    {P::ColourAdjust, "GroupBox7", "色温调整栏", "Label28", "绿", 0, "SpeedButton47", "SpeedButton48", cmd::GreenGain, true},
    {P::ColourAdjust, "GroupBox7", "色温调整栏", "Label29", "蓝", 0, "SpeedButton49", "SpeedButton50", cmd::BlueGain, true},
    {P::ColourAdjust, "GroupBox7", "色温调整栏", "Label5", "红", 1, "SpeedButton13", "SpeedButton14", cmd::RedOffset, true},
    {P::ColourAdjust, "GroupBox7", "色温调整栏", "Label6", "绿", 1, "SpeedButton15", "SpeedButton16", cmd::GreenOffset, true},
    {P::ColourAdjust, "GroupBox7", "色温调整栏", "Label7", "蓝", 1, "SpeedButton17", "SpeedButton18", cmd::BlueOffset, true},
    {P::VgaFine, "GroupBox1", "几何调整", "Label10", "水平位置", 0, "SpeedButton23", "SpeedButton24", cmd::HorizontalPosition, true},
    {P::VgaFine, "GroupBox1", "几何调整", "Label11", "垂直位置", 0, "SpeedButton25", "SpeedButton26", cmd::VerticalPosition, true},
    {P::VgaFine, "GroupBox1", "几何调整", "Label12", "时钟", 0, "SpeedButton27", "SpeedButton28", cmd::Clock, true},
    {P::VgaFine, "GroupBox1", "几何调整", "Label13", "相位", 0, "SpeedButton29", "SpeedButton30", cmd::Phase, true},
    {P::VgaFine, "GroupBox2", "前端亮度补偿", "Label14", "红色", 0, "SpeedButton31", "SpeedButton32", cmd::FrontBrightnessRed, true},
    {P::VgaFine, "GroupBox2", "前端亮度补偿", "Label15", "绿色", 0, "SpeedButton33", "SpeedButton34", cmd::FrontBrightnessGreen, true},
    {P::VgaFine, "GroupBox2", "前端亮度补偿", "Label21", "蓝色", 0, "SpeedButton35", "SpeedButton36", cmd::FrontBrightnessBlue, true},
    {P::VgaFine, "GroupBox3", "前端亮度增益", "Label22", "红色", 0, "SpeedButton37", "SpeedButton38", cmd::FrontContrastRed, true},
    {P::VgaFine, "GroupBox3", "前端亮度增益", "Label23", "绿色", 0, "SpeedButton39", "SpeedButton40", cmd::FrontContrastGreen, true},
    {P::VgaFine, "GroupBox3", "前端亮度增益", "Label24", "蓝色", 0, "SpeedButton41", "SpeedButton42", cmd::FrontContrastBlue, true},
    {P::VgaDvi1, nullptr, "Picture", nullptr, "Brightness", 0, "SpeedButton51", "SpeedButton52", cmd::AnalogueBrightness, false},
    {P::VgaDvi1, nullptr, "Picture", nullptr, "Contrast", 0, "SpeedButton53", "SpeedButton54", cmd::AnalogueContrast, false},
    {P::VgaDvi1, nullptr, "Picture", nullptr, "H Position", 0, "SpeedButton55", "SpeedButton56", cmd::HorizontalPosition, false},
    {P::VgaDvi1, nullptr, "Picture", nullptr, "V Position", 0, "SpeedButton57", "SpeedButton58", cmd::VerticalPosition, false},
    {P::VgaDvi1, nullptr, "Picture", nullptr, "Clock", 0, "SpeedButton59", "SpeedButton60", cmd::Clock, false},
    {P::VgaDvi1, nullptr, "Picture", nullptr, "Phase", 0, "SpeedButton61", "SpeedButton62", cmd::Phase, false},
    {P::VgaDvi1, nullptr, "Color Bright Balance", nullptr, "Red", 0, "SpeedButton63", "SpeedButton64", cmd::FrontBrightnessRed, false},
    {P::VgaDvi1, nullptr, "Color Bright Balance", nullptr, "Green", 0, "SpeedButton65", "SpeedButton66", cmd::FrontBrightnessGreen, false},
    {P::VgaDvi1, nullptr, "Color Bright Balance", nullptr, "Blue", 0, "SpeedButton67", "SpeedButton68", cmd::FrontBrightnessBlue, false},
    {P::VgaDvi1, nullptr, "Color Contrast Balance", nullptr, "Red", 0, "SpeedButton69", "SpeedButton70", cmd::FrontContrastRed, false},
    {P::VgaDvi1, nullptr, "Color Contrast Balance", nullptr, "Green", 0, "SpeedButton71", "SpeedButton72", cmd::FrontContrastGreen, false},
    {P::VgaDvi1, nullptr, "Color Contrast Balance", nullptr, "Blue", 0, "SpeedButton73", "SpeedButton74", cmd::FrontContrastBlue, false},
    // The units take blue colour temperature on the same byte as the
    // brightness balance's red.
    {P::VgaDvi2, nullptr, "Color Temp", nullptr, "Red", 0, "SpeedButton89", "SpeedButton90", cmd::ColourTempRed, false},
    {P::VgaDvi2, nullptr, "Color Temp", nullptr, "Green", 0, "SpeedButton91", "SpeedButton92", cmd::ColourTempGreen, false},
    {P::VgaDvi2, nullptr, "Color Temp", nullptr, "Blue", 0, "SpeedButton93", "SpeedButton94", cmd::ColourTempBlue, false},
    {P::BackEnd, nullptr, "图像", nullptr, "亮度", 0, "SpeedButton75", "SpeedButton76", cmd::BackEndBrightness, false},
    {P::BackEnd, nullptr, "图像", nullptr, "对比度", 0, "SpeedButton77", "SpeedButton78", cmd::BackEndContrast, false},
    {P::BackEnd, nullptr, "图像", nullptr, "水平位置", 0, "SpeedButton79", "SpeedButton80", cmd::BackEndHorizontal, false},
    {P::BackEnd, nullptr, "图像", nullptr, "垂直位置", 0, "SpeedButton81", "SpeedButton82", cmd::BackEndVertical, false},
    {P::BackEnd, nullptr, "色温", nullptr, "红", 0, "SpeedButton83", "SpeedButton84", cmd::BackEndRed, false},
    {P::BackEnd, nullptr, "色温", nullptr, "绿", 0, "SpeedButton85", "SpeedButton86", cmd::BackEndGreen, false},
    {P::BackEnd, nullptr, "色温", nullptr, "蓝", 0, "SpeedButton87", "SpeedButton88", cmd::BackEndBlue, false},
};

// Uppercase hex with no padding; over the swatch range r stays between 193 (C1) and 255 (FF), so
// each channel prints as two digits.
QString hex(int v)
{
    return QString::number(v, 16).toUpper();
}

}  // namespace

std::span<const StepPair> stepPairs()
{
    // The span views the file-level array, so it stays valid for the whole run.
    return kPairs;
}

ImagePages imagePagesFor(std::optional<wall::Model> startup)
{
    // An empty optional compares unequal to every model and falls through to the default.
    if (startup == wall::Model::Larch)
        return {true, false, true};
    if (startup == wall::Model::Fir || startup == wall::Model::Kalmia)
        return {false, true, false};
    // Every other model, and no model at all, gets the struct's defaults: VGA fine tuning only.
    return {true, false, false};
}

QString selectionText(const Selection& s)
{
    // The order is left, top, then right, bottom: a selection from column 1 row 1 to column 3 row
    // 2 reads "1,1 - 3,2".
    return QStringLiteral("%1,%2 - %3,%4").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom);
}

Rgb swatchColour(int i, int j)
{
    // Each column step dims by 2, so i from 0 to 31 gives r from 255 down to 193.
    const int r = 255 - 2 * i;
    // The row picks which channels are dimmed. Rows 0 to 2 keep red at 255 and dim blue, green, or
    // both. Rows 3 to 5 dim red, together with nothing else, blue, or green. Row 6 and any other j
    // dim all three. For example, i=10 and j=2 give (255, 235, 235).
    switch (j) {
    case 0: return {255, 255, r};
    case 1: return {255, r, 255};
    case 2: return {255, r, r};
    case 3: return {r, 255, 255};
    case 4: return {r, 255, r};
    case 5: return {r, r, 255};
    default: return {r, r, r};
    }
}

int swatchValue(int i, int j)
{
    // Numbered row by row from 1: i=10, j=2 gives 32*2 + 10 + 1 = 75, and the 32 by 7 grid covers
    // 1 to 224.
    return kSwatchColumns * j + i + 1;
}

QString swatchHint(int i, int j)
{
    const Rgb c = swatchColour(i, j);
    // For i=10, j=2 this reads "RGB=(FF,EB,EB)".
    return QStringLiteral("RGB=(%1,%2,%3)").arg(hex(c.red), hex(c.green), hex(c.blue));
}

Plan swatchPlan(const WallLink& link, const Selection& selection, int i, int j)
{
    Plan plan;
    // The selection goes into the frame directly, so no Addressing state is read or consumed here.
    sendSixBytes(plan, link, colourTableFrame(selection, cmd::ColourTableCell, swatchValue(i, j)));
    return plan;
}

Plan colourDirectionPlan(const WallLink& link, const Selection& selection, int item)
{
    Plan plan;
    // item is passed through unchecked as the frame's value.
    sendSixBytes(plan, link, colourTableFrame(selection, cmd::ColourTableDirection, item));
    return plan;
}

}  // namespace qv::unitsettings
