#pragma once

namespace qv::ui {

class Page;
struct ShellContext;

// The unit-setting page of that name, or null when the page is not one of them.
Page* makeUnitSettingsPage(const char* name, ShellContext& context);

}  // namespace qv::ui
