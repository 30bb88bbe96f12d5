#pragma once

#include "rights/pagenames.h"

namespace qv::ui {

using qv::PageName;
using qv::Pages;

// Whoever shows and hides the main window's tabs.
class PageVisibility {
public:
    virtual ~PageVisibility() = default;
    virtual void setPageVisible(PageName name, bool visible) = 0;
};

}  // namespace qv::ui
