#pragma once

#include "common/lazywindow.h"
#include "scenes/windowveil.h"

#include <QObject>

#include <functional>
#include <memory>

namespace qv::unitsettings {
class RepeatingTimer;
}

namespace qv::timed {
class SceneCycleRunner;
}

namespace qv::ui {

class CyclePrompt;
struct ShellContext;

// What the window does while the engine's scene cycle runs: the program's
// windows out of sight, and the prompt window, with the scene on the wall
// and the seconds to the next one, as the one way back.
class SceneCycleCover : public QObject {
    Q_OBJECT
public:
    // `sceneName`: scene n's name in the list.
    SceneCycleCover(ShellContext& context, timed::SceneCycleRunner& cycle, std::function<QString(int)> sceneName,
                    QObject* parent = nullptr);
    ~SceneCycleCover() override;

    bool covering() const { return veil_.covered(); }
    CyclePrompt* prompt() const { return prompt_.ifBuilt(); }

private:
    void cover();
    void lift();
    void showProgress();

    ShellContext& context_;
    timed::SceneCycleRunner& cycle_;
    std::function<QString(int)> sceneName_;
    WindowVeil veil_;
    LazyWindow<CyclePrompt> prompt_;
    std::unique_ptr<unitsettings::RepeatingTimer> countdown_;
};

}  // namespace qv::ui
