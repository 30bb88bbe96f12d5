#include "matrix/row.h"

namespace qv::matrix {

// The vga list, one row per protocol in list order. (Being filled in.)
std::span<const ProtocolRow> vgaRows()
{
    return {};
}

}  // namespace qv::matrix
