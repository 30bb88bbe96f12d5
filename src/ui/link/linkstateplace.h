#pragma once

#include "link/linkstatus.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace qv::ui {

// "连接已打开" / "Link open", "正在重新连接（第 3 次，5 秒后）", "连接已断开：…":
// the link's state in the interface language, short.
QString linkStateText(const LinkStatus& status, bool english);
// The light's colour: green open, amber on the way, red lost, grey closed.
QColor linkLightColour(const LinkStatus& status);

// The status bar's place for the link: a coloured light and the state's
// short text ("StatusBar1Panel0"). Only the link's state is written here;
// notes have a place of their own. The tooltip adds what the link itself
// last said (a port's error, the lost line's whole message).
class LinkStatePlace : public QWidget {
    Q_OBJECT
public:
    LinkStatePlace(std::function<LinkStatus()> status, std::function<bool()> english, QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    // Says the state again, in the language of the moment.
    void refresh();
    // What the link itself last said, for the tooltip.
    void setLinkWords(const QString& words);

private:
    std::function<LinkStatus()> status_;
    std::function<bool()> english_;
    QLabel* light_;
    QLabel* text_;
    QString linkWords_;
};

}  // namespace qv::ui
