#include "scenes/cycleprompt.h"

#include "common/named.h"
#include "base/appstate.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

CyclePrompt::CyclePrompt(ShellContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , context_(context)
{
    setObjectName(QStringLiteral("TFrmTiShi"));
    setWindowModality(Qt::ApplicationModal);
    message_ = named(new QLabel(this), "Label1");
    message_->setWordWrap(true);
    message_->setMinimumWidth(380);
    setMinimumSize(420, 150);
    stop_ = named(new QPushButton(this), "Button1");
    auto* l = new QVBoxLayout(this);
    l->addWidget(message_);
    l->addWidget(stop_, 0, Qt::AlignCenter);
    connect(stop_, &QPushButton::clicked, this, [this] {
        Q_EMIT stopRequested();
        dismiss();
    });
}

void CyclePrompt::dismiss()
{
    closing_ = true;
    close();
    closing_ = false;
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
    QWidget::showEvent(event);
}

void CyclePrompt::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the like: the cycle goes on until the button is pressed.
    if (!closing_)
        event->ignore();
}

}  // namespace qv::ui
