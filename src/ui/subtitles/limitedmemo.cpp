#include "subtitles/limitedmemo.h"

#include "subtitles/subtitleframes.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace qv::ui {

LimitedMemo::LimitedMemo(int limit, QWidget* parent)
    : QPlainTextEdit(parent)
    , limit_(limit)
{
    // Checked once the change is complete: an undo passes through texts that
    // were never on screen.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (std::exchange(checkPending_, true))
            return;
        QMetaObject::invokeMethod(this, &LimitedMemo::keepWithinLimit, Qt::QueuedConnection);
    });
}

QString LimitedMemo::memoText() const
{
    return subtitles::memoText(toPlainText());
}

void LimitedMemo::keepWithinLimit()
{
    checkPending_ = false;
    const QString now = toPlainText();
    if (const int bytes = subtitles::memoLength(now); bytes <= limit_) {
        accepted_ = now;
        Q_EMIT lengthChanged(bytes);
        return;
    }
    // What came in since the last change is what differs between the two
    // texts after their common start and before their common end.
    const qsizetype shorter = std::min(accepted_.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && accepted_[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && accepted_[accepted_.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    // Never let the changed range start or end inside a surrogate pair.
    if (head > 0 && now[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && now[now.size() - tail].isLowSurrogate())
        --tail;
    QString inserted = now.mid(head, now.size() - head - tail);
    QString rest = now.left(head) + now.right(tail);
    if (subtitles::memoLength(rest) > limit_) {  // set from outside beyond the limit
        head = 0;
        inserted = now;
        rest.clear();
    }
    const qsizetype kept = subtitles::fittingPrefix(rest, inserted, limit_);

    QTextCursor cut(document());
    cut.setPosition(int(head + kept));
    cut.setPosition(int(head + inserted.size()), QTextCursor::KeepAnchor);
    // One undo step with the insertion it shortens.
    cut.joinPreviousEditBlock();
    cut.removeSelectedText();
    cut.endEditBlock();
    setTextCursor(cut);
    accepted_ = toPlainText();
    Q_EMIT lengthChanged(subtitles::memoLength(accepted_));
}

}  // namespace qv::ui
