#pragma once

#include "rights/login.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::ui {

struct ShellContext;

// TForm7 "管理员": the password box, login, logout and the way to the
// password change.
class AdministratorWindow : public QDialog {
    Q_OBJECT
public:
    // runShellStep carries out the steps that reach beyond this window.
    AdministratorWindow(ShellContext& context, std::function<void(const rights::Step&)> runShellStep,
                        QWidget* parent = nullptr);

Q_SIGNALS:
    void changePasswordRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void login();
    void logout();
    void run(const rights::Steps& steps);

    ShellContext& context_;
    std::function<void(const rights::Step&)> runShellStep_;
    QLabel* label_;
    QLineEdit* box_;
    QPushButton* login_;
    QPushButton* logout_;
    QPushButton* changePassword_;
    QPushButton* close_;
};

}  // namespace qv::ui
