#include "matrix/row.h"

namespace qv::matrix {

// The sdi list, one row per protocol in list order. (Being filled in.)
std::span<const ProtocolRow> sdiRows()
{
    return {};
}

}  // namespace qv::matrix
