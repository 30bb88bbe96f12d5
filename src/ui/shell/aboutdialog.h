#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv {
struct AppState;
}

namespace qv::ui {

// TForm5 "关于系统".
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(AppState& state, const QString& executablePath, QWidget* parent = nullptr);

    // The main window's first show: the hidden line and the title line from cfg.ini.
    void setLines(const QString& user, const QString& title);
    const QString& dateText() const { return dateText_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    QString dateText_;
    QLabel* title_;
    QLabel* version_;
    QLabel* user_;
    QLabel* date_;
    QPushButton* close_;
};

}  // namespace qv::ui
