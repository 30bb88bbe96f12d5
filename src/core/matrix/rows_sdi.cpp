#include "matrix/row.h"

namespace qv::matrix {

namespace {

const ProtocolRow kRows[] = {
    {"SDI-01", false,
     [](Row& r) { r.text(PortId::RgbDvi, QStringLiteral("*%1D%2#").arg(hex2(r.i), hex2(r.out))); }},
    {"ANDY", false,
     [](Row& r) { r.text(PortId::RgbDvi, QStringLiteral("%1V%2.").arg(dec(lowByte(r.i)), dec(lowByte(r.out)))); }},
};

}  // namespace

// The SDI list, one row per protocol in list order.
std::span<const ProtocolRow> sdiRows()
{
    return kRows;
}

}  // namespace qv::matrix
