#pragma once

// The pieces of wiring the main window hands its parts: the rights state,
// the context of pages and windows.

#include "actions/actionlabel.h"
#include "base/rightspolicy.h"

#include <QByteArray>

#include <memory>

class QWidget;

namespace qv {
class LinkController;
struct AppState;
}  // namespace qv

namespace qv::ui {

struct MainWindowDeps;
struct ShellContext;

// What the rights policy reads: the link's own state, the flags, the model
// selector's entry (-1: none).
RightsState rightsState(const AppState& state, const LinkController& link, int modelIndex);

std::unique_ptr<ShellContext> makeShellContext(MainWindowDeps& deps, RightsPolicy& policy, QWidget* window);

// What the manual console's typed bytes are called in the journal.
ActionLabel consoleLabel(const QByteArray& bytes);

}  // namespace qv::ui
