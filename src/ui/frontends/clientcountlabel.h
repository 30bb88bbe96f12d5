#pragma once

#include <QLabel>

namespace qv {
struct AppState;
}

namespace qv::ui {

// The status bar's note of how many clients a front end has, in the language
// of the moment; out of the way while it has none.
class ClientCountLabel : public QLabel {
    Q_OBJECT
public:
    struct Texts {
        QString objectName;
        QString englishOne;
        QString englishMany;  // %1 is the count
        QString chinese;      // %1 is the count
    };
    // "Remote control: 3 clients", "远程控制：3 个连接".
    static const Texts kRemoteClients;
    // "Web panel: 3 sessions", "网页面板：3 个会话".
    static const Texts kWebSessions;

    ClientCountLabel(const AppState& state, Texts texts, QWidget* parent = nullptr);
    void setCount(int count);
    void refresh();

private:
    const AppState& state_;
    Texts texts_;
    int count_ = 0;
};

}  // namespace qv::ui
