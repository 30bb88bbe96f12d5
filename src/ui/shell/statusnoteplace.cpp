/*
 * Shows one-line notes in the status bar and shortens a note that does not fit to the part before
 * its colon, while the tooltip keeps the whole note with the time it was said. Every non-empty
 * note is also emitted for the command log. noteOnJournalLine picks which finished journal entries
 * deserve a note at all.
 */
#include "shell/statusnoteplace.h"

#include <QRegularExpression>

namespace qv::ui {

QString noteOnJournalLine(const actions::JournalEntry& entry, bool english)
{
    // Only the window operator's own actions that finished count; any other origin or outcome
    // gives no note.
    if (entry.origin != u"window" || entry.outcome != u"done")
        return {};
    // A scene save changes nothing on the wall to look at.
    static const QRegularExpression sceneSave(QStringLiteral("^scene save (\\d+)$"));
    // For example "scene save 2" gives "Scene 2 saved" in English; any other action gives no note.
    if (const auto m = sceneSave.match(entry.action); m.hasMatch())
        return english ? QStringLiteral("Scene %1 saved").arg(m.captured(1)) : QStringLiteral("预案 %1 已保存").arg(m.captured(1));
    return {};
}

StatusNotePlace::StatusNotePlace(std::function<QDateTime()> now, QWidget* parent)
    : FittedLabel(parent)
    , now_(std::move(now))
{
    setObjectName(QStringLiteral("StatusNote"));
    // It takes what room the status bar has left, and no more than that.
    setMinimumWidth(0);
    // Ignored lets the label shrink below its text's width, so it never pushes the link's state
    // out of the status bar.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString StatusNotePlace::shortened(const QString& text, int width) const
{
    const QString ellipsis = QStringLiteral("…");
    // The full-width colon is tried before ": "; a colon missing or at the very start is skipped,
    // and "矩阵未切换：原因" becomes "矩阵未切换：…" if that fits the width.
    for (const QString& colon : {QStringLiteral("："), QStringLiteral(": ")}) {
        const qsizetype at = text.indexOf(colon);
        if (at <= 0)
            continue;
        const QString head = text.left(at) + colon.trimmed() + ellipsis;
        if (fontMetrics().horizontalAdvance(head) <= width)
            return head;
    }
    // With no colon, or no head that fits, the label's usual shortening is used.
    return FittedLabel::shortened(text, width);
}

void StatusNotePlace::say(const QString& note)
{
    // The label shows the note with its whitespace collapsed, while the tooltip and noted() keep
    // it as given; an empty note clears both and emits nothing.
    const QString text = note.simplified();
    setText(text);
    setToolTip(text.isEmpty() ? QString() : now_().toString(QStringLiteral("HH:mm:ss  ")) + note);
    if (!text.isEmpty())
        Q_EMIT noted(note);
}

}  // namespace qv::ui
