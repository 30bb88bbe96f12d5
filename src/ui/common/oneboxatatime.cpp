/*
 * Wraps another Notifier so that modal boxes never nest. Error, warning and information go through
 * alone(), which sets open_ for as long as the wrapped box is open. Question keeps the same guard
 * itself, because it must return the answer. Standing errors and withdrawals go straight to the
 * wrapped notifier and never touch open_.
 */
#include "common/oneboxatatime.h"

#include <utility>

namespace qv::ui {

OneBoxAtATime::OneBoxAtATime(Notifier& boxes, Overflow overflow)
    : boxes_(boxes)
    , overflow_(std::move(overflow))
{
}

template <typename Show>
void OneBoxAtATime::alone(const QString& text, Show show)
{
    // This request came from inside the open box's event loop: its text goes to the overflow if
    // one is set, and is dropped otherwise.
    if (open_) {
        if (overflow_)
            overflow_(text);
        return;
    }
    open_ = true;
    show();
    // The wrapped call returns only once its modal box has closed, so open_ covers the whole life
    // of that box.
    open_ = false;
}

void OneBoxAtATime::error(QWidget* parent, const QString& caption, const QString& text)
{
    alone(text, [&] { boxes_.error(parent, caption, text); });
}

void OneBoxAtATime::warning(QWidget* parent, const QString& caption, const QString& text)
{
    alone(text, [&] { boxes_.warning(parent, caption, text); });
}

void OneBoxAtATime::information(QWidget* parent, const QString& caption, const QString& text)
{
    alone(text, [&] { boxes_.information(parent, caption, text); });
}

bool OneBoxAtATime::question(QWidget* parent, const QString& caption, const QString& text)
{
    // No box is shown, so nobody is asked and the caller gets no.
    if (open_)
        return false;
    open_ = true;
    const bool yes = boxes_.question(parent, caption, text);
    open_ = false;
    return yes;
}

void OneBoxAtATime::standingError(QWidget* parent, const QString& key, const QString& caption, const QString& text)
{
    boxes_.standingError(parent, key, caption, text);
}

void OneBoxAtATime::withdraw(const QString& key)
{
    boxes_.withdraw(key);
}

}  // namespace qv::ui
