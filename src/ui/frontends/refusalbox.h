#pragma once

#include "frontends/frontendstart.h"

#include <QString>

class QWidget;

namespace qv {
struct AppState;
}

namespace qv::ui {

class Notifier;

// What the operator's box says when a front end did not start; %1 is the reason.
struct RefusalBox {
    QString english;
    QString chinese;
};

// Shows the box once the window runs, so that it has `window` behind it.
void showRefusalOnceRunning(QWidget* window, const AppState& state, Notifier& notifier, const RefusalBox& box,
                            const frontends::Refusal& why);

// frontends::startAndReport, and the refusal in a box as well.
template <typename Start>
auto startAndShow(const QString& name, const RefusalBox& box, Start start, QWidget* window, const AppState& state,
                  Notifier& notifier)
{
    frontends::Refusal why;
    auto frontEnd = frontends::startAndReport(name, std::move(start), &why);
    if (!why.isEmpty())
        showRefusalOnceRunning(window, state, notifier, box, why);
    return frontEnd;
}

}  // namespace qv::ui
