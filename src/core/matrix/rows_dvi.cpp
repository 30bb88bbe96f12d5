#include "matrix/row.h"

namespace qv::matrix {

// The dvi list, one row per protocol in list order. (Being filled in.)
std::span<const ProtocolRow> dviRows()
{
    return {};
}

}  // namespace qv::matrix
