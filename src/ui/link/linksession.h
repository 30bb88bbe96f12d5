#pragma once

#include "actions/operatoractions.h"

#include <QObject>
#include <QTimer>

class QPushButton;
class QWidget;

namespace qv {
class ConfigStore;
class LinkController;
struct AppState;
struct CommSettings;
}  // namespace qv

namespace qv::timed {
class TimedSending;
}

namespace qv::ui {

class Notifier;
class RightsPolicy;

struct LinkSessionDeps {
    LinkController& link;
    CommSettings& comm;
    ConfigStore& config;
    AppState& state;
    OperatorActions& actions;
    Notifier& notifier;
    RightsPolicy& policy;
    timed::TimedSending& timed;
    QWidget* window;  // parent of the boxes
};

// The link as the operator works it: "打开连接" and "关闭连接", what stops
// with the link, the light-up after the connect, the switch-off at exit, and
// a link that went away opened again on its own (1, 2, 4 … 30 s apart) until
// it is back or the operator closes it. The one owner of the link's state.
class LinkSession : public QObject, public LinkStateSource {
    Q_OBJECT
public:
    explicit LinkSession(LinkSessionDeps deps, QObject* parent = nullptr);
    ~LinkSession() override;

    QPushButton* openButton() const { return openButton_; }
    QPushButton* closeButton() const { return closeButton_; }

    void open();
    void close();
    // The first show: the settings handed to the ports, the link opened or
    // closed as "打开软件时自动点亮大屏" says.
    void start();
    // Later shows with "打开软件时自动点亮大屏": the light-up, after a connect under way.
    void powerOnAtShow();
    // The closing sequence: the switch-off frame when set to (0: none).
    PlanId switchOff();
    void closeAtExit();

    actions::LinkState linkState() const override { return state_; }
    bool isOpen() const;
    // A lost link is being opened again on its own (waiting or trying).
    bool reopening() const { return retrying_; }
    void retranslate(int language);

    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 30000;
    // The waits between attempts to reconnect double from the first to the longest.
    void setRetryDelays(int firstMs, int longestMs);

Q_SIGNALS:
    void statusText(const QString& text);
    void logLine(const QString& text);
    void stateChanged(qv::actions::LinkState state);

private:
    void openChanged(bool open);
    void connectingChanged(bool connecting);
    void lost();
    void errorMessage(const QString& caption, const QString& text);
    void stopSending(OperatorActions::StopReason reason);
    void sendPowerOnWhenReady();
    void retry();
    void countDown();
    void setState(actions::LinkState state);
    QString text(const char* chinese, const char* english) const;

    LinkSessionDeps d_;
    QPushButton* openButton_;
    QPushButton* closeButton_;
    actions::LinkState state_ = actions::LinkState::Closed;
    bool powerOnPending_ = false;
    // The box that reports a lost link is taken back once the link is open again.
    static constexpr const char* kLossBox = "link lost";
    bool lossBoxPending_ = false;
    // Said in the lost link's box, after what the link says.
    QString lossNote_;
    // Reconnecting: the next attempt, its wait, the seconds shown.
    QTimer retryTimer_;
    QTimer countdown_;
    int firstRetryMs_ = kFirstRetryMs;
    int longestRetryMs_ = kLongestRetryMs;
    int retryMs_ = kFirstRetryMs;
    int attempt_ = 0;
    int secondsLeft_ = 0;
    bool retrying_ = false;  // an attempt's own failure boxes are not shown
    bool closeWhenUncut_ = false;  // "关闭连接" waits for the uncuttable stretch
};

}  // namespace qv::ui
