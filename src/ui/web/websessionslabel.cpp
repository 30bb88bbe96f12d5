/*
 * A status-bar label that stays hidden while the count is zero or less. setSessions stores the
 * count and refresh rewrites the text in the current language, so a language change needs only
 * refresh.
 */
#include "web/websessionslabel.h"

#include "session/appstate.h"

namespace qv::ui {

WebSessionsLabel::WebSessionsLabel(const AppState& state, QWidget* parent)
    : QLabel(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("WebPanelStatus"));
    hide();
}

void WebSessionsLabel::setSessions(int count)
{
    count_ = count;
    refresh();
}

void WebSessionsLabel::refresh()
{
    if (state_.english())
        setText(count_ == 1 ? QStringLiteral("Web panel: 1 session") : QStringLiteral("Web panel: %1 sessions").arg(count_));
    else
        setText(QStringLiteral("网页面板：%1 个会话").arg(count_));
    setVisible(count_ > 0);
}

}  // namespace qv::ui
