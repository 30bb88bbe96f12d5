/*
 * Adds wall frames to a plan: each frame is either written to the wall port on the serial link or
 * sent as one network message with its own pause, and is echoed to the log for the super
 * administrator.
 */
#include "link/senders.h"

namespace qv {

void networkSend(Plan& plan, const QByteArray& bytes)
{
    plan.write(PortId::Net, bytes);
    plan.pause(kNetworkSendPauseMs);
}

void sendSixBytes(Plan& plan, const WallLink& link, const UnitFrame& frame)
{
    if (link.mode == LinkMode::Serial) {
        plan.write(PortId::Wall, frameBytes(frame));
    } else {
        if (!link.networkClient)
            return;  // no client made yet: dropped at once, no pause, no echo
        networkSend(plan, frameBytes(frame));
    }
    // Applies on both links, so a network frame waits 100 ms and then 20 ms more, 120 ms in all.
    plan.pause(kFramePauseMs);
    if (link.superAdmin)
        plan.log(QStringLiteral("->") + frameEcho(frame));
}

void sendToSelection(Plan& plan, const WallLink& link, Addressing& addressing, int command, int value)
{
    AddressRange range = kFrontEnd;
    // The selection range is used only on the back end or when an override is pending; clearing
    // the override here limits it to one frame.
    if (addressing.backEnd || addressing.overrideFlag) {
        range = selectionRange(addressing.selection);
        addressing.overrideFlag = false;
    }
    sendSixBytes(plan, link, unitFrame(range, command, value));
}

void sendPowerFrame(Plan& plan, const WallLink& link, int value)
{
    const UnitFrame frame = unitFrame(kWholeWall, cmd::Power, value);
    if (link.mode == LinkMode::Serial)
        plan.write(PortId::Wall, frameBytes(frame));
    else if (link.networkClient)
        networkSend(plan, frameBytes(frame));
    else
        return;  // no client made yet: nowhere to send
    if (link.superAdmin)
        plan.log(frameEcho(frame));
}

}  // namespace qv
