#include "matrix/row.h"

namespace qv::matrix {

// The hdmi list, one row per protocol in list order. (Being filled in.)
std::span<const ProtocolRow> hdmiRows()
{
    return {};
}

}  // namespace qv::matrix
