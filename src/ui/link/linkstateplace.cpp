/*
 * Turns a LinkStatus into the status bar's short text and the light's colour. LinkStatePlace
 * stores neither the status nor the language; it pulls both through its two callbacks on every
 * refresh, so a refresh always shows the current state. In both the text and the colour, the
 * reopening flag takes precedence over the state value.
 */
#include "link/linkstateplace.h"

#include "common/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace qv::ui {

using actions::LinkState;

QString linkStateText(const LinkStatus& s, bool english)
{
    // Reopening wins over the state. For example, attempt 3 with secondsToAttempt 5 gives
    // "Reconnecting (attempt 3, in 5 s)"; with 0 seconds the wait part is dropped.
    if (s.reopening) {
        if (s.secondsToAttempt > 0)
            return english ? QStringLiteral("Reconnecting (attempt %1, in %2 s)").arg(s.attempt).arg(s.secondsToAttempt)
                           : QStringLiteral("正在重新连接（第 %1 次，%2 秒后）").arg(s.attempt).arg(s.secondsToAttempt);
        return english ? QStringLiteral("Reconnecting (attempt %1)").arg(s.attempt)
                       : QStringLiteral("正在重新连接（第 %1 次）").arg(s.attempt);
    }
    switch (s.state) {
    case LinkState::Closed: return english ? QStringLiteral("Link closed") : QStringLiteral("连接已关闭");
    case LinkState::Connecting: return english ? QStringLiteral("Connecting") : QStringLiteral("正在连接");
    case LinkState::Open: return english ? QStringLiteral("Link open") : QStringLiteral("连接已打开");
    // Without the reopening flag, Lost and Reconnecting share the lost text, and the loss reason
    // is appended only when there is one.
    case LinkState::Lost:
    case LinkState::Reconnecting:
        if (s.lossReason.isEmpty())
            return english ? QStringLiteral("Link lost") : QStringLiteral("连接已断开");
        return english ? QStringLiteral("Link lost: ") + s.lossReason : QStringLiteral("连接已断开：") + s.lossReason;
    }
    // Reached only for a value no case handles, which yields empty text.
    return {};
}

QColor linkLightColour(const LinkStatus& s)
{
    if (s.reopening)
        return QColor(0xE0, 0xA0, 0x00);
    switch (s.state) {
    case LinkState::Open: return QColor(0x20, 0xA0, 0x40);
    case LinkState::Connecting:
    case LinkState::Reconnecting: return QColor(0xE0, 0xA0, 0x00);
    case LinkState::Lost: return QColor(0xD0, 0x20, 0x20);
    case LinkState::Closed: break;
    }
    return QColor(0x90, 0x90, 0x90);
}

namespace {

QPixmap lightPixmap(const QColor& colour, int size, qreal ratio)
{
    // The pixmap is sized in device pixels and then told its ratio. A side of 12 at ratio 2 makes
    // 24×24 pixels that paint as 12 logical pixels, which stays sharp on high-density screens.
    QPixmap p(QSize(size, size) * ratio);
    p.setDevicePixelRatio(ratio);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    // The 1-pixel inset keeps the antialiased outline inside the pixmap's edge.
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return p;
}

}  // namespace

LinkStatePlace::LinkStatePlace(std::function<LinkStatus()> status, std::function<bool()> english, QWidget* parent)
    : QWidget(parent)
    , status_(std::move(status))
    , english_(std::move(english))
    , light_(named(new QLabel(this), "LinkStateLight"))
    , text_(named(new QLabel(this), "StatusBar1Panel0"))
{
    setObjectName(QStringLiteral("LinkStatePlace"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(light_);
    l->addWidget(text_, 1);
    // The light is three quarters of the font's line height: a 16-pixel line gives a 12-pixel
    // light.
    const int side = fontMetrics().height() * 3 / 4;
    light_->setFixedSize(side, side);
    refresh();
}

void LinkStatePlace::refresh()
{
    const LinkStatus s = status_();
    const bool english = english_();
    const QString text = linkStateText(s, english);
    text_->setText(text);
    light_->setPixmap(lightPixmap(linkLightColour(s), light_->width(), devicePixelRatioF()));
    QString tip = text;
    // The loss message takes precedence over the link's last words. It is added to the tooltip
    // only when it differs from the state text, so the same line never appears twice.
    const QString more = s.lossMessage.isEmpty() ? linkWords_ : s.lossMessage.trimmed();
    if (!more.isEmpty() && more != text)
        tip += QStringLiteral("\n") + more;
    text_->setToolTip(tip);
    light_->setToolTip(tip);
}

void LinkStatePlace::setLinkWords(const QString& words)
{
    linkWords_ = words;
    // Refreshes at once, so the tooltip carries the new words without waiting for the next state
    // change.
    refresh();
}

}  // namespace qv::ui
