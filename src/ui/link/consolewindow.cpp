/*
 * Builds the manual console window: a read-only log of received blocks, shown as text or hex, and
 * a command line whose hexadecimal input is parsed and, when it yields bytes and the link is open,
 * emitted through sendToLink. The window never writes to a link itself. It only reads the
 * LinkController's open state and leaves the writing to whoever listens to the signal. Each time
 * the window is shown, its captions follow the interface language and it is centred on the primary
 * screen.
 */
#include "link/consolewindow.h"

#include "link/linkcontroller.h"

#include "session/appstate.h"
#include "i18n/captions.h"
#include "link/console.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qv::ui {

// Qt::Window makes this a top-level window even when it has a parent, and the hint keeps it above
// the main window while commands are typed.
ConsoleWindow::ConsoleWindow(AppState& state, const LinkController& link, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , state_(state)
    , link_(link)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("手动调试"));
    feedbackGroup_ = new QGroupBox(QStringLiteral("反馈消息:  "), this);
    feedbackGroup_->setObjectName(QStringLiteral("GroupBox1"));
    feedback_ = new QPlainTextEdit(feedbackGroup_);
    feedback_->setObjectName(QStringLiteral("Memo1"));
    feedback_->setReadOnly(true);
    // Once the log holds kFeedbackLines blocks, each new line drops the oldest.
    feedback_->setMaximumBlockCount(kFeedbackLines);
    stringView_ = new QRadioButton(QStringLiteral("Data(String)"), feedbackGroup_);
    stringView_->setObjectName(QStringLiteral("RadioButton1"));
    stringView_->setChecked(true);
    hexView_ = new QRadioButton(QStringLiteral("Data(Hex)"), feedbackGroup_);
    hexView_->setObjectName(QStringLiteral("RadioButton2"));
    auto* fl = new QGridLayout(feedbackGroup_);
    fl->addWidget(feedback_, 0, 0, 1, 2);
    fl->addWidget(stringView_, 1, 0);
    fl->addWidget(hexView_, 1, 1);

    inputLabel_ = new QLabel(QStringLiteral("发送通讯指令(16进制):               "), this);
    inputLabel_->setObjectName(QStringLiteral("Label1"));
    example_ = new QLabel(QStringLiteral("例如:  D5 11 33 20 02 AA              "), this);
    example_->setObjectName(QStringLiteral("Label2"));
    input_ = new QLineEdit(this);
    input_->setObjectName(QStringLiteral("Edit1"));
    lastInput_ = new QLineEdit(this);
    lastInput_->setObjectName(QStringLiteral("Edit2"));
    lastInput_->setReadOnly(true);
    lastDigits_ = new QLineEdit(this);
    lastDigits_->setObjectName(QStringLiteral("Edit3"));
    lastDigits_->setReadOnly(true);
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("Label3"));
    verdict_->setStyleSheet(QStringLiteral("color: #c00000"));
    send_ = new QPushButton(QStringLiteral("发送"), this);
    send_->setObjectName(QStringLiteral("Button1"));
    close_ = new QPushButton(QStringLiteral("关闭"), this);
    close_->setObjectName(QStringLiteral("Button2"));
    clear_ = new QPushButton(QStringLiteral("清空"), this);
    clear_->setObjectName(QStringLiteral("Button3"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(feedbackGroup_, 0, 0, 1, 4);
    layout->addWidget(inputLabel_, 1, 0, 1, 2);
    layout->addWidget(example_, 1, 2, 1, 2);
    layout->addWidget(input_, 2, 0, 1, 3);
    layout->addWidget(send_, 2, 3);
    layout->addWidget(lastInput_, 3, 0, 1, 2);
    layout->addWidget(lastDigits_, 3, 2, 1, 2);
    layout->addWidget(verdict_, 4, 0, 1, 2);
    layout->addWidget(clear_, 4, 2);
    layout->addWidget(close_, 4, 3);
    resize(560, 420);

    connect(send_, &QPushButton::clicked, this, &ConsoleWindow::send);
    // Pressing Enter in the line and clicking "发送" both go through send, so they apply the same
    // checks.
    connect(input_, &QLineEdit::returnPressed, this, &ConsoleWindow::send);
    connect(clear_, &QPushButton::clicked, feedback_, &QPlainTextEdit::clear);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

void ConsoleWindow::addReceivedBlock(const QByteArray& block)
{
    // The view choice is read per block, so switching the radio buttons changes only later lines;
    // lines already in the log keep their form.
    feedback_->appendPlainText(receivedLine(block, hexView_->isChecked()));
}

void ConsoleWindow::send()
{
    // Both echo fields are filled before any check, so even refused input shows what was typed and
    // which digits the parser kept.
    lastInput_->setText(input_->text());
    const ConsoleCommand command = parseConsoleCommand(input_->text());
    lastDigits_->setText(command.digits);
    // No bytes means the parser refused the input; the reason is shown in the interface language
    // and nothing is emitted.
    if (command.bytes.isEmpty()) {
        verdict_->setText(consoleRefusal(command, state_.english()));
        return;
    }
    // Checked after parsing, so bad input is reported before a closed link.
    if (!link_.isOpen()) {
        verdict_->setText(consoleNotConnected(state_.english()));
        return;
    }
    // Cleared only on the path that sends, so an earlier refusal stays visible until a command
    // goes out.
    verdict_->clear();
    Q_EMIT sendToLink(command.bytes);
}

void ConsoleWindow::showEvent(QShowEvent* event)
{
    applyCaptions(state_.language, {
        {textOf(inputLabel_), "Send a communication instruction (16 hexadecimal )", "发送通讯指令(16进制)"},
        {textOf(send_), "Send", "发送"},
        {textOf(close_), "Close", "关闭"},
        {textOf(clear_), "Empty", "清空"},
        {textOf(feedbackGroup_), "Feedback message", "反馈消息"},
        {textOf(example_), "Example:C6 11 33 20 02 AA ", "例如:D5 11 33 20 02 AA "},
    });
    // primaryScreen can be null when no screen is attached; the window then keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Called after the captions and the move, so the window appears already translated and placed.
    QWidget::showEvent(event);
}

}  // namespace qv::ui
