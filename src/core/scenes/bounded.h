#pragma once

#include <algorithm>

namespace qv::scenes {

// Ports and scene numbers beyond a million mean nothing to any wall or
// matrix; holding typed and stored numbers to that keeps the counting of the
// browses and cycles clear of overflow.
inline constexpr int kNumberLimit = 1000000;

inline int bounded(int value)
{
    return std::clamp(value, -kNumberLimit, kNumberLimit);
}

}  // namespace qv::scenes
