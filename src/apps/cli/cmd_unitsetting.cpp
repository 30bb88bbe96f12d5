/*
 * Prints the plan of one unit-setting control, named as PAGE CONTROL. Addressing is read from the
 * selection flags first. Two controls take their own arguments through frameEffect and fan. Every
 * other control is looked up with findSettingControl and given at most one item index. The chosen
 * builder returns the plan, or nullopt for an error.
 */
#include "commands.h"

#include "addressingargs.h"
#include "unitsettings/settingcontrols.h"
#include "unitsettings/settingplans.h"

namespace qv::cli {

namespace {

using namespace unitsettings;

// Every usage error of this file is reported under the "unit-setting" name.
int fail(Context& ctx, const QString& message)
{
    return usageError(ctx, "unit-setting", message);
}

// "应用" of "框架效果": H V, or "off" for the effect unchecked.
std::optional<Plan> frameEffect(const QStringList& rest, const WallLink& link, Addressing& a, QString& error)
{
    // A default FrameEffect is the unchecked state that "off" sends.
    FrameEffect frame;
    if (rest == QStringList{QStringLiteral("off")})
        return frameEffectPlan(link, a, frame);
    // Exactly two numbers, each from 0 to 100, are needed. Any other count leaves h or v empty and
    // ends in the error; "50" alone and "50 50 50" both fail.
    const auto h = rest.size() == 2 ? parseNumber(rest[0]) : std::nullopt;
    const auto v = rest.size() == 2 ? parseNumber(rest[1]) : std::nullopt;
    if (!h || !v || *h < 0 || *h > 100 || *v < 0 || *v > 100) {
        error = QStringLiteral("BitBtn10 takes the sizes H V (0 to 100) or 'off'");
        return std::nullopt;
    }
    frame = {true, *h, *v};
    return frameEffectPlan(link, a, frame);
}

// "应用" of "风扇设定": on, off, auto, or manual with the run and stop values as typed.
std::optional<Plan> fan(const QStringList& rest, const WallLink& link, Addressing& a, QString& error)
{
    FanSetting setting;
    const QString mode = rest.value(0);
    // Each mode word must stand alone, except manual, which takes either no values or both run and
    // stop. "manual 10" is refused.
    if (mode == u"on" && rest.size() == 1)
        setting.mode = FanMode::AlwaysOn;
    else if (mode == u"off" && rest.size() == 1)
        setting.mode = FanMode::AlwaysOff;
    else if (mode == u"auto" && rest.size() == 1)
        setting.mode = FanMode::Automatic;
    else if (mode == u"manual" && (rest.size() == 1 || rest.size() == 3)) {
        setting.mode = FanMode::Manual;
        if (rest.size() == 3) {
            // Run and stop are passed to fanPlan as typed, with no parsing here.
            setting.runText = rest[1];
            setting.stopText = rest[2];
        }
    } else {
        error = QStringLiteral("BitBtn11 takes on, off, auto, or manual [RUN STOP]");
        return std::nullopt;
    }
    return fanPlan(link, a, setting);
}

int runUnitSetting(Context& ctx, const QStringList& args)
{
    const Args a = parseArgs(args, {QStringLiteral("--select")},
                             kAddressingFlags + QStringList{QStringLiteral("--net"), QStringLiteral("--super-admin")});
    if (!a.error.isEmpty())
        return fail(ctx, a.error);
    Addressing addressing;
    // addressingFrom runs before the positional check, so a bad selection is reported even when
    // PAGE is missing.
    if (const QString error = addressingFrom(a, false, addressing); !error.isEmpty())
        return fail(ctx, error);
    if (a.positional.size() < 2)
        return fail(ctx, QStringLiteral("give PAGE and CONTROL"));
    const QString page = a.positional[0];
    const QString control = a.positional[1];
    const QStringList rest = a.positional.mid(2);
    const WallLink link = wallLinkFor(ctx, a);

    QString error;
    std::optional<Plan> plan;
    // The two special controls are matched before the table lookup, so a table entry with the same
    // page and control is never reached.
    if (page == u"TabSheet2" && control == u"BitBtn10") {
        plan = frameEffect(rest, link, addressing, error);
    } else if (page == u"TabSheet3" && control == u"BitBtn11") {
        plan = fan(rest, link, addressing, error);
    } else if (const SettingControl* c = findSettingControl(page, control)) {
        // A control without an item must get no extra arguments. A control with an item needs
        // exactly one number that settingValue accepts. With valueCount 4 the message offers 0 to
        // 3.
        if (!c->takesItem() && !rest.isEmpty())
            return fail(ctx, QStringLiteral("%1 takes no item").arg(control));
        const auto item = c->takesItem() && rest.size() == 1 ? parseNumber(rest[0]) : std::nullopt;
        if (c->takesItem() && (!item || !settingValue(*c, *item)))
            return fail(ctx, QStringLiteral("%1 takes the item chosen beside it, 0 to %2").arg(control).arg(c->valueCount - 1));
        // item is empty when the control takes none, and -1 is passed in its place.
        plan = settingPlan(link, addressing, *c, item.value_or(-1));
    } else {
        return fail(ctx, QStringLiteral("no unit setting %1 on %2").arg(control, page));
    }
    // Only frameEffect and fan set error on their failure paths.
    if (!plan)
        return fail(ctx, error);
    printPlan(ctx, *plan);
    return kExitOk;
}

}  // namespace

Command unitSettingCommand()
{
    return {"unit-setting",
            "[--select C1,R1:C2,R2] [--front-end] [--override] [--net] [--super-admin] PAGE CONTROL [ITEM | ARGS...]",
            "the plan of one unit-setting control of a page or of the image adjustment window (TForm4)",
            runUnitSetting};
}

}  // namespace qv::cli
