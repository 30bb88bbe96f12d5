#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace qv::ui {

struct ShellContext;

// TFrmTiShi: the one usable window while the scenes cycle. It has no
// title-bar buttons; only its button ends the cycle and closes it.
class CyclePrompt : public QWidget {
    Q_OBJECT
public:
    explicit CyclePrompt(ShellContext& context, QWidget* parent = nullptr);

    // Closes the prompt as its button does, without asking anyone.
    void dismiss();

Q_SIGNALS:
    void stopRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ShellContext& context_;
    QLabel* message_;
    QPushButton* stop_;
    bool closing_ = false;
};

}  // namespace qv::ui
