#pragma once

#include <QLabel>

namespace qv {
struct AppState;
}

namespace qv::ui {

// The status bar's note that web panel sessions are open, in the language of the moment.
class WebSessionsLabel : public QLabel {
    Q_OBJECT
public:
    explicit WebSessionsLabel(const AppState& state, QWidget* parent = nullptr);
    void setSessions(int count);
    void refresh();

private:
    const AppState& state_;
    int count_ = 0;
};

}  // namespace qv::ui
