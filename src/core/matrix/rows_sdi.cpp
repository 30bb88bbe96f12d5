#include "matrix/row.h"

namespace qv::matrix {

namespace {

const ProtocolRow kRows[] = {
    {"SDI-01", false,
     [](Row& r) {
         r.text(PortId::RgbDvi, QStringLiteral("*") + hex2(r.i) + QStringLiteral("D") + hex2(r.out) + QStringLiteral("#"));
     }},
    {"ANDY", false,
     [](Row& r) {
         r.text(PortId::RgbDvi, dec(lowByte(r.i)) + QStringLiteral("V") + dec(lowByte(r.out)) + QStringLiteral("."));
     }},
};

}  // namespace

// The SDI list, one row per protocol in list order.
std::span<const ProtocolRow> sdiRows()
{
    return kRows;
}

}  // namespace qv::matrix
