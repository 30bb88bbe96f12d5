#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {
struct AppState;
}

namespace qv::ui {

// TForm14 "更改矩阵输入通道": a new name for the channel the input box shows.
class ChannelNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChannelNameDialog(AppState& state, QWidget* parent = nullptr);

    // Opens with the input box's current text in the field.
    void openFor(const QString& currentText);

Q_SIGNALS:
    // "修改": the main window renames the channel and stores the name.
    void renameRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    QLabel* label_;
    QLineEdit* name_;
    QPushButton* change_;
    QPushButton* cancel_;
};

}  // namespace qv::ui
