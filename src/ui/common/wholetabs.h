#pragma once

class QTabBar;

namespace qv::ui {

// A tab row whose captions are never squeezed, elided or cut, whatever the
// platform's style prefers: where they do not fit, the row scrolls, and a tab
// the scroll buttons or the edge would cut is not drawn until it is scrolled
// into view (a cut "Lights On" reads "Lights Or").
void showOnlyWholeTabs(QTabBar* bar);

}  // namespace qv::ui
