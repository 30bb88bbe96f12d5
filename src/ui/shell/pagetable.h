#pragma once

#include "base/pagenames.h"
#include "base/rightspolicy.h"

#include <optional>
#include <span>

class QWidget;

namespace qv::ui {

struct ShellContext;

// Everything about one page of the main window in one place: its name, its
// tab captions, how it is made, the rights rule its tab follows and whether
// the operator sees it before rights or settings show it.
struct PageRow {
    PageName name;
    const char* design;   // the caption until a language is applied
    const char* english;  // null: the design caption stays in both languages
    const char* chinese;
    QWidget* (*make)(ShellContext& context);
    std::optional<Rule> rule;
    bool shownAtStart;
};

// The pages in their tab order.
std::span<const PageRow> pageTable();

}  // namespace qv::ui
