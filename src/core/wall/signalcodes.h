#pragma once

// The number a unit's signal-switch frame carries for a signal-type name, and
// the frames that switch the selected units at an execute.

#include "link/senders.h"
#include "wall/unitmodels.h"

#include <array>

namespace qv::wall {

// Eleven named slots, built once from the start-up model; a name's code is the
// first slot that holds it, compared without case, and 0 when none does.
// "SV" counts as "4IN1" (code 1) except on IVY, whose units take it as 10.
class SignalCodes {
public:
    explicit SignalCodes(std::optional<Model> startup);

    int code(const QString& name) const;
    const std::array<QString, 11>& slots() const { return slots_; }

private:
    std::array<QString, 11> slots_;
    bool ivy_ = false;
};

inline constexpr int kFollowUpDelayMs = 200;  // KALMIA and FIR: 0x20, then 0x21/1

// The unit side of an execute, through the selection sender (whose first frame
// uses the override the execute set). The first rule that applies decides:
// matrix first and "AV2": 0x20/7; start-up model KALMIA: 0x20 with the name's
// code, 200 ms, 0x21/1; FIR: the same with the code of the "普通" page's signal
// box whatever the name; screen first and "SDI": 0x20/8; otherwise 0x20 with
// the name's code.
struct UnitSwitch {
    QString name;
    bool matrixFirst = false;
    QString normalPageSignal;  // cbb1, read for FIR
};
void switchUnitSignal(Plan& plan, const WallLink& link, Addressing& addressing, const SignalCodes& codes,
                      std::optional<Model> startup, const UnitSwitch& unitSwitch);

}  // namespace qv::wall
