#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qv {
struct AppState;
}
namespace qv::web {
class WebPanel;
}

namespace qv::ui {

class Notifier;

// "网页面板": pairs a tablet by the QR code of the panel's address with a
// one-time code in it, and lists the sessions (paired devices and token
// logins) with where and when they were last used; a device is renamed in
// its row and any session revoked.
class WebPanelWindow : public QDialog {
    Q_OBJECT
public:
    WebPanelWindow(web::WebPanel& panel, const AppState& state, Notifier& notifier, QWidget* parent = nullptr);

    // A new code and its QR code; the one shown before is void.
    void newCode();
    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();
    void refreshSessions();
    void revokeSelected();
    QString text(const char* chinese, const char* english) const;

    web::WebPanel& panel_;
    const AppState& state_;
    Notifier& notifier_;
    QLabel* qr_;
    QLabel* hint_;
    QLabel* url_;
    QLabel* code_;
    QLabel* left_;
    QPushButton* newCode_;
    QLabel* sessionsTitle_;
    QTableWidget* sessions_;
    QPushButton* revoke_;
    QTimer clock_;
    QTimer lastUses_;  // the sessions' last use moves without a session coming or going
    QString shownUrl_;
    bool filling_ = false;
};

}  // namespace qv::ui
