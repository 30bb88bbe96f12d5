/*
 * Builds a dismissible frame that holds a wrapping, selectable plain-text label and a close
 * button, and starts hidden. post() shows it and counts repeats of the text already showing.
 * withdraw() and the close button both lead to dismiss(), which hides the bar and clears the text,
 * the key and the count.
 */
#include "common/noticebar.h"

#include "actions/visibletext.h"
#include "common/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace qv::ui {

NoticeBar::NoticeBar(QWidget* parent)
    : QFrame(parent)
    , label_(named(new QLabel, "NoticeText"))
    , close_(named(new QToolButton, "NoticeClose"))
{
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#NoticeBar { background: #fde2e1; border: 1px solid #d9534f; }"));
    // Error texts can quote what a client sent; it must read as plain text.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    close_->setText(QStringLiteral("✕"));
    close_->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(label_, 1);
    layout->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QToolButton::clicked, this, &NoticeBar::dismiss);
    retranslate(0);
    hide();
}

void NoticeBar::post(const QString& text, const QString& key)
{
    // The count grows only while the bar is showing, so the same text after a dismissal starts
    // again at 1. Each post also replaces the key, so an earlier key can no longer withdraw the
    // notice.
    if (showing() && text == text_) {
        ++repeats_;
    } else {
        text_ = text;
        repeats_ = 1;
    }
    key_ = key;
    label_->setText(shownText());
    show();
}

void NoticeBar::withdraw(const QString& key)
{
    // An empty key never withdraws anything, not even a notice posted without a key.
    if (showing() && !key.isEmpty() && key == key_)
        dismiss();
}

void NoticeBar::dismiss()
{
    hide();
    text_.clear();
    key_.clear();
    repeats_ = 0;
    label_->clear();
}

QString NoticeBar::shownText() const
{
    const QString shown = actions::visibleText(text_);
    // Example: the same text posted three times reads as that text followed by " ×3".
    return repeats_ > 1 ? QStringLiteral("%1 ×%2").arg(shown).arg(repeats_) : shown;
}

void NoticeBar::retranslate(int language)
{
    // Any language other than 0 gets the English tooltip.
    close_->setToolTip(language == 0 ? QStringLiteral("关闭") : QStringLiteral("Close"));
}

}  // namespace qv::ui
