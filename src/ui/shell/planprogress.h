#pragma once

#include "plan/sequencer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv {
struct AppState;
}

namespace qv::ui {

// The status bar's view of the action under way: how long it has run, about
// how long it still takes, and a stop button. Plans shorter than a second pass
// without a flicker. After a stop it says how far the action got.
class PlanProgress : public QWidget {
    Q_OBJECT
public:
    enum class StopReason { Operator, LinkClosed, LinkLost };

    PlanProgress(Sequencer& sequencer, const AppState& state, QWidget* parent = nullptr);

    // Stops the plan under way and the queued ones; the status bar and the
    // command log say how far the action got.
    void stopPlans(StopReason reason);

    static constexpr int kShownFromMs = 1000;

Q_SIGNALS:
    void logLine(const QString& text);

private:
    void planStarted();
    void progressed(qint64 msLeft, qint64 msTotal);
    void refresh();
    void idle();
    bool english() const;

    Sequencer& sequencer_;
    const AppState& state_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* stop_;
    QTimer ticker_;        // the seconds move on during a long pause too
    QTimer summaryTimer_;  // how long the stop summary stays
    QElapsedTimer sincePlanStart_;
    QElapsedTimer sinceReport_;
    qint64 msLeftAtReport_ = 0;
    qint64 msTotal_ = 0;
};

}  // namespace qv::ui
