/*
 * Shows the client count of a front end in the status bar, using the current interface language,
 * and stays hidden while the count is zero.
 */
#include "frontends/clientcountlabel.h"

#include "session/appstate.h"

namespace qv::ui {

const ClientCountLabel::Texts ClientCountLabel::kRemoteClients{
    QStringLiteral("RemoteControlStatus"), QStringLiteral("Remote control: 1 client"),
    QStringLiteral("Remote control: %1 clients"), QStringLiteral("远程控制：%1 个连接")};

const ClientCountLabel::Texts ClientCountLabel::kWebSessions{
    QStringLiteral("WebPanelStatus"), QStringLiteral("Web panel: 1 session"), QStringLiteral("Web panel: %1 sessions"),
    QStringLiteral("网页面板：%1 个会话")};

ClientCountLabel::ClientCountLabel(const AppState& state, Texts texts, QWidget* parent)
    : QLabel(parent)
    , state_(state)
    , texts_(std::move(texts))
{
    // The label is hidden at first and only appears once setCount gives a count above zero.
    setObjectName(texts_.objectName);
    hide();
}

void ClientCountLabel::setCount(int count)
{
    count_ = count;
    refresh();
}

void ClientCountLabel::refresh()
{
    // The language is read on each call, so a language switch needs refresh. English uses the
    // singular text only for exactly 1, so 3 gives "Remote control: 3 clients". Chinese has one
    // form for every count.
    if (state_.english())
        setText(count_ == 1 ? texts_.englishOne : texts_.englishMany.arg(count_));
    else
        setText(texts_.chinese.arg(count_));
    setVisible(count_ > 0);
}

}  // namespace qv::ui
