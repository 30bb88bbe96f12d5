#pragma once

#include "common/notifier.h"

#include <functional>

namespace qv::ui {

// Message boxes one at a time. A modal box runs its own event loop, in which
// timers, sockets and the link go on reporting; a box asked for while another
// is open goes to the overflow (the window's notice) instead, so that boxes
// never nest, however many errors arrive.
class OneBoxAtATime : public Notifier {
public:
    using Overflow = std::function<void(const QString& text)>;

    explicit OneBoxAtATime(Notifier& boxes, Overflow overflow = {});
    void setOverflow(Overflow overflow) { overflow_ = std::move(overflow); }
    bool boxOpen() const { return open_; }

    void error(QWidget* parent, const QString& caption, const QString& text) override;
    void warning(QWidget* parent, const QString& caption, const QString& text) override;
    void information(QWidget* parent, const QString& caption, const QString& text) override;
    // Inside another box nobody can be asked: the answer is no.
    bool question(QWidget* parent, const QString& caption, const QString& text) override;
    // Standing boxes wait for nobody and run no loop: they pass.
    void standingError(QWidget* parent, const QString& key, const QString& caption, const QString& text) override;
    void withdraw(const QString& key) override;

private:
    template <typename Show>
    void alone(const QString& text, Show show);

    Notifier& boxes_;
    Overflow overflow_;
    bool open_ = false;
};

}  // namespace qv::ui
