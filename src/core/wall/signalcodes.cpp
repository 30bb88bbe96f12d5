/*
 * Maps signal-type names to the number a unit's source-switch frame carries, and builds those
 * switch frames for an execute. The constructor fills eleven slots once from the start-up model,
 * code() searches them, and switchUnitSignal uses code() in most of its branches.
 */
#include "wall/signalcodes.h"

namespace qv::wall {

SignalCodes::SignalCodes(std::optional<Model> startup)
    : ivy_(startup == Model::Ivy)
{
    slots_ = {QStringLiteral("V1"), QStringLiteral("4IN1"), QStringLiteral("RGB"), QStringLiteral("DVI"),
              QStringLiteral("RGBHV"), QStringLiteral("HDMI"), QStringLiteral("YPBPR"), QStringLiteral("V2"),
              QStringLiteral("V3"), QStringLiteral("V4"), QStringLiteral("SV")};
    // Each model substitution overwrites one slot. A name pushed out this way then has no slot and
    // gets code 0: on EBONY "V3" gives 0 and "SDI" gives 8.
    if (startup == Model::Ebony)
        slots_[8] = QStringLiteral("SDI");
    else if (startup == Model::Kalmia)
        slots_[5] = QStringLiteral("ExtDVI");
    else if (startup == Model::Larch)
        slots_[5] = QStringLiteral("FLW_LINK");
    if (startup == Model::Fir || startup == Model::Kalmia)
        slots_[6] = QStringLiteral("YUV");
    if (startup == Model::Gorse)
        slots_[7] = QStringLiteral("AV2");
}

int SignalCodes::code(const QString& name) const
{
    const QString& looked =
        !ivy_ && name.compare(u"SV", Qt::CaseInsensitive) == 0 ? slots_[1] : name;
    for (int k = 0; k < int(slots_.size()); ++k) {
        if (slots_[k].compare(looked, Qt::CaseInsensitive) == 0)
            return k;
    }
    // An unknown name gets 0, the same code as "V1" in slot 0, so both send the same frame.
    return 0;
}

void switchUnitSignal(Plan& plan, const WallLink& link, Addressing& addressing, const SignalCodes& codes,
                      std::optional<Model> startup, const UnitSwitch& u)
{
    auto followUp = [&] {
        plan.pause(kFollowUpDelayMs);
        sendToSelection(plan, link, addressing, cmd::UnitDisplay, 1);
    };
    if (u.matrixFirst && u.name == u"AV2") {
        sendToSelection(plan, link, addressing, cmd::SwitchSource, 7);
    } else if (startup == Model::Kalmia) {
        sendToSelection(plan, link, addressing, cmd::SwitchSource, codes.code(u.name));
        followUp();
    } else if (startup == Model::Fir) {
        // u.name is ignored here. On FIR a "普通" page signal of "YUV" gives 6, because FIR puts
        // "YUV" in slot 6.
        sendToSelection(plan, link, addressing, cmd::SwitchSource, codes.code(u.normalPageSignal));
        followUp();
    } else if (!u.matrixFirst && u.name == u"SDI") {
        // Sends 8 directly, whether or not any slot holds "SDI".
        sendToSelection(plan, link, addressing, cmd::SwitchSource, 8);
    } else {
        sendToSelection(plan, link, addressing, cmd::SwitchSource, codes.code(u.name));
    }
}

}  // namespace qv::wall
