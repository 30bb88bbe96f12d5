#include "control/remotecontrol.h"

#include "session/appstate.h"
#include "common/notifier.h"
#include "config/configstore.h"

#include <QTimer>

#include <cstdio>

namespace qv::ui {

RemoteClientsLabel::RemoteClientsLabel(const AppState& state, QWidget* parent)
    : QLabel(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("RemoteControlStatus"));
    hide();
}

void RemoteClientsLabel::setClients(int count)
{
    count_ = count;
    refresh();
}

void RemoteClientsLabel::refresh()
{
    if (state_.english())
        setText(count_ == 1 ? QStringLiteral("Remote control: 1 client")
                            : QStringLiteral("Remote control: %1 clients").arg(count_));
    else
        setText(QStringLiteral("远程控制：%1 个连接").arg(count_));
    setVisible(count_ > 0);
}

namespace {

struct Refusal {
    QString english;
    QString chinese;
};

void report(QWidget* window, const AppState& state, Notifier& notifier, const Refusal& why)
{
    std::fputs(qPrintable(QStringLiteral("quorvane: remote control not started: %1\n").arg(why.english)), stderr);
    std::fflush(stderr);
    // Once the window runs, so that the box has it behind it.
    QTimer::singleShot(0, window, [window, &state, &notifier, why] {
        notifier.error(window, errorCaption(state.english()),
                       state.english() ? QStringLiteral("The remote control interface did not start: %1.\n"
                                                        "The program runs without it.")
                                             .arg(why.english)
                                       : QStringLiteral("远程控制接口未启动：%1。\n程序不带远程控制运行。").arg(why.chinese));
    });
}

}  // namespace

std::unique_ptr<ControlBridge> startRemoteControl(actions::FrontEndActions& actions, const ConfigStore& config,
                                                  const AppState& state, Notifier& notifier, QWidget* window,
                                                  const std::optional<QString>& listenOverride)
{
    const QString listen = (listenOverride ? *listenOverride : config.get(keys::ControlListen)).trimmed();
    if (listen.isEmpty())
        return nullptr;
    QString error;
    const auto address = control::parseListenAddress(listen, &error);
    if (!address) {
        report(window, state, notifier,
               {error, QStringLiteral("“%1”不是监听地址（应为 地址:端口、[IPv6]:端口 或 localhost:端口）").arg(listen)});
        return nullptr;
    }
    const QByteArray token = config.get(keys::ControlToken).trimmed().toUtf8();
    if (const auto why = control::listenRefusal(*address, token)) {
        report(window, state, notifier, {why->english, why->chinese});
        return nullptr;
    }
    auto bridge = std::make_unique<ControlBridge>(*address, token, actions);
    if (!bridge->start(&error)) {
        report(window, state, notifier,
               {QStringLiteral("cannot listen on %1: %2").arg(address->toString(), error),
                QStringLiteral("无法在 %1 上监听：%2").arg(address->toString(), error)});
        return nullptr;
    }
    return bridge;
}

}  // namespace qv::ui
