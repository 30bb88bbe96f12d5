#pragma once

#include "sim/framedecoder.h"

#include <QByteArray>

#include <optional>

namespace qv::sim {

// The simulated units' answer to a query frame: a unit frame with command
// 0x82 (version), 0xFB (information) or 0xFE (usage time) is answered once,
// whatever units it addresses, with six fixed bytes D5 command d1 d2 d3 AA:
//   0x82  D5 82 02 00 03 AA   version 2.0.3
//   0xFB  D5 FB 51 56 53 AA   "QVS"
//   0xFE  D5 FE 00 30 39 AA   12345 hours in use
// Real units answer in their own ways; these give a test something to show.
std::optional<QByteArray> queryReply(const Decoded& frame);

}  // namespace qv::sim
