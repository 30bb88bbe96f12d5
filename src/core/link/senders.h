#pragma once

#include "link/frames.h"
#include "plan/plan.h"

namespace qv {

enum class LinkMode { Serial, Network };

// What the senders need to know about the wall link when a plan is built.
struct WallLink {
    LinkMode mode = LinkMode::Serial;
    bool networkClient = false;  // a network wrapper exists (made by the last network open)
    bool superAdmin = false;     // echo every frame into the command log
};

// Addressing inputs of the selection sender. overrideFlag is the shared
// one-shot flag: the sender clears it when it uses it, and the caller hands
// the result back to the shared state.
struct Addressing {
    Selection selection;
    bool backEnd = true;  // "后端" of the image adjustment window
    bool overrideFlag = false;
};

inline constexpr int kFramePauseMs = 20;
inline constexpr int kNetworkSendPauseMs = 100;

// One message over the network link: the write and the wrapper's own pause.
void networkSend(Plan& plan, const QByteArray& bytes);

// Six bytes to the wall as they are; then 20 ms; then the echo for the super administrator.
void sendSixBytes(Plan& plan, const WallLink& link, const UnitFrame& frame);

// D5 start end command value AA with the selection or the front-end range.
void sendToSelection(Plan& plan, const WallLink& link, Addressing& addressing, int command, int value);

// D5 11 FF 10 value AA over the link in use: to the wall port without a
// pause on the serial link, as one message (with its pause) on the network link.
void sendPowerFrame(Plan& plan, const WallLink& link, int value);

}  // namespace qv
