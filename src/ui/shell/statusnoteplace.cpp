#include "shell/statusnoteplace.h"

namespace qv::ui {

StatusNotePlace::StatusNotePlace(std::function<QDateTime()> now, QWidget* parent)
    : FittedLabel(parent)
    , now_(std::move(now))
{
    setObjectName(QStringLiteral("StatusNote"));
    // It takes what room the status bar has left, and no more than that.
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusNotePlace::say(const QString& note)
{
    const QString text = note.simplified();
    setText(text);
    setToolTip(text.isEmpty() ? QString() : now_().toString(QStringLiteral("HH:mm:ss  ")) + note);
    if (!text.isEmpty())
        Q_EMIT noted(note);
}

}  // namespace qv::ui
