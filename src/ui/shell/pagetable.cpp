/*
 * Holds the one static table of page rows in tab order and hands it out as a span over that array,
 * valid for the whole run. Each row's maker builds its page from the shell context through
 * make<P>, except the burn-in row, whose maker returns a plain named widget. A row's rule is the
 * super-administrator rule, the upgrade rule or none.
 */
#include "shell/pagetable.h"

#include "common/named.h"
#include "scenes/browsepages.h"
#include "scenes/matrixcyclepage.h"
#include "scenes/schedulepage.h"
#include "scenes/scenespage.h"
#include "unitsettings/backlightpage.h"
#include "unitsettings/fanpage.h"
#include "unitsettings/frameeffectpage.h"
#include "unitsettings/generalresetpage.h"
#include "unitsettings/logopage.h"
#include "unitsettings/maintenancepages.h"
#include "unitsettings/otherpage.h"
#include "unitsettings/overscanpage.h"
#include "unitsettings/softidpage.h"
#include "unitsettings/systemsettingspage.h"
#include "unitsettings/testpage.h"

#include <QWidget>

namespace qv::ui {

namespace {

// Builds a P from the context; the new widget has no parent until a tab widget takes it.
template <typename P>
QWidget* make(ShellContext& context)
{
    return new P(context);
}

// The burn-in page has no behaviour of its own.
QWidget* makeBurnIn(ShellContext&)
{
    return named(new QWidget, Pages::BurnIn.objectName());
}

constexpr auto SuperAdministrator = Rule::SuperAdministratorPage;

// Four rows have null English and Chinese captions and keep their design caption in every
// language; where the Chinese column differs from the design one, as in the soft ID row, applying
// Chinese replaces the design caption.
const PageRow kPages[] = {
    {Pages::FrameEffect, "框架效果", "Border Effect", "框架效果", make<FrameEffectPage>, {}, true},
    {Pages::Fan, "温度控制", "Temperature Control", "温度控制", make<FanPage>, SuperAdministrator, true},
    {Pages::Test, "测试", "Test", "测试", make<TestPage>, SuperAdministrator, true},
    {Pages::Scenes, "预案管理", "Management Plan", "预案管理", make<ScenesPage>, {}, false},
    {Pages::Other, "其他", "Others", "其他", make<OtherPage>, {}, true},
    {Pages::MatrixBrowse, "矩阵浏览", nullptr, nullptr, make<MatrixBrowsePage>, {}, true},
    {Pages::SceneBrowse, "预案浏览", nullptr, nullptr, make<SceneBrowsePage>, {}, true},
    {Pages::SoftId, "软ID设定", "ID Setting", "ID 设置", make<SoftIdPage>, SuperAdministrator, true},
    {Pages::Overscan, "重显率", "Reproduction ratio", "重显率", make<OverscanPage>, SuperAdministrator, true},
    {Pages::Upgrade, "程序升级", "Upgrade program", "程序升级", make<UpgradePage>, Rule::UpgradePage, true},
    {Pages::MatrixCycle, "矩阵循环", "Matrix cycle", "矩阵循环", make<MatrixCyclePage>, {}, false},
    {Pages::Logo, "LOGO", nullptr, nullptr, make<LogoPage>, SuperAdministrator, true},
    {Pages::BurnIn, "烤机模式", nullptr, nullptr, makeBurnIn, {}, false},
    {Pages::Backlight, "背光控制", "Lights On", "背光控制", make<BacklightPage>, SuperAdministrator, true},
    {Pages::Schedule, "定时开关机", "Automatic Switching", "自动开关机", make<SchedulePage>, SuperAdministrator, true},
    {Pages::GeneralReset, "总复位", "General Reset", "总复位", make<GeneralResetPage>, {}, false},
    {Pages::SystemSettings, "系统配置", "Msconfig ", "系统配置 ", make<SystemSettingsPage>, SuperAdministrator, true},
    {Pages::UsageTime, "查询系统使用时间", "Time for the system using", "查询系统使用时间", make<UsageTimePage>,
     SuperAdministrator, true},
};

}  // namespace

std::span<const PageRow> pageTable()
{
    return kPages;
}

}  // namespace qv::ui
