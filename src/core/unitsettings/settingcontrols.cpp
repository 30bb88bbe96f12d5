/*
 * Builds the single list of controls that each send one command with a chosen value, and turns a
 * control plus an item into a plan. On first use, the hand-written page table is joined with two
 * entries for every step pair of the image adjustment window. findSettingControl looks a control
 * up by page and name, settingValue picks its value for a radio item, and settingPlan sends that
 * value to the selection.
 */
#include "unitsettings/settingcontrols.h"

#include "unitsettings/imageadjust.h"

#include <vector>

namespace qv::unitsettings {

namespace {

// Unused value slots are zero; valueCount tells settingValue how many of them count.
constexpr SettingControl one(const char* page, const char* control, int command, int value)
{
    return {page, control, command, {value, 0, 0}, 1};
}
constexpr SettingControl two(const char* page, const char* control, int command, int first, int second)
{
    return {page, control, command, {first, second, 0}, 2};
}
// Three items, each sending its own index: 0, 1 and 2.
constexpr SettingControl three(const char* page, const char* control, int command)
{
    return {page, control, command, {0, 1, 2}, 3};
}

// The main window's pages. Radio groups send their item index unless the
// values say otherwise.
constexpr SettingControl kPageControls[] = {
    one("TabSheet2", "BitBtn16", cmd::FrameView, 1),
    two("TabSheet4", "Button1", cmd::TiMode, 0, 1),
    one("TabSheet4", "Button3", cmd::VersionInfo, 1),
    two("TabSheet4", "btn5", cmd::AbMode, 0, 1),
    two("TabSheet4", "Button29", cmd::BurnIn, 0, 1),
    two("TabSheet4", "Button30", cmd::LvdsPolarity, 0, 1),
    three("TabSheet4", "Button31", cmd::LvdsBitDepth),
    two("TabSheet1", "Button6", cmd::PlayMode, 0, 1),
    two("TabSheet1", "Button11", cmd::SingleScreenMode, 0, 1),
    two("TabSheet1", "Button21", cmd::HdmiType, 0, 1),
    two("TabSheet1", "Button37", cmd::DisplayMode, 0, 1),
    one("TabSheet1", "Button38", cmd::Information, 1),
    one("TabSheet9", "BitBtn17", cmd::OverscanVSize, 0),
    one("TabSheet9", "BitBtn18", cmd::OverscanVSize, 1),
    one("TabSheet9", "BitBtn19", cmd::OverscanVStart, 0),
    one("TabSheet9", "BitBtn20", cmd::OverscanVStart, 1),
    one("TabSheet9", "BitBtn21", cmd::OverscanHSize, 0),
    one("TabSheet9", "BitBtn22", cmd::OverscanHSize, 1),
    one("TabSheet9", "BitBtn23", cmd::OverscanHStart, 0),
    one("TabSheet9", "BitBtn24", cmd::OverscanHStart, 1),
    // The vertical edge runs the other way round: left 1, right 0.
    one("TabSheet9", "btn1", cmd::OverscanVSize, 1),
    one("TabSheet9", "btn2", cmd::OverscanVSize, 0),
    one("TabSheet9", "btn3", cmd::OverscanHSize, 0),
    one("TabSheet9", "btn4", cmd::OverscanHSize, 1),
    one("TabSheet9", "Button20", cmd::OverscanReset, 1),
    one("TabSheet14", "Button13", cmd::BootLogo, 1),
    one("TabSheet14", "Button14", cmd::BootLogo, 0),
    one("TabSheet14", "Button23", cmd::LogoSplice2, 1),
    one("TabSheet14", "Button22", cmd::LogoSplice2, 0),
    one("TabSheet14", "Button28", cmd::LogoSplice1, 1),
    one("TabSheet14", "Button27", cmd::LogoSplice1, 0),
    three("TabSheet14", "Button5", cmd::NoSignalLogo),
    one("TabSheet19", "SpeedButton43", cmd::Backlight, 0),
    one("TabSheet19", "SpeedButton44", cmd::Backlight, 1),
    one("TabSheet19", "SpeedButton1", cmd::PwmFrequency, 0),
    one("TabSheet19", "SpeedButton2", cmd::PwmFrequency, 1),
    two("TabSheet19", "Button41", cmd::DynamicDimming, 0, 1),
    one("TabSheet18", "Button36", cmd::GeneralReset, 0x11),
    // "高清" is the units' 5, "标清" their 2; "开" turns the picture over.
    two("ts1", "btn7", cmd::PanelResolution, 5, 2),
    two("ts1", "btn8", cmd::Flip180, 1, 0),
    two("ts1", "btn9", cmd::MenuLanguage, 0, 1),
    one("TabSheet21", "Button40", cmd::UsageTime, 0),
    // The image adjustment window's one-shot buttons.
    one("TForm4", "Button1", cmd::AutoPosition, 1),
    one("TForm4", "Button4", cmd::AutoColour, 1),
    one("TForm4", "Button18", cmd::AutoPosition, 1),
    one("TForm4", "Button23", cmd::AutoColour, 1),
    one("TForm4", "Button24", cmd::BackEndAutoPosition, 1),
    one("TForm4", "Button2", cmd::LocalSave, 1),
    one("TForm4", "BitBtn8", cmd::UnitReset, 1),
};

// Page controls come first. Then each step pair adds its lower button with value 0 and its higher
// button with value 1, all on TForm4.
std::vector<SettingControl> allControls()
{
    std::vector<SettingControl> all(std::begin(kPageControls), std::end(kPageControls));
    for (const StepPair& p : stepPairs()) {
        all.push_back(one("TForm4", p.lower, p.command, 0));
        all.push_back(one("TForm4", p.higher, p.command, 1));
    }
    return all;
}

}  // namespace

std::span<const SettingControl> settingControls()
{
    // Built once, on the first call; the span views this vector, which lives until the program
    // ends.
    static const std::vector<SettingControl> all = allControls();
    return all;
}

const SettingControl* findSettingControl(const QString& page, const QString& control)
{
    // Names repeat across pages ("Button1" on TabSheet4 and on TForm4), so both page and control
    // must match; the first match in list order is returned.
    for (const SettingControl& c : settingControls()) {
        if (page == QLatin1String(c.page) && control == QLatin1String(c.control))
            return &c;
    }
    return nullptr;
}

std::optional<int> settingValue(const SettingControl& control, int item)
{
    // A single-valued control ignores item and always gives values[0].
    if (!control.takesItem())
        return control.values[0];
    // For two("ts1", "btn7", ...) with values 5 and 2, item 0 gives 5, item 1 gives 2, and -1 or 2
    // gives none.
    if (item < 0 || item >= control.valueCount)
        return std::nullopt;
    return control.values[item];
}

Plan settingPlan(const WallLink& link, Addressing& addressing, const SettingControl& control, int item)
{
    Plan plan;
    // With no value the plan stays empty, so nothing reaches the selection.
    if (const auto value = settingValue(control, item))
        sendToSelection(plan, link, addressing, control.command, *value);
    return plan;
}

}  // namespace qv::unitsettings
