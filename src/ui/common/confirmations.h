#pragma once

#include <QString>

class QWidget;

namespace qv {
class ConfigStore;
}

namespace qv::ui {

class Notifier;

// The questions asked before what cannot be taken back. The web panel's page
// asks them in the same words.

QString wholeWallOffQuestion(const QString& wallName, bool english);
QString sceneOverwriteQuestion(int scene, const QString& sceneName, bool english);

// Asks before the whole wall goes off, naming the wall as the system
// configuration calls it; true when the operator agrees. The box carries the
// caption of the button that asked.
bool confirmWholeWallOff(Notifier& notifier, QWidget* parent, const QString& caption, const ConfigStore& config,
                         bool english);

}  // namespace qv::ui
