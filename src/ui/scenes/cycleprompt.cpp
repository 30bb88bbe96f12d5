/*
 * An always-on-top, application-modal window shown while scenes are being called in. It shows the
 * scene now on the wall and the seconds until the next one. The stop button emits stopRequested
 * and then closes the window through dismiss. Close requests are refused unless they arrive while
 * dismiss has closing_ raised. showProgress redraws only when a value changes. Program-driven
 * shows centre the window on the main window's screen.
 */
#include "scenes/cycleprompt.h"

#include "common/named.h"
#include "session/appstate.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qv::ui {

// The customize hint with only a title hint asks for a title bar without the usual window buttons.
CyclePrompt::CyclePrompt(ShellContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , context_(context)
{
    setObjectName(QStringLiteral("TFrmTiShi"));
    setWindowModality(Qt::ApplicationModal);
    // The design captions, which a language other than 0 or 1 keeps.
    setWindowTitle(QStringLiteral("多显示器提示信息"));
    message_ = named(new QLabel(QStringLiteral("预案正在调入中...将终止进行其他操作，若要进行其他操作，请先关闭预案功能！"), this),
                     "Label1");
    message_->setWordWrap(true);
    message_->setMinimumWidth(380);
    progress_ = named(new QLabel(this), "CycleProgress");
    setMinimumSize(420, 150);
    stop_ = named(new QPushButton(QStringLiteral("停止预案调入"), this), "Button1");
    auto* l = new QVBoxLayout(this);
    l->addWidget(message_);
    l->addWidget(progress_);
    l->addWidget(stop_, 0, Qt::AlignCenter);
    connect(stop_, &QPushButton::clicked, this, [this] {
        // The stop is signalled before the window closes itself.
        Q_EMIT stopRequested();
        dismiss();
    });
    // Fills the progress label at once, so it is never blank.
    writeProgress();
}

void CyclePrompt::dismiss()
{
    closing_ = true;
    close();
    closing_ = false;
}

void CyclePrompt::showProgress(const QString& onWall, std::optional<int> secondsToNext)
{
    // For example, a repeat of the same wall text and seconds leaves the label untouched.
    if (onWall == onWall_ && secondsToNext == secondsToNext_)
        return;
    onWall_ = onWall;
    secondsToNext_ = secondsToNext;
    writeProgress();
}

void CyclePrompt::writeProgress()
{
    // The design captions are Chinese: only language 1 is English here.
    const bool english = context_.state.language == 1;
    QString wall = onWall_;
    // No scene on the wall yet gives the "none yet" text, rather than an empty value.
    if (wall.isEmpty())
        wall = english ? QStringLiteral("none yet") : QStringLiteral("尚未调入");
    QString next;
    // No next time gives "none"; 5 seconds in English gives "Next plan in 5 s".
    if (!secondsToNext_)
        next = english ? QStringLiteral("Next plan: none") : QStringLiteral("下一预案：无");
    else if (english)
        next = QStringLiteral("Next plan in %1 s").arg(*secondsToNext_);
    else
        next = QStringLiteral("下一预案：%1 秒后").arg(*secondsToNext_);
    progress_->setText((english ? QStringLiteral("Plan on the wall: %1") : QStringLiteral("大屏当前预案：%1")).arg(wall)
                       + u'\n' + next);
}

void CyclePrompt::showEvent(QShowEvent* event)
{
    applyCaptions(context_.state.language,
                  {
                      {textOf(this), "Quorvane", "多显示器提示信息"},
                      {textOf(message_),
                       "Plans are in call... Will be terminated for other operation, if want to undertake other "
                       "operation, please shut down plan function.",
                       "预案正在调入中...将终止进行其他操作，若要进行其他操作，请先关闭预案功能！"},
                      {textOf(stop_), "Stop Plans To", "停止预案调入"},
                  });
    // Re-written after the captions, so the progress text matches the language just applied.
    writeProgress();
    QWidget::showEvent(event);
    // Shows the window system starts itself, such as a restore, keep the position the operator
    // left.
    if (!event->spontaneous())
        placeOnMainScreen();
}

void CyclePrompt::placeOnMainScreen()
{
    // The main window is out of sight by now, but its screen is where the operator looks.
    QScreen* screen = context_.window ? context_.window->screen() : QGuiApplication::primaryScreen();
    // Without any screen the window stays where it is.
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// closing_ is raised only inside dismiss, so every other close request is ignored.
void CyclePrompt::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the like: the cycle goes on until the button is pressed.
    if (!closing_)
        event->ignore();
}

}  // namespace qv::ui
