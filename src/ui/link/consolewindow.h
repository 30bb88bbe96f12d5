#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qv {
class LinkController;
struct AppState;
}

namespace qv::ui {

// TForm6 "手动调试": what the serial ports receive, and a hexadecimal
// command line that writes to whichever link is open.
class ConsoleWindow : public QWidget {
    Q_OBJECT
public:
    ConsoleWindow(AppState& state, const LinkController& link, QWidget* parent = nullptr);

    // A chatty unit must not grow memory without end.
    static constexpr int kFeedbackLines = 10000;

    // Every received block lands here, whether the window is open or not.
    void addReceivedBlock(const QByteArray& block);

Q_SIGNALS:
    // Typed bytes for the open link; refused input and a closed link never get here.
    void sendToLink(const QByteArray& bytes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void send();

    AppState& state_;
    const LinkController& link_;
    QGroupBox* feedbackGroup_;
    QPlainTextEdit* feedback_;
    QRadioButton* stringView_;
    QRadioButton* hexView_;
    QLabel* inputLabel_;
    QLabel* example_;
    QLineEdit* input_;
    QLineEdit* lastInput_;
    QLineEdit* lastDigits_;
    QLabel* verdict_;  // why nothing was sent
    QPushButton* send_;
    QPushButton* close_;
    QPushButton* clear_;
};

}  // namespace qv::ui
