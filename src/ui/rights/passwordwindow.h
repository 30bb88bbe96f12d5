/*
 * Declares the password-change dialog: three starred boxes and two buttons. showEvent resets the
 * boxes and eventFilter chains Enter through them, while change checks, stores and reports the new
 * password.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::ui {

struct ShellContext;

// TForm8 "修改密码": a new administrator password, stored at once.
class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit PasswordWindow(ShellContext& context, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void change();

    ShellContext& context_;
    QLabel* oldLabel_;
    QLabel* newLabel_;
    QLabel* againLabel_;
    QLineEdit* old_;
    QLineEdit* fresh_;
    QLineEdit* again_;
    QPushButton* change_;
    QPushButton* close_;
};

}  // namespace qv::ui
