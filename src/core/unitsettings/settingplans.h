#pragma once

// The plans of the unit-setting pages whose action is more than one command:
// frame compensation, the fan, soft addresses, the firmware upgrade and the
// general reset's code. Each is built from a snapshot of the page's fields.

#include "link/senders.h"
#include "wall/unitmodels.h"

#include <optional>

namespace qv::unitsettings {

// The units need this much time between the frames of one setting.
inline constexpr int kSettingGapMs = 100;
inline constexpr int kUpgradeFirstGapMs = 450;
inline constexpr int kUpgradeSecondGapMs = 6000;

// "应用" of "框架效果": the two sizes, both 0 while the effect is off.
struct FrameEffect {
    bool enabled = false;
    int horizontal = 0;
    int vertical = 0;
};
Plan frameEffectPlan(const WallLink& link, Addressing& addressing, const FrameEffect& frame);

// "应用" of "风扇设定". The manual setting sends the two temperatures, typed,
// before switching the fan to them; a field that is no number ends the plan there.
enum class FanMode { AlwaysOn, AlwaysOff, Automatic, Manual };
struct FanSetting {
    FanMode mode = FanMode::Automatic;
    QString runText = QStringLiteral("45");
    QString stopText = QStringLiteral("40");
};
Plan fanPlan(const WallLink& link, Addressing& addressing, const FanSetting& fan);

// "应用" of "软ID设定": D5 c1 c2 ~c1 (row × 16 + column) ~c2, raw, every byte
// taken modulo 256. A field that is no number sends nothing.
struct SoftIdFields {
    QString id1, id2, row, column;
};
Plan softIdPlan(const WallLink& link, const SoftIdFields& fields);

// "产生识别码", "查看识别码", "关闭菜单": D5 55 55 55 v 55.
Plan identificationPlan(const WallLink& link, int value);

// "程序升级": three steps with the units' own waits between them; EBONY
// units take only the first. From the first frame to the last the plan
// cannot be cut by a stop: units left between the steps do not start.
Plan firmwareUpgradePlan(const WallLink& link, Addressing& addressing, std::optional<wall::Model> model);
// The units that addressing reaches: "单元 1,1 - 2,2（共 4 个）", "units 1,1 - 2,2 (4 units)".
QString upgradeUnitsText(const Addressing& addressing, bool english);
// What the operator confirms before it starts: the units that addressing reaches.
QString firmwareUpgradeQuestion(const Addressing& addressing, bool english);

// "确定" of "总复位".
enum class ResetCode { Empty, Wrong, Right };
ResetCode checkGeneralResetCode(const QString& typed, const QString& code);
inline constexpr int kGeneralResetValue = 0x11;

}  // namespace qv::unitsettings
