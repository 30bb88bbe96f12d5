/*
 * Builds the Chinese or English questions asked before the whole wall goes off or a scene is
 * overwritten. It asks the first through the notifier, naming the wall as the configuration's Name
 * entry has it.
 */
#include "common/confirmations.h"

#include "common/notifier.h"
#include "config/configstore.h"

namespace qv::ui {

QString wholeWallOffQuestion(const QString& wallName, bool english)
{
    // The name is trimmed, so a name of only spaces gives the question without a name.
    const QString name = wallName.trimmed();
    if (english)
        return name.isEmpty() ? QStringLiteral("Switch the whole wall off?")
                              : QStringLiteral("Switch the whole wall “%1” off?").arg(name);
    return name.isEmpty() ? QStringLiteral("关闭整面墙的电源？") : QStringLiteral("关闭整面墙“%1”的电源？").arg(name);
}

QString sceneOverwriteQuestion(int scene, const QString& sceneName, bool english)
{
    const QString name = sceneName.trimmed();
    if (english) {
        // Example: scene 3 with no name, in English, reads "Saving overwrites scene 3. Go on?".
        const QString which = name.isEmpty() ? QStringLiteral("scene %1").arg(scene)
                                             : QStringLiteral("scene %1 “%2”").arg(scene).arg(name);
        return QStringLiteral("Saving overwrites %1. Go on?").arg(which);
    }
    const QString which = name.isEmpty() ? QStringLiteral("预案 %1").arg(scene)
                                         : QStringLiteral("预案 %1“%2”").arg(scene).arg(name);
    return QStringLiteral("保存将覆盖%1，继续吗？").arg(which);
}

bool confirmWholeWallOff(Notifier& notifier, QWidget* parent, const QString& caption, const ConfigStore& config,
                         bool english)
{
    return notifier.question(parent, caption, wholeWallOffQuestion(config.get(keys::Name), english));
}

}  // namespace qv::ui
