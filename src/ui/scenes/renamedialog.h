#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::ui {

struct ShellContext;

// TForm9: a new name for the selected scene.
class RenameDialog : public QWidget {
    Q_OBJECT
public:
    explicit RenameDialog(ShellContext& context, QWidget* parent = nullptr);

    // Title and the name to change, then shown (not modal).
    void openFor(const QString& title, const QString& name);

Q_SIGNALS:
    // "修改": the page decides; it closes the window when the name was taken.
    void renameRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ShellContext& context_;
    QLabel* prompt_;
    QLineEdit* name_;
    QPushButton* change_;
    QPushButton* cancel_;
};

}  // namespace qv::ui
