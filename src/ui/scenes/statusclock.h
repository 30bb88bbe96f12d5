#pragma once

#include <QObject>
#include <QTimer>

class QLabel;

namespace qv::ui {

struct ShellContext;

// Timer1: every second the date, time and weekday in panel 2 of the status
// bar; whoever wants the second listens to ticked().
class StatusClock : public QObject {
    Q_OBJECT
public:
    StatusClock(ShellContext& context, QLabel* panel, QObject* parent = nullptr);

    // One tick, as the timer runs it.
    void tick();

Q_SIGNALS:
    void ticked();

private:
    ShellContext& context_;
    QLabel* panel_;
    QTimer timer_;
};

}  // namespace qv::ui
