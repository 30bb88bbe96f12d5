#pragma once

#include <QWidget>

#include <optional>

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

    // What the wall shows and when the next scene comes: the scene recalled
    // last (empty: none yet) and the whole seconds left (none: no next one).
    void showProgress(const QString& onWall, std::optional<int> secondsToNext);

Q_SIGNALS:
    void stopRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeOnMainScreen();
    void writeProgress();

    ShellContext& context_;
    QLabel* message_;
    QLabel* progress_;
    QPushButton* stop_;
    QString onWall_;
    std::optional<int> secondsToNext_;
    bool closing_ = false;
};

}  // namespace qv::ui
