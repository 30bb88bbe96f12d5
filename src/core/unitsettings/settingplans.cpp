/*
 * Builds the plans of the unit-setting actions that send more than one frame or need checked
 * input: frame effect, fan, soft addresses, identification codes and firmware upgrade. It also
 * provides the texts that name the upgrade's target units and the check of the general reset code.
 * Plans for the selection go through sendToSelection with the shared Addressing. Typed fields are
 * read through toIntOrStop, and an empty result from it ends the plan early.
 */
#include "unitsettings/settingplans.h"

namespace qv::unitsettings {

Plan frameEffectPlan(const WallLink& link, Addressing& addressing, const FrameEffect& frame)
{
    Plan plan;
    // A disabled frame effect still sends both frames, with 0 for each direction.
    sendToSelection(plan, link, addressing, cmd::FrameHorizontal, frame.enabled ? frame.horizontal : 0);
    plan.pause(kSettingGapMs);
    sendToSelection(plan, link, addressing, cmd::FrameVertical, frame.enabled ? frame.vertical : 0);
    return plan;
}

Plan fanPlan(const WallLink& link, Addressing& addressing, const FanSetting& fan)
{
    Plan plan;
    switch (fan.mode) {
    // The fixed modes each send one frame (on 1, off 2, automatic 0); manual is mode 3, sent last
    // after both temperatures.
    case FanMode::AlwaysOn: sendToSelection(plan, link, addressing, cmd::FanMode, 1); return plan;
    case FanMode::AlwaysOff: sendToSelection(plan, link, addressing, cmd::FanMode, 2); return plan;
    case FanMode::Automatic: sendToSelection(plan, link, addressing, cmd::FanMode, 0); return plan;
    case FanMode::Manual: break;
    }
    // Each temperature is read when its frame is due: a bad stop value still
    // lets the run value out.
    const auto run = toIntOrStop(plan, fan.runText, FieldName{QStringLiteral("运转值"), QStringLiteral("Running")});
    // With no run value, nothing at all has been added to the plan.
    if (!run)
        return plan;
    sendToSelection(plan, link, addressing, cmd::FanRunTemperature, *run);
    plan.pause(kSettingGapMs);
    const auto stop = toIntOrStop(plan, fan.stopText, FieldName{QStringLiteral("关闭值"), QStringLiteral("Closed")});
    if (!stop)
        return plan;
    sendToSelection(plan, link, addressing, cmd::FanStopTemperature, *stop);
    plan.pause(kSettingGapMs);
    sendToSelection(plan, link, addressing, cmd::FanMode, 3);
    return plan;
}

Plan softIdPlan(const WallLink& link, const SoftIdFields& fields)
{
    Plan plan;
    const auto id1 = toIntOrStop(plan, fields.id1, FieldName{QStringLiteral("识别码1"), QStringLiteral("UDID1")});
    // Each field is parsed only when the previous one parsed, so only the first bad field reaches
    // toIntOrStop.
    const auto id2 = id1 ? toIntOrStop(plan, fields.id2, FieldName{QStringLiteral("识别码2"), QStringLiteral("UDID2")}) : std::nullopt;
    const auto row = id2 ? toIntOrStop(plan, fields.row, FieldName{QStringLiteral("行数值"), QStringLiteral("Row")}) : std::nullopt;
    const auto column = row ? toIntOrStop(plan, fields.column, FieldName{QStringLiteral("列数值"), QStringLiteral("Line")}) : std::nullopt;
    if (!column)
        return plan;
    UnitFrame frame = softAddressFrame(*id1, *id2, *row, *column);
    for (int& byte : frame)
        byte &= 0xFF;  // the echo shows the bytes that leave
    sendSixBytes(plan, link, frame);
    return plan;
}

Plan identificationPlan(const WallLink& link, int value)
{
    Plan plan;
    sendSixBytes(plan, link, identificationCodeFrame(value));
    return plan;
}

Plan firmwareUpgradePlan(const WallLink& link, Addressing& addressing, std::optional<wall::Model> model)
{
    Plan plan;
    // Named before the first frame uses up a one-shot override.
    plan.beginUncuttable(upgradeUnitsText(addressing, false), upgradeUnitsText(addressing, true));
    sendToSelection(plan, link, addressing, cmd::FirmwareUpgrade, 0);
    plan.pause(kUpgradeFirstGapMs);
    // An Ebony unit gets only the value 0 frame; every other model, including an unknown one, gets
    // values 0, 1 and 2 with their gaps.
    if (model != wall::Model::Ebony) {
        sendToSelection(plan, link, addressing, cmd::FirmwareUpgrade, 1);
        plan.pause(kUpgradeSecondGapMs);
        sendToSelection(plan, link, addressing, cmd::FirmwareUpgrade, 2);
    }
    plan.endUncuttable();
    return plan;
}

QString upgradeUnitsText(const Addressing& addressing, bool english)
{
    // Front-end addressing without the override names the whole address range rather than the
    // selection.
    if (!addressing.backEnd && !addressing.overrideFlag)
        return english ? QStringLiteral("every unit at the front-end addresses (EE - FF)")
                       : QStringLiteral("前端地址（EE - FF）上的全部单元");
    const Selection& s = addressing.selection;
    // Columns times rows: a selection 1,1 - 3,2 gives 3 * 2 = 6 units, shown as "units 1,1 - 3,2
    // (6 units)".
    const int count = (s.right - s.left + 1) * (s.bottom - s.top + 1);
    const QString first = QStringLiteral("%1,%2").arg(s.left).arg(s.top);
    const QString block = QStringLiteral("%1 - %2,%3").arg(first).arg(s.right).arg(s.bottom);
    if (count == 1)
        return english ? QStringLiteral("unit %1").arg(first) : QStringLiteral("单元 %1").arg(first);
    return english ? QStringLiteral("units %1 (%2 units)").arg(block).arg(count)
                   : QStringLiteral("单元 %1（共 %2 个）").arg(block).arg(count);
}

QString firmwareUpgradeQuestion(const Addressing& addressing, bool english)
{
    const QString units = upgradeUnitsText(addressing, english);
    return english ? QStringLiteral("Upgrade the program of %1? Do not switch the wall off or close the link "
                                    "while it runs.")
                         .arg(units)
                   : QStringLiteral("确定对%1进行程序升级吗？升级过程中请勿关闭大屏电源或断开连接。").arg(units);
}

ResetCode checkGeneralResetCode(const QString& typed, const QString& code)
{
    // An empty entry is reported as Empty before any comparison, even when code is empty too;
    // otherwise the match must be exact.
    if (typed.isEmpty())
        return ResetCode::Empty;
    return typed == code ? ResetCode::Right : ResetCode::Wrong;
}

}  // namespace qv::unitsettings
