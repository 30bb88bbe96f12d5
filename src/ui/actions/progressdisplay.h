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

namespace qv {
class OperatorActions;
}

namespace qv::ui {


// The status bar's view of the action under way: what it is, how long it
// has run, about how long it still takes, a stop button, and afterwards what
// ran and how it ended. Plans shorter than a second pass without a flicker.
// Its place in the status bar never changes size. It only
// shows: its stop button asks the action layer, which says how far it got.
class ProgressDisplay : public QWidget {
    Q_OBJECT
public:
    ProgressDisplay(OperatorActions& actions, Sequencer& sequencer, const AppState& state, QWidget* parent = nullptr);

    static constexpr int kShownFromMs = 1000;
    static constexpr int kEndShownMs = 10000;

private:
    void planStarted(PlanId id);
    void progressed(qint64 msLeft, qint64 msTotal);
    void refresh();
    void ended(PlanId id, PlanOutcome outcome, const QString& message);
    void stopped(const QString& summary);
    void idle();
    void showEnd(const QString& text);
    void setText(const QString& text);
    void conceal();  // nothing shown, the place kept
    bool english() const;

    OperatorActions& actions_;
    Sequencer& sequencer_;
    const AppState& state_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* stop_;
    QTimer ticker_;   // the seconds move on during a long pause too
    QTimer endTimer_; // how long the end stays
    QElapsedTimer sincePlanStart_;
    QElapsedTimer sinceReport_;
    QString caption_;   // what is under way, as the language of its start names it
    QString waitNote_;  // a stop waits for the end of an uncuttable stretch
    PlanId shownId_ = 0;  // the plan whose progress is shown, if any
    qint64 msLeftAtReport_ = 0;
    qint64 msTotal_ = 0;
};

}  // namespace qv::ui
