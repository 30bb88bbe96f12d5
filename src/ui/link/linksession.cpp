#include "link/linksession.h"

#include "session/appstate.h"
#include "base/rightspolicy.h"
#include "timed/timedsending.h"
#include "common/named.h"
#include "common/notifier.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "link/commsettings.h"
#include "link/linkcontroller.h"

#include <QPushButton>
#include <QTimer>

namespace qv::ui {

using actions::LinkState;

namespace {

QPushButton* button(const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text), name);
    b->setMinimumHeight(28);
    return b;
}

}  // namespace

LinkSession::LinkSession(LinkSessionDeps deps, QObject* parent)
    : QObject(parent)
    , d_(deps)
    , openButton_(button("BitBtn1", QStringLiteral("打开串口")))
    , closeButton_(button("BitBtn2", QStringLiteral("关闭串口")))
{
    d_.policy.add(openButton_, Rule::LinkClosed);
    // "关闭连接" also ends the attempts to open a lost link again.
    d_.policy.add(closeButton_, Rule::LinkOpenOrReopening);
    connect(openButton_, &QPushButton::clicked, this, [this] {
        // The operator takes over from the automatic attempts.
        retryTimer_.stop();
        countdown_.stop();
        retrying_ = false;
        open();
    });
    connect(closeButton_, &QPushButton::clicked, this, &LinkSession::close);

    connect(&d_.link, &LinkController::statusText, this, &LinkSession::statusText);
    connect(&d_.link, &LinkController::openChanged, this, &LinkSession::openChanged);
    connect(&d_.link, &LinkController::connectingChanged, this, &LinkSession::connectingChanged);
    connect(&d_.link, &LinkController::errorMessage, this, &LinkSession::errorMessage);
    connect(&d_.link, &LinkController::lost, this, &LinkSession::lost);

    connect(&d_.actions, &OperatorActions::uncuttableEnded, this, [this] {
        if (std::exchange(closeWhenUncut_, false))
            close();
    });

    if (d_.link.isOpen())
        state_ = LinkState::Open;
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &LinkSession::retry);
    countdown_.setInterval(1000);
    connect(&countdown_, &QTimer::timeout, this, &LinkSession::countDown);
}

LinkSession::~LinkSession()
{
    // The buttons sit in the main window's panel, which deletes them; one never placed is ours.
    for (QPushButton* b : {openButton_, closeButton_}) {
        if (!b->parent())
            delete b;
    }
}

QString LinkSession::text(const char* chinese, const char* english) const
{
    return d_.state.english() ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

bool LinkSession::isOpen() const
{
    return d_.link.isOpen();
}

void LinkSession::setRetryDelays(int firstMs, int longestMs)
{
    firstRetryMs_ = firstMs;
    longestRetryMs_ = longestMs;
    retryMs_ = firstMs;
}

void LinkSession::retranslate(int language)
{
    applyCaptions(language, {
                                {textOf(openButton_), "Open Comm", "打开连接"},
                                {textOf(closeButton_), "Close Comm", "关闭连接"},
                            });
}

void LinkSession::setState(LinkState state)
{
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
    d_.actions.notifyLinkStateChanged();
}

// ---- The operator's buttons --------------------------------------------------------

void LinkSession::open()
{
    d_.link.configure(d_.comm.toLinkSettings(d_.state.language));
    d_.link.open();
}

void LinkSession::close()
{
    if (d_.actions.uncuttableUnderWay() && d_.link.isOpen()) {
        // Units left between the upgrade's steps do not start again.
        closeWhenUncut_ = true;
        const QString why = text("固件升级不能中途停止：升级命令全部发出后关闭连接",
                                 "The firmware upgrade cannot be cut: the link closes once its last command has gone out");
        Q_EMIT statusText(why);
        Q_EMIT logLine(why);
        return;
    }
    closeWhenUncut_ = false;
    const bool wasReconnecting = retrying_ || retryTimer_.isActive();
    retryTimer_.stop();
    countdown_.stop();
    retrying_ = false;
    attempt_ = 0;
    retryMs_ = firstRetryMs_;
    // Nothing queued for the wall may go out later, on this link or on one opened meanwhile.
    stopSending(OperatorActions::StopReason::LinkClosed);
    d_.link.configure(d_.comm.toLinkSettings(d_.state.language));
    d_.link.close();
    if (wasReconnecting)
        Q_EMIT statusText(text("重新连接已停止", "Reconnecting stopped"));
    setState(LinkState::Closed);
    d_.policy.refresh();
}

void LinkSession::start()
{
    d_.link.configure(d_.comm.toLinkSettings(d_.state.language));
    if (d_.comm.autoOpen)
        d_.link.open();
    else
        d_.link.close();
    d_.policy.refresh();
}

void LinkSession::stopSending(OperatorActions::StopReason reason)
{
    d_.actions.stopAll(reason);  // its summary reaches the command log and the progress display
    // Browses and cycles would go on queueing frames for a link that is gone,
    // and their stop buttons need an open link.
    if (d_.timed.stopTimedSending()) {
        Q_EMIT logLine(text("浏览和循环已停止：连接已关闭", "Browsing and cycling stopped: the link is closed"));
        // A lost link's only other trace would be that line, which an operator does not see.
        if (reason == OperatorActions::StopReason::LinkLost) {
            lossNote_ = text("浏览和循环已停止：连接中断", "Browsing and cycling stopped: the link was lost");
            Q_EMIT statusText(lossNote_);
        }
    }
}

// ---- What the link reports ------------------------------------------------------------

void LinkSession::openChanged(bool open)
{
    if (open) {
        retryTimer_.stop();
        countdown_.stop();
        // The box that said the link was lost has had its day.
        d_.notifier.withdraw(QString::fromLatin1(kLossBox));
        if (std::exchange(retrying_, false)) {
            Q_EMIT logLine(text("连接已恢复", "The link is back"));
            attempt_ = 0;
            retryMs_ = firstRetryMs_;
        }
        setState(LinkState::Open);
    } else if (state_ == LinkState::Open) {
        setState(LinkState::Closed);
    }
    d_.policy.refresh();
}

void LinkSession::connectingChanged(bool connecting)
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
    d_.policy.refresh();
    if (!connecting)
        sendPowerOnWhenReady();
}

void LinkSession::lost()
{
    closeWhenUncut_ = false;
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
    d_.policy.refresh();
}

void LinkSession::errorMessage(const QString& caption, const QString& message)
{
    // A failed attempt to reconnect says so in the status bar only: a box
    // every few seconds would bury the one that said the link was lost.
    if (retrying_ && attempt_ > 0)
        return;
    Q_UNUSED(caption);  // the link's is Chinese; the box follows the interface language
    const QString boxCaption = errorCaption(d_.state.english());
    QString shown = message;
    if (!lossNote_.isEmpty()) {
        shown = message.trimmed() + QStringLiteral("\n") + std::exchange(lossNote_, {});
    }
    if (std::exchange(lossBoxPending_, false)) {
        // It waits for nobody and goes when the link is back.
        QTimer::singleShot(0, this, [this, boxCaption, shown] {
            if (!d_.link.isOpen())
                d_.notifier.standingError(d_.window, QString::fromLatin1(kLossBox), boxCaption, shown);
        });
        return;
    }
    // Never inside the handler that reported it (a plan's write, a socket's
    // signal): the box runs its own event loop.
    QTimer::singleShot(0, this, [this, boxCaption, shown] { d_.notifier.error(d_.window, boxCaption, shown); });
}

// ---- Reconnecting ---------------------------------------------------------------------------

void LinkSession::retry()
{
    countdown_.stop();
    ++attempt_;
    Q_EMIT statusText(d_.state.english() ? QStringLiteral("Reconnecting (attempt %1) ...").arg(attempt_)
                                         : QStringLiteral("正在重新连接（第 %1 次）...").arg(attempt_));
    retryMs_ = std::min(retryMs_ * 2, longestRetryMs_);
    open();
    if (d_.link.isOpen() || d_.link.isConnecting())
        return;
    setState(LinkState::Reconnecting);
    retryTimer_.start(retryMs_);
    countDown();
}

void LinkSession::countDown()
{
    if (!retryTimer_.isActive()) {
        countdown_.stop();
        return;
    }
    secondsLeft_ = (retryTimer_.remainingTime() + 999) / 1000;
    Q_EMIT statusText(d_.state.english()
                          ? QStringLiteral("Link lost: reconnecting in %1 s (attempt %2)").arg(secondsLeft_).arg(attempt_ + 1)
                          : QStringLiteral("连接中断：%1 秒后重新连接（第 %2 次）").arg(secondsLeft_).arg(attempt_ + 1));
    if (!countdown_.isActive())
        countdown_.start();
}

// ---- Light-up and switch-off ---------------------------------------------------------------

void LinkSession::powerOnAtShow()
{
    if (!d_.comm.autoOpen)
        return;
    powerOnPending_ = true;
    sendPowerOnWhenReady();
}

void LinkSession::sendPowerOnWhenReady()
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

PlanId LinkSession::switchOff()
{
    if (!d_.comm.autoClose)
        return 0;
    Plan plan;
    sendSixBytes(plan, d_.actions.wallLink(), unitFrame(kWholeWall, cmd::Power, 0));
    return d_.actions.run(plan, {QStringLiteral("power off (at exit)"), QStringLiteral("电源关"), QStringLiteral("Power Off")},
                          actions::Origin::Window);
}

void LinkSession::closeAtExit()
{
    retryTimer_.stop();
    countdown_.stop();
    d_.link.close();
}

}  // namespace qv::ui
