#pragma once

#include "link/frames.h"

namespace qv::ui {

// The wall grid's selection, as the parts that act on it see it.
class SelectionSource {
public:
    virtual ~SelectionSource() = default;
    virtual Selection selection() const = 0;
    // An action from elsewhere ran on this block: the grid shows it selected.
    virtual void select(const Selection& selection) = 0;
};

}  // namespace qv::ui
