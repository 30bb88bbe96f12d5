#pragma once

#include "plan/plan.h"

#include <QString>

#include <functional>
#include <optional>

namespace qv::ui {

// A show step's conversion message, given once for a text: the same bad
// text is not reported again at every later show of the main window.
class ReportOnce {
public:
    // Plays the plan when it stopped on a text not yet reported.
    void offer(const Plan& plan, const QString& text, const std::function<void(const Plan&)>& play)
    {
        if (!plan.stopped()) {
            reported_.reset();
            return;
        }
        if (reported_ == text)
            return;
        reported_ = text;
        play(plan);
    }

private:
    std::optional<QString> reported_;
};

}  // namespace qv::ui
