#pragma once

#include "actions/stoppolicy.h"
#include "plan/sequencer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QProgressBar;
class QPushButton;

namespace qv {
struct AppState;
}

namespace qv {
class OperatorActions;
}

namespace qv::ui {

class FittedLabel;

// The status bar's view of the action under way: what it is, how long it
// has run, about how long it still takes, a stop button, and afterwards what
// ran and how it ended. Plans shorter than a second pass without a flicker.
// A text too long for its place says less, not cut; the whole is its tooltip.
// Shown, its place in the status bar keeps its size; idle, it takes no
// width and keeps its height. It only shows: its stop button asks the
// action layer, which says how far it got.
class ProgressDisplay : public QWidget {
    Q_OBJECT
public:
    ProgressDisplay(OperatorActions& actions, Sequencer& sequencer, const AppState& state, QWidget* parent = nullptr);

    static constexpr int kShownFromMs = 1000;
    static constexpr int kEndShownMs = 10000;

    // The width it takes while it shows something; idle it takes none.
    int shownWidth() const { return shownWidth_; }
    bool showing() const { return showing_; }

Q_SIGNALS:
    // It takes its width (true) or gives it up (false).
    void showingChanged(bool showing);

private:
    void planStarted(PlanId id);
    void progressed(qint64 msLeft, qint64 msTotal);
    void refresh();
    void ended(PlanId id, PlanOutcome outcome, const QString& message);
    void stopped(const QString& summary);
    void idle();
    // The ways to say it, the fullest first: the first that fits is shown, the fullest is the tooltip.
    void showEnd(const QStringList& fullestFirst);
    void setText(const QStringList& fullestFirst);
    void conceal();  // nothing shown, no width taken
    void keepPartsPlace(bool keep);
    bool english() const;

    OperatorActions& actions_;
    Sequencer& sequencer_;
    const AppState& state_;
    FittedLabel* text_;
    QProgressBar* bar_;
    QPushButton* stop_;
    QTimer ticker_;   // the seconds move on during a long pause too
    QTimer endTimer_; // how long the end stays
    QElapsedTimer sincePlanStart_;
    QElapsedTimer sinceReport_;
    QString caption_;   // what is under way, as the language of its start names it
    QString waitNote_;  // a stop waits for the end of an uncuttable stretch
    std::optional<StopCounts> stopCounts_;  // the stop about to be said
    PlanId shownId_ = 0;  // the plan whose progress is shown, if any
    qint64 msLeftAtReport_ = 0;
    qint64 msTotal_ = 0;
    int shownWidth_ = 0;
    bool showing_ = true;
};

}  // namespace qv::ui
