/*
 * A non-modal dialog with a prompt, a single-line name box and Change and Cancel buttons.
 * `openFor` sets the title and the starting name, then shows and raises the window. Each show
 * reapplies the captions in the current language and puts the focus in the name box. Change only
 * emits `renameRequested` with the typed text; it neither checks the name nor closes the window,
 * which is left to the receiver. Cancel closes the window.
 */
#include "scenes/renamedialog.h"

#include "common/named.h"
#include "common/singleline.h"
#include "config/appstate.h"
#include "i18n/captions.h"
#include "shell/shellcontext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

RenameDialog::RenameDialog(ShellContext& context, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , context_(context)
{
    setObjectName(QStringLiteral("TForm9"));
    prompt_ = named(new QLabel(QStringLiteral("输入更改名称"), this), "Label1");
    name_ = refuseControlCharacters(named(new QLineEdit(this), "Edit1"));
    name_->setMinimumWidth(220);
    change_ = named(new QPushButton(QStringLiteral("修改"), this), "Button1");
    cancel_ = named(new QPushButton(QStringLiteral("取消"), this), "Button2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change_);
    buttons->addWidget(cancel_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(prompt_);
    l->addWidget(name_);
    l->addLayout(buttons);
    // The text is passed exactly as typed; any checking is done by the receiver.
    connect(change_, &QPushButton::clicked, this, [this] { Q_EMIT renameRequested(name_->text()); });
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
}

void RenameDialog::openFor(const QString& title, const QString& name)
{
    setWindowTitle(title);
    name_->setText(name);
    show();
    raise();
    activateWindow();
}

void RenameDialog::showEvent(QShowEvent* event)
{
    // Captions are applied at every show, so a language change made while the window was hidden
    // shows the next time it opens.
    applyCaptions(context_.state.language, {
                                               {textOf(this), "Change Name", "更改名称"},
                                               {textOf(prompt_), "Input New Name", "输入更改名称"},
                                               {textOf(change_), "Change", "修改"},
                                               {textOf(cancel_), "Cancel", "取消"},
                                           });
    // The cursor starts in the name box, so the operator can type straight away.
    name_->setFocus();
    QWidget::showEvent(event);
}

}  // namespace qv::ui
