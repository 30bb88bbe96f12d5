#include "link/linklifetime.h"

#include "config/configstore.h"
#include "link/commsettings.h"
#include "link/linkcontroller.h"
#include "session/appstate.h"
#include "timed/timedsending.h"

#include <utility>

namespace qv {

using actions::LinkState;

LinkLifetime::LinkLifetime(LinkLifetimeDeps deps, QObject* parent)
    : QObject(parent)
    , d_(deps)
{
    connect(&d_.link, &LinkController::statusText, this, &LinkLifetime::statusText);
    connect(&d_.link, &LinkController::openChanged, this, &LinkLifetime::openChanged);
    connect(&d_.link, &LinkController::connectingChanged, this, &LinkLifetime::connectingChanged);
    connect(&d_.link, &LinkController::errorMessage, this, &LinkLifetime::errorMessage);
    connect(&d_.link, &LinkController::lost, this, &LinkLifetime::lost);

    connect(&d_.actions, &OperatorActions::uncuttableEnded, this, [this] {
        if (std::exchange(closeWhenUncut_, false))
            close(closeBy_);
    });

    if (d_.link.isOpen())
        state_ = LinkState::Open;
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &LinkLifetime::retry);
    countdown_.setInterval(1000);
    connect(&countdown_, &QTimer::timeout, this, &LinkLifetime::countDown);
}

LinkLifetime::~LinkLifetime() = default;

QString LinkLifetime::text(const char* chinese, const char* english) const
{
    return d_.state.english() ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

bool LinkLifetime::isOpen() const
{
    return d_.link.isOpen();
}

void LinkLifetime::setRetryDelays(int firstMs, int longestMs)
{
    firstRetryMs_ = firstMs;
    longestRetryMs_ = longestMs;
    retryMs_ = firstMs;
}

void LinkLifetime::setState(LinkState state)
{
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
    Q_EMIT statusChanged();
    d_.actions.notifyLinkStateChanged();
}

LinkStatus LinkLifetime::status() const
{
    LinkStatus s;
    s.state = state_;
    s.reopening = retrying_;
    if (retrying_) {
        const bool waiting = retryTimer_.isActive();
        s.attempt = waiting ? attempt_ + 1 : attempt_;
        s.secondsToAttempt = waiting ? int((retryTimer_.remainingTime() + 999) / 1000) : 0;
    }
    if (state_ == LinkState::Lost || retrying_) {
        s.lossMessage = lossMessage_;
        // The link's message is its own sentence, then what the system said.
        s.lossReason = lossMessage_.section(u'\n', 1).trimmed();
        if (s.lossReason.isEmpty())
            s.lossReason = lossMessage_.trimmed();
    }
    return s;
}

void LinkLifetime::sayNote(const QString& text)
{
    Q_EMIT statusText(text);
    Q_EMIT note(text);
}

// ---- Open and close ----------------------------------------------------------------

void LinkLifetime::open(actions::Origin by)
{
    openedBy_ = by;
    const bool wasReconnecting = retrying_;
    stopRetrying();
    lossMessage_.clear();
    connectNow();
    // The attempts are over: an open that failed at once leaves the link
    // closed, not reconnecting, and the link itself reports no change.
    if (wasReconnecting && !d_.link.isOpen() && !d_.link.isConnecting()) {
        setState(LinkState::Closed);
        Q_EMIT controlsChanged();
    }
}

void LinkLifetime::connectNow()
{
    d_.link.configure(d_.comm.toLinkSettings(d_.state.language));
    d_.link.open();
}

void LinkLifetime::stopRetrying()
{
    retryTimer_.stop();
    countdown_.stop();
    retrying_ = false;
}

void LinkLifetime::journal(const QString& action, const QString& outcome)
{
    d_.actions.note(actions::Origin::Link, action, outcome);
}

QString LinkLifetime::linkName() const
{
    const LinkSettings& s = d_.link.settings();
    if (s.mode == LinkMode::Network)
        return QStringLiteral("network %1:%2").arg(s.host, s.portText);
    QStringList ports{QStringLiteral("wall %1").arg(s.wallPortName())};
    if (s.videoPort >= 0)
        ports << QStringLiteral("video %1").arg(s.videoPortName());
    if (s.rgbDviPort >= 0)
        ports << QStringLiteral("rgbdvi %1").arg(s.rgbDviPortName());
    return QStringLiteral("serial ") + ports.join(QStringLiteral(", "));
}

void LinkLifetime::close(actions::Origin by)
{
    if (d_.actions.uncuttableUnderWay() && d_.link.isOpen()) {
        // Units left between the upgrade's steps do not start again.
        closeWhenUncut_ = true;
        closeBy_ = by;
        const QString why = text("固件升级不能中途停止：升级命令全部发出后关闭连接",
                                 "The firmware upgrade cannot be cut: the link closes once its last command has gone out");
        sayNote(why);
        Q_EMIT logLine(why);
        return;
    }
    closeWhenUncut_ = false;
    const bool wasReconnecting = retrying_ || retryTimer_.isActive();
    const bool wasOpen = d_.link.isOpen();
    stopRetrying();
    attempt_ = 0;
    retryMs_ = firstRetryMs_;
    lossMessage_.clear();
    // Nothing queued for the wall may go out later, on this link or on one opened meanwhile.
    stopSending(OperatorActions::StopReason::LinkClosed);
    d_.link.configure(d_.comm.toLinkSettings(d_.state.language));
    d_.link.close();
    if (wasReconnecting)
        sayNote(text("重新连接已停止", "Reconnecting stopped"));
    if (wasOpen || wasReconnecting)
        journal(QStringLiteral("close"), wasReconnecting ? QStringLiteral("closed by %1 while reconnecting").arg(actions::originName(by))
                                                         : QStringLiteral("closed by %1").arg(actions::originName(by)));
    setState(LinkState::Closed);
    Q_EMIT controlsChanged();
}

void LinkLifetime::start()
{
    d_.link.configure(d_.comm.toLinkSettings(d_.state.language));
    if (d_.comm.autoOpen)
        d_.link.open();
    else
        d_.link.close();
    Q_EMIT controlsChanged();
}

void LinkLifetime::stopSending(OperatorActions::StopReason reason)
{
    d_.actions.stopAll(reason);  // its summary reaches the command log and the progress display
    // Browses and cycles would go on queueing frames for a link that is gone,
    // and their stop buttons need an open link.
    if (d_.timed && d_.timed->stopTimedSending()) {
        Q_EMIT logLine(text("浏览和循环已停止：连接已关闭", "Browsing and cycling stopped: the link is closed"));
        // A lost link's only other trace would be that line, which an operator does not see.
        if (reason == OperatorActions::StopReason::LinkLost) {
            lossNote_ = text("浏览和循环已停止：连接中断", "Browsing and cycling stopped: the link was lost");
            sayNote(lossNote_);
        }
    }
}

// ---- What the link reports ------------------------------------------------------------

void LinkLifetime::openChanged(bool open)
{
    if (open) {
        openedBy_ = actions::Origin::Window;
        retryTimer_.stop();
        countdown_.stop();
        // The box that said the link was lost has had its day.
        Q_EMIT withdrawStanding(QString::fromLatin1(kLossBox));
        lossMessage_.clear();
        if (std::exchange(retrying_, false)) {
            Q_EMIT logLine(text("连接已恢复", "The link is back"));
            journal(QStringLiteral("reconnect"), QStringLiteral("back after %1 %2, down %3 s")
                                                     .arg(attempt_)
                                                     .arg(attempt_ == 1 ? QStringLiteral("try") : QStringLiteral("tries"))
                                                     .arg(QString::number(down_.elapsed() / 1000.0, 'f', 1)));
            attempt_ = 0;
            retryMs_ = firstRetryMs_;
        } else {
            journal(QStringLiteral("open ") + linkName(), QStringLiteral("opened"));
        }
        setState(LinkState::Open);
    } else if (state_ == LinkState::Open) {
        setState(LinkState::Closed);
    }
    Q_EMIT controlsChanged();
}

void LinkLifetime::connectingChanged(bool connecting)
{
    if (connecting) {
        setState(LinkState::Connecting);
    } else if (!d_.link.isOpen() && state_ == LinkState::Connecting) {
        setState(retrying_ ? LinkState::Reconnecting : LinkState::Closed);
        if (retrying_)
            retryTimer_.start(retryMs_);
    }
    if (!connecting && retrying_ && !d_.link.isOpen())
        countDown();
    Q_EMIT controlsChanged();
    if (!connecting)
        sendPowerOnWhenReady();
}

void LinkLifetime::lost(const QString& message)
{
    down_.start();
    journal(QStringLiteral("lost ") + linkName(), QStringLiteral("lost: ") + message.simplified());
    closeWhenUncut_ = false;
    lossMessage_ = message;
    lossBoxPending_ = true;  // the link's message follows
    // Said first: it is what the operator must act on.
    const QString cut = d_.actions.cutMessage();
    const auto withCut = [&cut](const QString& note) {
        return cut.isEmpty() ? note : note.isEmpty() ? cut : cut + QStringLiteral("\n") + note;
    };
    // A line that went away takes the rest of what was queued with it.
    const bool reconnect = d_.config.get(keys::AutoReconnect);
    if (!reconnect) {
        lossNote_.clear();
        stopSending(OperatorActions::StopReason::LinkLost);
        lossNote_ = withCut(lossNote_);
        setState(LinkState::Lost);
        return;
    }
    d_.actions.stopAll(OperatorActions::StopReason::LinkLost);
    // The timed functions wait for the link to come back.
    lossNote_ = withCut(text("正在自动重新连接", "Reconnecting automatically"));
    retrying_ = true;
    attempt_ = 0;
    retryMs_ = firstRetryMs_;
    setState(LinkState::Reconnecting);
    retryTimer_.start(retryMs_);
    countDown();
    Q_EMIT controlsChanged();
}

void LinkLifetime::errorMessage(const QString& caption, const QString& message)
{
    // A failed attempt to reconnect says so in the status bar only: a box
    // every few seconds would bury the one that said the link was lost.
    if (retrying_ && attempt_ > 0)
        return;
    Q_UNUSED(caption);  // the link's is Chinese; the box follows the interface language
    const QString boxCaption = text("错误", "Error");
    QString shown = message;
    if (!lossNote_.isEmpty()) {
        shown = message.trimmed() + QStringLiteral("\n") + std::exchange(lossNote_, {});
    }
    if (std::exchange(lossBoxPending_, false)) {
        // It waits for nobody and goes when the link is back.
        QTimer::singleShot(0, this, [this, boxCaption, shown] {
            if (!d_.link.isOpen())
                Q_EMIT standingErrorToShow(QString::fromLatin1(kLossBox), boxCaption, shown);
        });
        return;
    }
    if (std::exchange(openedBy_, actions::Origin::Window) != actions::Origin::Window) {
        QTimer::singleShot(0, this, [this, boxCaption, shown] {
            if (!d_.link.isOpen())
                Q_EMIT standingErrorToShow(QString::fromLatin1(kLossBox), boxCaption, shown);
        });
        return;
    }
    // Never inside the handler that reported it (a plan's write, a socket's
    // signal): the box runs its own event loop.
    QTimer::singleShot(0, this, [this, boxCaption, shown] { Q_EMIT errorToShow(boxCaption, shown); });
}

// ---- Reconnecting ---------------------------------------------------------------------------

void LinkLifetime::retry()
{
    countdown_.stop();
    ++attempt_;
    Q_EMIT statusChanged();
    Q_EMIT statusText(d_.state.english() ? QStringLiteral("Reconnecting (attempt %1) ...").arg(attempt_)
                                         : QStringLiteral("正在重新连接（第 %1 次）...").arg(attempt_));
    retryMs_ = std::min(retryMs_ * 2, longestRetryMs_);
    connectNow();
    if (d_.link.isOpen() || d_.link.isConnecting())
        return;
    setState(LinkState::Reconnecting);
    retryTimer_.start(retryMs_);
    countDown();
}

void LinkLifetime::countDown()
{
    if (!retryTimer_.isActive()) {
        countdown_.stop();
        return;
    }
    const int secondsLeft = status().secondsToAttempt;
    Q_EMIT retryCountdown(secondsLeft);
    Q_EMIT statusText(d_.state.english()
                          ? QStringLiteral("Link lost: reconnecting in %1 s (attempt %2)").arg(secondsLeft).arg(attempt_ + 1)
                          : QStringLiteral("连接中断：%1 秒后重新连接（第 %2 次）").arg(secondsLeft).arg(attempt_ + 1));
    Q_EMIT statusChanged();
    if (!countdown_.isActive())
        countdown_.start();
}

// ---- Light-up and switch-off ---------------------------------------------------------------

void LinkLifetime::powerOnWhenReady()
{
    if (!d_.comm.autoOpen)
        return;
    powerOnPending_ = true;
    sendPowerOnWhenReady();
}

void LinkLifetime::sendPowerOnWhenReady()
{
    // A network connect is still under way: the frame follows the connection.
    if (!powerOnPending_ || d_.link.isConnecting())
        return;
    powerOnPending_ = false;
    if (d_.comm.mode == LinkMode::Network && !d_.link.isOpen())
        return;  // the failed connect has been reported; a frame into nothing would only add a second box
    Plan plan;
    sendSixBytes(plan, d_.actions.wallLink(), unitFrame(kWholeWall, cmd::Power, 1));
    d_.actions.run(plan, {QStringLiteral("power on (at start)"), QStringLiteral("电源开"), QStringLiteral("Power On")},
                   actions::Origin::Window);
}

PlanId LinkLifetime::switchOff()
{
    if (!d_.comm.autoClose)
        return 0;
    Plan plan;
    sendSixBytes(plan, d_.actions.wallLink(), unitFrame(kWholeWall, cmd::Power, 0));
    return d_.actions.run(plan, {QStringLiteral("power off (at exit)"), QStringLiteral("电源关"), QStringLiteral("Power Off")},
                          actions::Origin::Window);
}

void LinkLifetime::closeAtExit()
{
    retryTimer_.stop();
    countdown_.stop();
    if (d_.link.isOpen())
        journal(QStringLiteral("close"), QStringLiteral("closed by the program closing"));
    d_.link.close();
}

}  // namespace qv
