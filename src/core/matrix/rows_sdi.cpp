#include "matrix/row_shapes.h"

namespace qv::matrix {

namespace {

const ProtocolRow kRows[] = {
    {"SDI-01", false,
     [](Row& r) { r.text(kRgbDvi, QStringLiteral("*%1D%2#").arg(hex2(r.i), hex2(r.out))); }},
    {"ANDY", false,
     [](Row& r) { r.text(kRgbDvi, QStringLiteral("%1V%2.").arg(decByte(r.i), decByte(r.out))); }},
};

}  // namespace

// The SDI list, one row per protocol in list order.
std::span<const ProtocolRow> sdiRows()
{
    return kRows;
}

}  // namespace qv::matrix
