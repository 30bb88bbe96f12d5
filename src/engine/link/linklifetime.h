#pragma once

#include "actions/operatoractions.h"
#include "link/linkstatus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace qv {

class ConfigStore;
class LinkController;
struct AppState;
struct CommSettings;
namespace timed {
class TimedSending;
}

struct LinkLifetimeDeps {
    LinkController& link;
    CommSettings& comm;
    ConfigStore& config;
    AppState& state;
    OperatorActions& actions;
    timed::TimedSending* timed = nullptr;  // null until the timed functions exist
};

// The link from open to close, whoever drives it (the window's buttons, a
// server without one): what stops with the link, the light-up after the
// connect, the switch-off at exit, and a link that went away opened again on
// its own (1, 2, 4 … 30 s apart) until it is back or the operator closes it.
// The one owner of the link's state. It shows nothing itself: what the
// operator should see comes out of its signals, at the moment it is due.
class LinkLifetime : public QObject, public LinkStateSource {
    Q_OBJECT
public:
    explicit LinkLifetime(LinkLifetimeDeps deps, QObject* parent = nullptr);
    ~LinkLifetime() override;

    void setTimedSending(timed::TimedSending* timed) { d_.timed = timed; }

    // The operator's open (or a front end's): it takes over from the
    // automatic attempts. A failure asked for elsewhere than the window is a
    // notice there, never a box: nobody at the window waits for it.
    void open(actions::Origin by = actions::Origin::Window);
    // The operator's close (or a front end's, named in the journal); inside
    // an uncuttable stretch it waits for its end.
    void close(actions::Origin by = actions::Origin::Window);
    // Start-up: the settings handed to the ports, the link opened or closed
    // as "打开软件时自动点亮大屏" says.
    void start();
    // With "打开软件时自动点亮大屏": the light-up, after a connect under way.
    void powerOnWhenReady();
    // The closing sequence: the switch-off frame when set to (0: none).
    PlanId switchOff();
    void closeAtExit();

    actions::LinkState linkState() const override { return state_; }
    bool isOpen() const;
    // A lost link is being opened again on its own (waiting or trying).
    bool reopening() const { return retrying_; }
    // The state with what the status bar says of it: the attempt, the wait, the loss.
    LinkStatus status() const;

    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 30000;
    // The waits between attempts to reconnect double from the first to the longest.
    void setRetryDelays(int firstMs, int longestMs);

    // The key of the standing box that reports a lost link.
    static constexpr const char* kLossBox = "link lost";

Q_SIGNALS:
    void statusText(const QString& text);
    void logLine(const QString& text);
    void stateChanged(qv::actions::LinkState state);
    // status() has changed: the state, or the attempt, the seconds or the loss within it.
    void statusChanged();
    // Something the operator should read beside the link's state (a close
    // that waits, browsing stopped by a lost link); also among statusText.
    void note(const QString& text);
    // An error box, due now: never from inside the handler that reported it.
    void errorToShow(const QString& caption, const QString& text);
    // A box that waits for nobody and is taken back by withdrawStanding; a
    // second under the same key replaces the first.
    void standingErrorToShow(const QString& key, const QString& caption, const QString& text);
    void withdrawStanding(const QString& key);
    // What the link allows has changed: the controls follow.
    void controlsChanged();
    // The wait before the next attempt to reconnect, once a second while it runs.
    void retryCountdown(int seconds);

private:
    void connectNow();
    void openChanged(bool open);
    void connectingChanged(bool connecting);
    void lost(const QString& message);
    void sayNote(const QString& text);
    // A line in the journal under origin "link".
    void journal(const QString& action, const QString& outcome);
    QString linkName() const;
    void errorMessage(const QString& caption, const QString& text);
    void stopSending(OperatorActions::StopReason reason);
    void stopRetrying();
    void sendPowerOnWhenReady();
    void retry();
    void countDown();
    void setState(actions::LinkState state);
    QString text(const char* chinese, const char* english) const;

    LinkLifetimeDeps d_;
    actions::LinkState state_ = actions::LinkState::Closed;
    bool powerOnPending_ = false;
    // The box that reports a lost link is taken back once the link is open again.
    bool lossBoxPending_ = false;
    actions::Origin openedBy_ = actions::Origin::Window;
    // Said in the lost link's box, after what the link says.
    QString lossNote_;
    // What the link said when it went away, until it is open again or closed by the operator.
    QString lossMessage_;
    // Reconnecting: the next attempt, its wait, the seconds shown.
    QTimer retryTimer_;
    QTimer countdown_;
    int firstRetryMs_ = kFirstRetryMs;
    int longestRetryMs_ = kLongestRetryMs;
    int retryMs_ = kFirstRetryMs;
    int attempt_ = 0;
    bool retrying_ = false;  // an attempt's own failure boxes are not shown
    bool closeWhenUncut_ = false;  // the close waits for the uncuttable stretch
    actions::Origin closeBy_ = actions::Origin::Window;
    QElapsedTimer down_;  // since the link was lost
};

}  // namespace qv
