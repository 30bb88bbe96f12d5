/*
 * Defers a front end's refusal box until the event loop runs, so that the box opens over the
 * window.
 */
#include "frontends/refusalbox.h"

#include "common/notifier.h"
#include "session/appstate.h"

#include <QTimer>
#include <QWidget>

namespace qv::ui {

void showRefusalOnceRunning(QWidget* window, const AppState& state, Notifier& notifier, const RefusalBox& box,
                            const frontends::Refusal& why)
{
    // The box and the refusal are copied into the lambda, while state and notifier are captured by
    // reference. Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, window, [window, &state, &notifier, box, why] {
        notifier.error(window, errorCaption(state.english()),
                       state.english() ? box.english.arg(why.english) : box.chinese.arg(why.chinese));
    });
}

}  // namespace qv::ui
