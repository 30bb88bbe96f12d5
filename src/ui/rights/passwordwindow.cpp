/*
 * Builds the password-change dialog and checks the change against the stored administrator
 * password. On each show the three boxes are cleared and the captions follow the interface
 * language. Enter moves focus down the boxes to the change button. change first classifies the
 * entries with rights::checkPasswordChange. A wrong old password or a mismatch is reported, and
 * focus returns to the box at fault. A valid change is written with setExact before success is
 * announced, so a failed or refused write leaves the dialog open.
 */
#include "rights/passwordwindow.h"

#include "common/named.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "common/singleline.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "rights/login.h"
#include "rights/secretbox.h"
#include "base/shellcontext.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

PasswordWindow::PasswordWindow(ShellContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , context_(context)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("修改密码"));
    oldLabel_ = named(new QLabel(QStringLiteral("旧密码:"), this), "Label1");
    newLabel_ = named(new QLabel(QStringLiteral("新密码:"), this), "Label2");
    againLabel_ = named(new QLabel(QStringLiteral("确认密码:"), this), "Label3");
    old_ = makeSecretBox(named(new QLineEdit(this), "Edit1"));
    fresh_ = makeSecretBox(named(new QLineEdit(this), "Edit2"));
    again_ = makeSecretBox(named(new QLineEdit(this), "Edit3"));
    change_ = named(new QPushButton(QStringLiteral("更改"), this), "Button1");
    close_ = named(new QPushButton(QStringLiteral("关闭"), this), "Button2");
    // The new password goes to cfg.ini; the old one is only compared.
    refuseControlCharacters(fresh_);
    refuseControlCharacters(again_);
    // All three boxes are filtered so Enter can walk from one to the next.
    for (QLineEdit* box : {old_, fresh_, again_})
        box->installEventFilter(this);

    auto* form = new QFormLayout;
    form->addRow(oldLabel_, old_);
    form->addRow(newLabel_, fresh_);
    form->addRow(againLabel_, again_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(280);

    connect(change_, &QPushButton::clicked, this, &PasswordWindow::change);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

// Unlike the administrator window, this window maps every language other than English to the
// Chinese captions.
void PasswordWindow::showEvent(QShowEvent* event)
{
    // This window speaks English whenever the interface is not Chinese.
    applyCaptions(context_.state.english() ? 1 : 0, {
        {textOf(this), " Change password", "修改密码"},
        {textOf(oldLabel_), "Old password:", "旧密码:"},
        {textOf(newLabel_), "New password:", "新密码:"},
        {textOf(againLabel_), "Input Again:", "确认密码:"},
        {textOf(change_), "Change", "更改"},
        {textOf(close_), "Close", "关闭"},
    });
    // Cleared on every show, so passwords typed in an earlier opening never remain in the boxes.
    old_->clear();
    fresh_->clear();
    again_->clear();
    QDialog::showEvent(event);
    // Focus is set after the base show, once the dialog is visible.
    old_->setFocus();
}

bool PasswordWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves on: old, new, again, then "更改" (without pressing it).
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // For example, Enter in the confirmation box focuses the change button; a key from any
            // other watched object finds no next control and goes to the base filter.
            QWidget* next = watched == old_ ? static_cast<QWidget*>(fresh_)
                            : watched == fresh_ ? static_cast<QWidget*>(again_)
                            : watched == again_ ? static_cast<QWidget*>(change_)
                                                : nullptr;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordWindow::change()
{
    const bool english = context_.state.english();
    // The stored password and the three typed texts decide the outcome; the comparison happens in
    // rights::checkPasswordChange.
    const auto outcome = rights::checkPasswordChange(context_.config.get(keys::Password), old_->text(), fresh_->text(),
                                                     again_->text());
    switch (outcome) {
    case rights::PasswordChange::WrongOld:
        context_.notifier.warning(this, warningCaption(english), rights::passwordChangeMessage(outcome, english));
        old_->setFocus();
        return;
    case rights::PasswordChange::Mismatch:
        context_.notifier.warning(this, warningCaption(english), rights::passwordChangeMessage(outcome, english));
        fresh_->setFocus();
        return;
    // Only a valid change falls through to the write below.
    case rights::PasswordChange::Changed: break;
    }
    // Stored first: a password the file did not take, or would not give back
    // as typed, is not reported as changed.
    ConfigStore& config = context_.config;
    if (!config.setExact(keys::Password, fresh_->text())) {
        // A refusal of None means the write itself failed, and the store's error is shown. Any
        // other refusal rejects the new text, and its reason is given with focus back on the
        // new-password box.
        if (config.lastRefusal() == ConfigStore::Refusal::None) {
            context_.notifier.error(this, errorCaption(english), config.lastError(english));
        } else {
            context_.notifier.warning(this, warningCaption(english), rights::passwordRefusedMessage(config.lastRefusal(), english));
            fresh_->setFocus();
        }
        return;
    }
    // The success message comes from the same outcome, Changed, and the dialog closes only after a
    // stored write.
    context_.notifier.information(this, QApplication::applicationName(), rights::passwordChangeMessage(outcome, english));
    close();
}

}  // namespace qv::ui
