#include "scenes/statusclock.h"

#include "session/appstate.h"
#include "scenes/schedule.h"
#include "base/shellcontext.h"

#include <QLabel>

namespace qv::ui {

StatusClock::StatusClock(ShellContext& context, QLabel* panel, QObject* parent)
    : QObject(parent)
    , context_(context)
    , panel_(panel)
    , timer_(this)  // a child, so that it can be found by name
{
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &StatusClock::tick);
    timer_.start();
    panel_->setText(scenes::clockText(context_.now(), context_.state.language));  // not blank for the first second
}

void StatusClock::tick()
{
    panel_->setText(scenes::clockText(context_.now(), context_.state.language));
    Q_EMIT ticked();
}

}  // namespace qv::ui
