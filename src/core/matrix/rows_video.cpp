#include "matrix/row.h"

namespace qv::matrix {

// The video list, one row per protocol in list order. (Being filled in.)
std::span<const ProtocolRow> videoRows()
{
    return {};
}

}  // namespace qv::matrix
